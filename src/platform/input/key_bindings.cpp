/*
 * Translates the names of physical keys into the game's Key values and lets the player change some
 * of them. Rebindable keys keep their current name in names_, while a fixed table covers the rest.
 * A rebinding starts with startRebinding, then ends when offerPress receives a usable name or a
 * cancelling one. Changes to the names or the waiting state raise revision_, so a reader can
 * compare it to notice them.
 */
#include "platform/input/key_bindings.h"

#include <algorithm>

namespace elf {
namespace {
struct Fixed {
  std::string_view name;
  Key key;
};
constexpr Fixed kFixed[] = {{"Up", Key::Up},         {"Down", Key::Down},           {"Left", Key::Left},
                            {"Right", Key::Right},   {"Keypad Enter", Key::Return}, {"Space", Key::Space},
                            {"Escape", Key::Escape}, {"AC Back", Key::Back},        {"F11", Key::F11}};
constexpr std::string_view kReserved[] = {"Escape", "AC Back", "F11"};
}  // namespace

KeyBindings::KeyBindings() { resetToDefaults(); }

const std::vector<Key>& KeyBindings::rebindable() {
  static const std::vector<Key> keys = {Key::W, Key::S, Key::A, Key::D, Key::Return};
  return keys;
}

bool KeyBindings::isRebindable(Key key) {
  const auto& keys = rebindable();
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

bool KeyBindings::isReserved(std::string_view name) {
  return std::find(std::begin(kReserved), std::end(kReserved), name) != std::end(kReserved);
}

std::string KeyBindings::defaultName(Key key) { return isRebindable(key) ? std::string(keyName(key)) : std::string(); }

void KeyBindings::resetToDefaults() {
  for (size_t k = 0; k < names_.size(); ++k) names_[k] = defaultName(Key(k));
  ++revision_;
}

std::optional<Key> KeyBindings::keyFor(std::string_view name) const {
  // Player bindings are searched before the fixed table, so once W is bound to "Up", that name
  // gives Key::W instead of Key::Up.
  for (Key key : rebindable())
    if (names_[size_t(key)] == name) return key;
  for (const Fixed& f : kFixed)
    if (f.name == name) return f.key;
  return std::nullopt;
}

const std::string& KeyBindings::nameOf(Key key) const { return names_[size_t(key)]; }

bool KeyBindings::bind(Key key, const std::string& name) {
  if (!isRebindable(key) || name.empty() || isReserved(name)) return false;
  // The key that already had this name takes the old one in exchange: binding W to "S" from the
  // defaults leaves S on "W". This must precede the assignment below, which overwrites the old
  // name.
  for (Key other : rebindable())
    if (other != key && names_[size_t(other)] == name) names_[size_t(other)] = names_[size_t(key)];
  names_[size_t(key)] = name;
  ++revision_;
  return true;
}

void KeyBindings::startRebinding(Key key) {
  if (!isRebindable(key)) return;
  waiting_ = key;
  ++revision_;
}

void KeyBindings::cancelRebinding() {
  if (!waiting_) return;
  waiting_.reset();
  ++revision_;
}

bool KeyBindings::offerPress(std::string_view name) {
  if (!waiting_) return false;
  if (name == "Escape" || name == "AC Back") {
    cancelRebinding();
    return true;
  }
  // F11 still switches the window while a rebinding waits.
  if (name.empty() || isReserved(name)) return false;
  Key key = *waiting_;
  // Bind raises revision_, which also announces that the wait is over.
  waiting_.reset();
  bind(key, std::string(name));
  return true;
}

}  // namespace elf
