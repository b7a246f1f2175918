#pragma once
// What can be drawn this frame: the renderers and cameras that are active and enabled. They join
// when enabled and leave when disabled, so a frame never has to search the scene for them.
#include <cstdint>
#include <vector>

#include "platform/core/core.h"

namespace elf {

class SpriteRenderer;
class TileMapRenderer;
class Camera;

class DrawList {
 public:
  explicit DrawList(Engine&) {}

  template <class T>
  struct Entry {
    T* item;
    uint64_t sequence;  // order of first activation: the last tie-break of drawing order
  };

  void add(SpriteRenderer* r) { add(sprites_, r); }
  void remove(SpriteRenderer* r) { remove(sprites_, r); }
  void add(TileMapRenderer* r) { add(tiles_, r); }
  void remove(TileMapRenderer* r) { remove(tiles_, r); }
  void add(Camera* c) { add(cameras_, c); }
  void remove(Camera* c) { remove(cameras_, c); }

  const std::vector<Entry<SpriteRenderer>>& sprites() const { return sprites_; }
  const std::vector<Entry<TileMapRenderer>>& tiles() const { return tiles_; }
  // Cameras in the order they were first switched on.
  const std::vector<Entry<Camera>>& cameras() const { return cameras_; }

 private:
  template <class T>
  void add(std::vector<Entry<T>>& list, T* item) {
    for (auto& e : list) {
      if (e.item == item) return;
    }
    list.push_back({item, next_++});
  }
  template <class T>
  void remove(std::vector<Entry<T>>& list, T* item) {
    for (size_t i = 0; i < list.size(); ++i) {
      if (list[i].item == item) {
        list.erase(list.begin() + long(i));
        return;
      }
    }
  }
  std::vector<Entry<SpriteRenderer>> sprites_;
  std::vector<Entry<TileMapRenderer>> tiles_;
  std::vector<Entry<Camera>> cameras_;
  uint64_t next_ = 1;
};

}  // namespace elf
