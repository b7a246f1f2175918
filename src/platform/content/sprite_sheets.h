#pragma once
// Sprites from the art folder: content/art/<sheet>.png with an optional <sheet>.sheet.json
//   {"pixelsPerUnit": 16, "pivot": [0.5, 0.5],
//    "slices": {"walk_0": [x, y, w, h], "idle": {"rect": [x, y, w, h], "pivot": [0.5, 0.2]}}}
// (pixel rectangles, y down from the image's top). "art/<sheet>#<slice>" names a slice,
// "art/<sheet>" the whole image. Pictures and sheets are read once and shared.
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/render/sprite.h"

namespace elf {

class SpriteSheets {
 public:
  explicit SpriteSheets(std::filesystem::path contentRoot) : root_(std::move(contentRoot)) {}

  // The sprite at a content path; none (with the reason in `ctx`) when it does not exist.
  Sprite find(const std::string& path, LoadContext& ctx);
  // Whether `path` names a sheet of this folder (its picture exists), slice or not.
  bool hasSheet(const std::string& path) const;
  // A decoded picture by its path relative to the content folder (with extension).
  std::shared_ptr<const Image> image(const std::string& relativePath, LoadContext& ctx);
  // A decoded picture by its file path.
  std::shared_ptr<const Image> imageFile(const std::filesystem::path& file, const std::string& name, LoadContext& ctx);

 private:
  struct Sheet {
    std::shared_ptr<const Image> image;
    float pixelsPerUnit = 16;
    Vec2 pivot{0.5f, 0.5f};
    std::map<std::string, Sprite> slices;
    Sprite whole;
    bool ok = false;
  };
  Sheet& sheet(const std::string& name, LoadContext& ctx);
  void readSlices(Sheet& s, const std::string& name, const Json& j, LoadContext& ctx);

  std::filesystem::path root_;
  std::map<std::string, std::shared_ptr<const Image>> images_;
  std::map<std::string, Sheet> sheets_;
};

}  // namespace elf
