/*
 * Loads pictures and their optional slice files and hands out shared sprites, keeping two caches:
 * decoded pictures by file path and sheets by name. find splits the path at '#', sheet builds or
 * fetches the entry, imageFile decodes the picture, and readSlices adds the named rectangles.
 * Failures are cached too, so a broken picture or sheet is reported at the first request and later
 * requests get nothing without a new error.
 */
#include "platform/content/sprite_sheets.h"

#include <climits>

#include "platform/content/scene_files.h"
#include "platform/core/json_read.h"
#include "platform/render/image_codec.h"

namespace elf {
namespace {

bool readRect(const Json& j, PixelRect& r) {
  if (!j.is_array() || j.size() != 4) return false;
  for (auto& v : j) {
    // A number an int cannot hold would be cut down to another, valid-looking one.
    if (!v.is_number_integer()) return false;
    // Unsigned values are compared as unsigned, because one above the int64_t range would turn
    // negative if read as signed and could slip past the upper limit.
    if (v.is_number_unsigned() ? v.get<uint64_t>() > uint64_t(INT_MAX)
                               : v.get<int64_t>() < INT_MIN || v.get<int64_t>() > INT_MAX)
      return false;
  }
  r = {j[0].get<int>(), j[1].get<int>(), j[2].get<int>(), j[3].get<int>()};
  // An empty or negative size is refused here; a negative x or y passes and is caught by
  // readSlices, which knows the picture's size.
  return r.w > 0 && r.h > 0;
}

}  // namespace

std::shared_ptr<const Image> SpriteSheets::imageFile(const std::filesystem::path& file, const std::string& name,
                                                     LoadContext& ctx) {
  // Normalised, so "a/../b.png" and "b.png" share one decoded picture.
  auto key = file.lexically_normal().string();
  if (auto it = images_.find(key); it != images_.end()) return it->second;
  auto img = std::make_shared<Image>();
  std::string why;
  if (!decodePng(file, *img, why)) {
    ctx.error("cannot read picture '" + name + "': " + why);
    images_[key] = nullptr;
    return nullptr;
  }
  img->name = name;
  images_[key] = img;
  return img;
}

std::shared_ptr<const Image> SpriteSheets::image(const std::string& relativePath, LoadContext& ctx) {
  return imageFile(root_ / relativePath, relativePath, ctx);
}

SpriteSheets::Sheet& SpriteSheets::sheet(const std::string& name, LoadContext& ctx) {
  if (auto it = sheets_.find(name); it != sheets_.end()) return it->second;
  // The entry exists before anything is checked, so an early return leaves it with ok false for
  // later calls. References to it stay valid as the map grows.
  Sheet& s = sheets_[name];
  if (name.empty() || name.find("..") != std::string::npos) {
    ctx.error("bad sprite sheet path '" + name + "'");
    return s;
  }
  s.image = image(name + ".png", ctx);
  if (!s.image) return s;
  auto sheetFile = root_ / (name + ".sheet.json");
  std::error_code unreadable;  // a name too long for the system is no file either
  if (std::filesystem::exists(sheetFile, unreadable)) {
    std::string text, why;
    Json j;
    if (readTextFile(sheetFile, text, &why)) j = readJsonOrDiscarded(text);
    LoadContext sheetCtx(sheetFile.string());
    if (!j.is_object()) sheetCtx.error(why.empty() ? "not a JSON object" : why);
    else try {
        readSlices(s, name, j, sheetCtx);
      } catch (const Json::exception& e) {
        sheetCtx.error(std::string("malformed: ") + e.what());
      }
    // Errors in the slice file are passed on but do not fail the sheet: the picture and the slices
    // that were read stay usable.
    for (auto& e : sheetCtx.errors()) ctx.addError(e);
  }
  auto whole = std::make_shared<SpriteData>();
  whole->name = name;
  whole->image = s.image;
  whole->rect = {0, 0, s.image->width, s.image->height};
  whole->pivot = s.pivot;
  whole->pixelsPerUnit = s.pixelsPerUnit;
  s.whole = whole;
  s.ok = true;
  return s;
}

void SpriteSheets::readSlices(Sheet& s, const std::string& name, const Json& j, LoadContext& ctx) {
  // Scale and pivot are read before the slices, since each slice copies them as its starting
  // values.
  ctx.setField("pixelsPerUnit");
  if (j.contains("pixelsPerUnit")) FieldTraits<float>::read(j["pixelsPerUnit"], s.pixelsPerUnit, ctx);
  if (s.pixelsPerUnit <= 0) {
    ctx.error("must be above 0");
    s.pixelsPerUnit = 16;
  }
  ctx.setField("pivot");
  if (j.contains("pivot")) FieldTraits<Vec2>::read(j["pivot"], s.pivot, ctx);
  if (!j.contains("slices")) return;
  if (!j["slices"].is_object()) {
    ctx.setField("slices");
    ctx.error("must be an object of named rectangles");
    return;
  }
  for (auto& [slice, v] : j["slices"].items()) {
    ctx.setField("slices." + slice);
    auto sp = std::make_shared<SpriteData>();
    sp->name = name + "#" + slice;
    sp->image = s.image;
    sp->pivot = s.pivot;
    sp->pixelsPerUnit = s.pixelsPerUnit;
    // A slice is either the bare [x, y, w, h] list or an object with "rect"; an object without one
    // yields null, which readRect refuses.
    const Json& rect = v.is_object() ? v.value("rect", Json()) : v;
    if (!readRect(rect, sp->rect)) {
      ctx.error("expected [x, y, w, h] in pixels, found " + jsonExcerpt(v));
      continue;
    }
    if (v.is_object() && v.contains("pivot")) FieldTraits<Vec2>::read(v["pivot"], sp->pivot, ctx);
    // Compared without adding, which could overflow.
    if (sp->rect.x < 0 || sp->rect.y < 0 || sp->rect.w > s.image->width - sp->rect.x ||
        sp->rect.h > s.image->height - sp->rect.y) {
      ctx.error("rectangle lies outside the " + std::to_string(s.image->width) + " x " +
                std::to_string(s.image->height) + " picture");
      continue;
    }
    // Only rectangles inside the picture get here: at x 48 in a picture 64 wide, w 16 fits (16 >
    // 64 - 48 is false) and w 17 does not.
    s.slices[slice] = sp;
  }
}

bool SpriteSheets::hasSheet(const std::string& path) const {
  std::string sheet = path.substr(0, path.find('#'));
  if (sheet.empty() || sheet.find("..") != std::string::npos) return false;
  std::error_code unreadable;
  return sheets_.count(sheet) || std::filesystem::is_regular_file(root_ / (sheet + ".png"), unreadable);
}

Sprite SpriteSheets::find(const std::string& path, LoadContext& ctx) {
  auto hash = path.find('#');
  std::string sheetName = path.substr(0, hash);
  Sheet& s = sheet(sheetName, ctx);
  if (!s.ok) return nullptr;
  // Without a '#', substr above took the whole path as the sheet name. "a#" is different: it asks
  // for a slice with an empty name.
  if (hash == std::string::npos) return s.whole;
  auto it = s.slices.find(path.substr(hash + 1));
  if (it == s.slices.end()) {
    ctx.error("sprite sheet '" + sheetName + "' has no slice '" + path.substr(hash + 1) + "'");
    return nullptr;
  }
  return it->second;
}

}  // namespace elf
