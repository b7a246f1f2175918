/*
 * Packs pictures into square texture pages and keeps a map from image address and mirroring to the
 * place of each. find returns a known entry or tries the existing pages in turn, then repacks a
 * page with enough unused area, and adds a new page last. Erasing entries or repacking raises
 * generation_, which tells callers that places and pointers they hold may be stale. Before a
 * repack overwrites pixels, beforeMove_ lets drawing that still relies on them go out.
 */
#include "platform/backend/sdl/texture_atlas.h"

#include <SDL.h>

#include <algorithm>

#include "platform/core/log.h"

namespace elf {
namespace {
constexpr int kBorder = 1;
constexpr int kWhiteSize = 3;  // the middle texel is sampled, so its neighbours need not be white

bool hasPixels(const Image& image) {
  return image.width > 0 && image.height > 0 && image.rgba.size() >= size_t(image.width) * image.height * 4;
}

// The picture (mirrored left to right when asked) with its edge rows and columns repeated once
// around it.
std::vector<uint8_t> bordered(const Image& image, bool mirrored) {
  // A 16x16 picture becomes 18x18. Clamping sends output columns 0 and 1 both to source column 0,
  // which repeats the edge; mirroring is applied after the clamp, so the border matches the
  // mirrored edge.
  int w = image.width + 2 * kBorder, h = image.height + 2 * kBorder;
  std::vector<uint8_t> out(size_t(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    int sy = std::clamp(y - kBorder, 0, image.height - 1);
    for (int x = 0; x < w; ++x) {
      int sx = std::clamp(x - kBorder, 0, image.width - 1);
      if (mirrored) sx = image.width - 1 - sx;
      const uint8_t* from = &image.rgba[(size_t(sy) * image.width + sx) * 4];
      std::copy(from, from + 4, &out[(size_t(y) * w + x) * 4]);
    }
  }
  return out;
}
}  // namespace

TextureAtlas::TextureAtlas(SDL_Renderer* renderer, int pageSize) : renderer_(renderer), pageSize_(pageSize) {
  SDL_RendererInfo info{};
  // When the renderer gives no limit, 4096 is assumed. The wanted page size is then cut down to
  // the limit.
  maxSize_ = SDL_GetRendererInfo(renderer_, &info) == 0 && info.max_texture_width > 0
                 ? std::min(info.max_texture_width, info.max_texture_height)
                 : 4096;
  pageSize_ = std::min(pageSize_, maxSize_);
}

TextureAtlas::~TextureAtlas() {
  for (Page& p : pages_) SDL_DestroyTexture(p.texture);
}

TextureAtlas::Page* TextureAtlas::addPage(int size) {
  SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, size, size);
  if (!t) {
    log::error("RENDER: cannot make a {}x{} atlas page: {}", size, size, SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
  // The white block is placed while the page is still empty, and a page that cannot hold it is
  // taken back. The returned pointer lasts until pages_ grows or shrinks.
  pages_.push_back({t, AtlasPacker(size), {}});
  if (!putWhite(pages_.back())) {
    SDL_DestroyTexture(t);
    pages_.pop_back();
    return nullptr;
  }
  return &pages_.back();
}

bool TextureAtlas::putWhite(Page& page) {
  auto r = page.packer.place(kWhiteSize, kWhiteSize);
  if (!r) return false;
  std::vector<uint8_t> white(kWhiteSize * kWhiteSize * 4, 255);
  SDL_Rect rect{r->x, r->y, kWhiteSize, kWhiteSize};
  SDL_UpdateTexture(page.texture, &rect, white.data(), kWhiteSize * 4);
  // The place names the middle of the 3x3 block, one texel in from its corner.
  page.white = {page.texture, r->x + 1, r->y + 1, 1.0f / float(page.packer.size())};
  return true;
}

bool TextureAtlas::put(size_t index, const Image& image, bool mirrored, Place& place) {
  Page& page = pages_[index];
  auto r = page.packer.place(image.width + 2 * kBorder, image.height + 2 * kBorder);
  if (!r) return false;
  std::vector<uint8_t> pixels = bordered(image, mirrored);
  SDL_Rect rect{r->x, r->y, r->w, r->h};
  SDL_UpdateTexture(page.texture, &rect, pixels.data(), r->w * 4);
  // The place skips the border: a 16x16 picture packed at (0, 0) takes 18x18 pixels and is
  // reported at (1, 1). When there is no room, place is left untouched.
  place = {page.texture, r->x + kBorder, r->y + kBorder, 1.0f / float(page.packer.size())};
  return true;
}

TextureAtlas::Picture* TextureAtlas::find(const std::shared_ptr<const Image>& image, bool mirrored) {
  uintptr_t key = keyOf(image.get(), mirrored);
  auto it = entries_.find(key);
  if (it != entries_.end() && TextureAtlas::same(it->second, image)) return &it->second;
  if (it != entries_.end()) {
    // Only the entry goes; its area on the page stays taken until that page is repacked.
    entries_.erase(it);
    ++generation_;
  }
  if (!hasPixels(*image)) {
    log::error("RENDER: image '{}' has no pixels", image->name);
    return nullptr;
  }
  Picture e;
  e.image = image;
  e.mirrored = mirrored;
  bool placed = false;
  for (size_t p = 0; p < pages_.size() && !placed; ++p) {
    if ((placed = put(p, *image, mirrored, e.place))) e.page = p;
  }
  // Border and white block count too: on pages of 2048 the longest side may be 2043, as 2043 + 2 +
  // 3 = 2048.
  bool fitsAPage = std::max(image->width, image->height) + 2 * kBorder + kWhiteSize <= pageSize_;
  if (!placed && fitsAPage && !pages_.empty()) {
    // Sweeping comes first because repack passes over expired entries without removing them, which
    // would leave them with outdated places.
    sweep();
    size_t p = pickPageToRepack();
    if (p < pages_.size()) {
      repack(p);
      if ((placed = put(p, *image, mirrored, e.place))) e.page = p;
    }
  }
  if (!placed) {
    // A picture larger than a page gets a page of its own size.
    int need = std::max(image->width, image->height) + 2 * kBorder + kWhiteSize;
    int size = std::max(pageSize_, need);
    if (size > maxSize_) {
      log::error("RENDER: image '{}' ({}x{}) is larger than a texture can be", image->name, image->width,
                 image->height);
      return nullptr;
    }
    if (!addPage(size)) return nullptr;
    // The new page is the last one, and its index is stored rather than a pointer because pages_
    // may reallocate.
    e.page = pages_.size() - 1;
    if (!put(e.page, *image, mirrored, e.place)) return nullptr;
  }
  return &entries_.insert_or_assign(key, std::move(e)).first->second;
}

TextureAtlas::Place TextureAtlas::solid(SDL_Texture* texture) {
  for (const Page& p : pages_) {
    if (p.texture == texture) return p.white;
  }
  // If no page can be made the result has a null texture, which the caller must be ready for.
  if (pages_.empty() && !addPage(pageSize_)) return {};
  return pages_.front().white;
}

void TextureAtlas::sweep() {
  size_t before = entries_.size();
  std::erase_if(entries_, [](const auto& kv) { return kv.second.image.expired(); });
  if (entries_.size() != before) ++generation_;
}

// The page with the least area still in use, when packing it again would free a good part of it.
size_t TextureAtlas::pickPageToRepack() const {
  std::vector<long long> live(pages_.size(), 0);
  for (const auto& [_, e] : entries_) {
    // The 2 is the border on both sides, so a 16x16 picture counts as 18 * 18 = 324.
    if (auto img = e.image.lock()) live[e.page] += (long long)(img->width + 2) * (img->height + 2);
  }
  size_t best = pages_.size();
  for (size_t p = 0; p < pages_.size(); ++p) {
    long long area = (long long)pages_[p].packer.size() * pages_[p].packer.size();
    // A page qualifies when at most three quarters of it is live: for a page of 1024 that is
    // 786432 of 1048576 pixels. If none does, the result is pages_.size(), which find takes as no
    // page.
    if (live[p] * 4 <= area * 3 && (best == pages_.size() || live[p] < live[best])) best = p;
  }
  return best;
}

void TextureAtlas::repack(size_t index) {
  // This must run before the first upload below, since queued drawing still refers to the old
  // layout of this texture.
  if (beforeMove_) beforeMove_();
  ++generation_;
  Page& page = pages_[index];
  page.packer.clear();
  putWhite(page);
  struct Live {
    std::shared_ptr<const Image> image;
    Picture* entry;
    uintptr_t key;
  };
  std::vector<Live> live;
  for (auto& [key, e] : entries_) {
    if (e.page != index) continue;
    // Holding a shared pointer keeps the pixels alive until the picture has been uploaded again.
    if (auto img = e.image.lock()) live.push_back({std::move(img), &e, key});
  }
  // Tallest first packs shelves tightest.
  std::sort(live.begin(), live.end(), [](const Live& a, const Live& b) { return a.image->height > b.image->height; });
  std::vector<uintptr_t> lost;
  for (Live& l : live) {
    if (!put(index, *l.image, l.entry->mirrored, l.entry->place)) lost.push_back(l.key);
  }
  // Whatever no longer fits is packed again, elsewhere, when next drawn.
  for (uintptr_t key : lost) entries_.erase(key);
  // Pointers into the map stay valid while it only grows; erasing or moving breaks them.
}

}  // namespace elf
