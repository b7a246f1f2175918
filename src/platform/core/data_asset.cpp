/*
 * Reads inline records and checks and converts their types through two process-wide tables keyed
 * by type: one of casts, one of whole-record checks. Registration fills the tables, and
 * readInlineAsset and assetAs consult them later.
 */
#include "platform/core/data_asset.h"

#include <map>

namespace elf {
namespace {
using CastKey = std::pair<std::type_index, std::type_index>;
// A static inside the function exists from its first use, so registrations made during static
// initialisation find a built map in whichever order they run.
std::map<CastKey, std::function<std::shared_ptr<void>(const std::shared_ptr<void>&)>>& casts() {
  static std::map<CastKey, std::function<std::shared_ptr<void>(const std::shared_ptr<void>&)>> m;
  return m;
}
std::map<std::type_index, std::function<void(const void*, LoadContext&)>>& validators() {
  static std::map<std::type_index, std::function<void(const void*, LoadContext&)>> m;
  return m;
}
}  // namespace

void registerAssetValidator(std::type_index type, std::function<void(const void*, LoadContext&)> check) {
  validators()[type] = std::move(check);
}

void registerAssetCast(std::type_index derived, std::type_index base,
                       std::function<std::shared_ptr<void>(const std::shared_ptr<void>&)> cast) {
  casts()[{derived, base}] = std::move(cast);
}

std::shared_ptr<void> assetAs(const DataAsset& asset, std::type_index wanted) {
  if (!asset.value || !asset.type) return nullptr;
  if (asset.type->type == wanted) return asset.value;
  // The pointer is type-erased, and a base part may sit at another address than the derived
  // record. Without a registered cast the answer is therefore null, not the raw pointer.
  auto it = casts().find({asset.type->type, wanted});
  return it == casts().end() ? nullptr : it->second(asset.value);
}

DataAsset readInlineAsset(const Json& j, LoadContext& ctx) {
  if (!j.contains("type") || !j["type"].is_string()) {
    ctx.error("a data asset needs a \"type\"");
    return {};
  }
  std::string typeName = j["type"].get<std::string>();
  const TypeInfo* type = TypeRegistry::instance().find(typeName);
  if (!type || type->isComponent || !type->createRecord) {
    ctx.error("unknown data asset type '" + typeName + "'");
    return {};
  }
  DataAsset a{type->createRecord(), type};
  // Kept because reading the nested fields may change the context's current field; it is put back
  // once the validator has run.
  std::string field = ctx.field();
  type->readFields(a.value.get(), j, ctx, {"type"});
  if (auto it = validators().find(type->type); it != validators().end()) it->second(a.value.get(), ctx);
  ctx.setField(field);
  return a;
}

}  // namespace elf
