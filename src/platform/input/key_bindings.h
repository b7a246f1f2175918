#pragma once
// Which key of the keyboard gives which game key. The steering keys (W A S D) and confirm
// (Return) can be moved to any other key; the arrow keys, Escape, the back button and F11 keep
// their places, unless a moved key takes one of them. Keys are named as the window system names
// them ("W", "Left Shift", "Keypad 8"). While a rebinding is waiting, the next key pressed
// becomes it; Escape or back cancels the wait.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/input.h"

namespace elf {

class Engine;

class KeyBindings {
 public:
  KeyBindings();
  explicit KeyBindings(Engine&) : KeyBindings() {}

  // The game keys a player can move, in the order a settings screen lists them.
  static const std::vector<Key>& rebindable();
  static bool isRebindable(Key key);
  // Keys that are never bound to anything else: they always back out or switch the window.
  static bool isReserved(std::string_view name);
  static std::string defaultName(Key key);

  // The game key a pressed keyboard key gives, if any.
  std::optional<Key> keyFor(std::string_view name) const;
  // The keyboard key a rebindable game key is on.
  const std::string& nameOf(Key key) const;
  // Puts `key` on the keyboard key `name`; a rebindable key already there takes `key`'s old
  // place, so no key is ever lost. False (nothing changes) for a key that cannot move or a
  // reserved or empty name.
  bool bind(Key key, const std::string& name);
  void resetToDefaults();

  // Waits for the next key press to become `key`.
  void startRebinding(Key key);
  void cancelRebinding();
  std::optional<Key> rebinding() const { return waiting_; }
  // The front end's first look at a key press: true when a waiting rebinding took it (or was
  // cancelled by it), so the game does not also see the press.
  bool offerPress(std::string_view name);

  // Grows with every change, so a screen showing the keys knows when to redraw and save them.
  uint64_t revision() const { return revision_; }

 private:
  std::array<std::string, size_t(Key::Count)> names_;  // empty for keys that cannot move
  std::optional<Key> waiting_;
  uint64_t revision_ = 0;
};

}  // namespace elf
