#pragma once
// Pictures packed into a few large textures, so that draws of different pictures share a texture
// and so one batch. A picture is packed the first time it is drawn and let go once it is gone
// (text that changed); a page whose pictures are mostly gone is packed again before another is
// made. Each picture sits in a border repeating its edge pixels, so nearest sampling at its edge
// reads what a texture of its own would (clamped), never a neighbour. Every page also holds a
// white texel, so filled rectangles join the batch of whatever page is in use.
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/backend/sdl/atlas_packer.h"
#include "platform/backend/sdl/opaque_rects.h"
#include "platform/backend/sdl/sdl_declarations.h"

namespace elf {

class TextureAtlas {
 public:
  // Where a picture (or the white texel) lies: its page and its top-left pixel there.
  struct Place {
    SDL_Texture* texture = nullptr;
    int x = 0, y = 0;
    float invSize = 1;  // 1 / the page's size, to turn pixels into texture coordinates
  };

  // A packed picture: where it is, which picture (to tell a new one at the same address from it),
  // and which of its rectangles are opaque.
  struct Picture {
    Place place;
    std::weak_ptr<const Image> image;
    OpaqueRects opaque;  // of the picture as it is, not mirrored
    bool mirrored = false;
    size_t page = 0;
  };

  TextureAtlas(SDL_Renderer* renderer, int pageSize);
  ~TextureAtlas();
  TextureAtlas(const TextureAtlas&) = delete;
  TextureAtlas& operator=(const TextureAtlas&) = delete;

  // Called before pictures already placed move (a page packed again): what was drawn from them
  // must reach the renderer first.
  void setBeforeMove(std::function<void()> f) { beforeMove_ = std::move(f); }

  // The packed picture, or its mirror image left to right, packing it when new; nullptr when it
  // has no pixels or no page can hold it. Valid while generation() stays the same.
  Picture* find(const std::shared_ptr<const Image>& image, bool mirrored = false);
  // The white texel on the page of `texture` when it is one of ours, else on the first page.
  Place solid(SDL_Texture* texture);
  // Whether `pic` is this picture, not one gone whose address came back for a new one. Sharing
  // the owner of a live pointer says so without touching its count.
  static bool same(const Picture& pic, const std::shared_ptr<const Image>& image) {
    return !pic.image.owner_before(image) && !image.owner_before(pic.image);
  }
  // Lets go of pictures that are gone.
  void sweep();

  size_t pageCount() const { return pages_.size(); }
  size_t pictureCount() const { return entries_.size(); }
  // Changes whenever a Place handed out may have become stale.
  uint64_t generation() const { return generation_; }

 private:
  struct Page {
    SDL_Texture* texture = nullptr;
    AtlasPacker packer;
    Place white;
  };
  Page* addPage(int size);
  bool put(size_t page, const Image& image, bool mirrored, Place& place);
  static uintptr_t keyOf(const Image* image, bool mirrored) {
    return reinterpret_cast<uintptr_t>(image) | (mirrored ? 1 : 0);  // images are aligned
  }
  bool putWhite(Page& page);
  void repack(size_t page);
  size_t pickPageToRepack() const;

  SDL_Renderer* renderer_;
  int pageSize_;
  int maxSize_;
  std::vector<Page> pages_;
  std::unordered_map<uintptr_t, Picture> entries_;  // by keyOf
  std::function<void()> beforeMove_;
  uint64_t generation_ = 0;
};

}  // namespace elf
