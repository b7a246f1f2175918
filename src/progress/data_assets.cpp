#include "progress/data_assets.h"

#include "platform/content/scene_files.h"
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
  return readJsonFile(root() / (resourcePath + ".json"), out, ctx);
}

}  // namespace elf
