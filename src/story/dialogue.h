#pragma once
// One spoken line and its speaker, as authored in the lists of story scenes.
#include <memory>
#include <string>

#include "platform/core/core.h"
#include "platform/core/data_asset.h"

namespace elf {

struct Character {
  std::string characterName;
  Color textColor = Color::white();
  static void describe(TypeBuilder<Character>& t) {
    t.field("characterName", &Character::characterName).field("textColor", &Character::textColor);
  }
};

struct Dialogue {
  std::shared_ptr<Character> character;
  std::string text;
  std::string levelAction;             // run when the line is shown
  std::string levelActionEndDialogue;  // run when the player moves on from it
  float waitOnScreen = 0;              // > 0: moves on by itself after this long, not by hand
  static void describe(TypeBuilder<Dialogue>& t) {
    t.field("character", &Dialogue::character)
        .field("text", &Dialogue::text)
        .field("levelAction", &Dialogue::levelAction)
        .field("levelActionEndDialogue", &Dialogue::levelActionEndDialogue)
        .field("waitOnScreen", &Dialogue::waitOnScreen);
  }
};

// "<color=#RRGGBB>Name</color>: ": what a line starts with before its text is typed.
std::string SpeakerPrefix(const Dialogue& line);

}  // namespace elf
