/*
 * Resolves the content root anew on each call, so a change of engine or chosen folder applies to
 * the next read.
 */
#include "progress/data_assets.h"

#include "platform/content/content_library.h"
#include "platform/content/scene_files.h"
#include "platform/services/storage.h"

namespace elf {
namespace {
std::filesystem::path& chosenRoot() {
  static std::filesystem::path r;
  return r;
}
}  // namespace

const std::filesystem::path& dataAssetRoot() {
  if (!chosenRoot().empty()) return chosenRoot();
  // Static because the function returns a reference, which must outlive the call.
  static const std::filesystem::path none;
  Engine* engine = Engine::current();
  ContentLibrary* library = engine ? engine->findService<ContentLibrary>() : nullptr;
  return library ? library->root() : none;
}

void setDataAssetRoot(const std::filesystem::path& r) { chosenRoot() = r; }

bool readDataAsset(const std::string& resourcePath, Json& out, LoadContext& ctx) {
  // The suffix is appended as text, so a dot inside the resource name survives.
  return readJsonFile(dataAssetRoot() / (resourcePath + ".json"), out, ctx);
}

}  // namespace elf
