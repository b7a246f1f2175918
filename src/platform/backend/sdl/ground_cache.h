#pragma once
// A picture of the ground (see GroundKey) kept in a texture of the output's size. The ground is
// drawn into it on the second frame in a row with the same key, and from then on the picture is
// copied instead, until the key changes: a still camera costs one copy a frame instead of a
// mesh of every tile, and a moving one costs nothing more than before. A copy of the whole output
// costs about what a few hundred tiles do (on llvmpipe: more than a 20 x 12 view of one layer,
// less than level 5's thousand), so a smaller ground is simply drawn.
#include <cstdint>
#include <functional>

#include "platform/backend/sdl/sdl_declarations.h"
#include "platform/core/core.h"

namespace elf {

class GroundCache {
 public:
  explicit GroundCache(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~GroundCache();
  GroundCache(const GroundCache&) = delete;
  GroundCache& operator=(const GroundCache&) = delete;

  // Whether SDL can draw into a texture here.
  static bool supported(SDL_Renderer* renderer);
  // True when the kept ground was copied to the output. `flush` sends waiting draws, which must
  // reach the target they were meant for before it changes.
  bool begin(uint64_t key, Color clear, const std::function<void()>& flush);
  void end(const std::function<void()>& flush);
  // Counts a picture drawn for the ground while it is drawn directly.
  void counted() { draws_ += drawing_; }
  // Below this many pictures the ground is drawn, not kept.
  void setWorthKeeping(uint64_t pictures) { worthKeeping_ = pictures; }
  // Whether the ground now drawn goes into the picture, which then covers the whole output.
  bool capturing() const { return capturing_; }
  // Frames whose ground came from the picture, since the start.
  uint64_t reused() const { return reused_; }

 private:
  bool ensureTexture();
  void copyToOutput();

  SDL_Renderer* renderer_;
  SDL_Texture* texture_ = nullptr;
  int width_ = 0, height_ = 0;
  uint64_t kept_ = 0;  // key of the picture in the texture; 0 when none
  uint64_t last_ = 0;  // key of the last frame's ground
  bool capturing_ = false;
  bool drawing_ = false;    // between a begin that returned false and its end
  uint64_t draws_ = 0;      // pictures of the ground being drawn
  uint64_t lastDraws_ = 0;  // and of the last ground drawn
  uint64_t worthKeeping_ = 500;
  uint64_t reused_ = 0;
};

}  // namespace elf
