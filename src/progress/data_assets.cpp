#include "progress/data_assets.h"

#include "platform/services/storage.h"

namespace elf {
namespace {
std::filesystem::path& root() {
  static std::filesystem::path r = ELF_CONTENT_DIR;
  return r;
}
}  // namespace

const std::filesystem::path& dataAssetRoot() { return root(); }
void setDataAssetRoot(const std::filesystem::path& r) { root() = r; }

bool readDataAsset(const std::string& resourcePath, Json& out, LoadContext& ctx) {
  std::filesystem::path file = root() / (resourcePath + ".json");
  std::string text, error;
  if (!storage::readText(file, text, &error)) {
    ctx.error("cannot read the asset " + file.string());
    return false;
  }
  out = Json::parse(text, nullptr, false);
  if (out.is_discarded()) {
    ctx.error(file.string() + " is not valid JSON");
    return false;
  }
  return true;
}

}  // namespace elf
