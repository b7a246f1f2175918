#pragma once
// Authored data assets of the progress subsystem (the catalogue, help pages), read from JSON
// files under the content folder by resource path: "Levels/GameInfo" is
// <content>/Levels/GameInfo.json.
#include <filesystem>
#include <string>

#include "platform/core/core.h"

namespace elf {

// The content folder the assets are read from: the one given to setDataAssetRoot, else the one
// installed in the current engine (empty when neither is there).
const std::filesystem::path& dataAssetRoot();
// An empty path goes back to the installed content folder.
void setDataAssetRoot(const std::filesystem::path& root);

// Reads the JSON of the asset at `resourcePath`; false (with an error recorded in `ctx`) when
// the file is missing or not JSON.
bool readDataAsset(const std::string& resourcePath, Json& out, LoadContext& ctx);

// Reads a described asset type from its file; errors are logged with file and field.
template <Described T>
bool loadDataAsset(const std::string& resourcePath, T& out) {
  LoadContext ctx(resourcePath);
  Json j;
  if (readDataAsset(resourcePath, j, ctx)) FieldTraits<T>::read(j, out, ctx);
  for (auto& e : ctx.errors()) log::error("CONTENT: {}", e.text());
  return ctx.ok();
}

}  // namespace elf
