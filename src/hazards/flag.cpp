#include "hazards/flag.h"

#include <algorithm>

#include "level/level.h"
#include "level/utils.h"
#include "platform/physics/contact.h"
#include "platform/ui/text.h"

namespace elf {

void Flag::describe(TypeBuilder<Flag>& t) {
  t.field("Canvas", &Flag::Canvas)
      .field("CoinsText", &Flag::CoinsText)
      .field("CoinSound", &Flag::CoinSound)
      .field("CoinEffect", &Flag::CoinEffect)
      .field("MaxCoins", &Flag::MaxCoins)
      .operation("PlayCoinSound", &Flag::PlayCoinSound)
      .operation("OnLevelChange", &Flag::OnLevelChange);
}

static float currentCoins() {
  const LevelRecord& level = Level::CurrentLevel();
  return level ? float(level->coins) : 0.0f;
}

bool Flag::IsOpen() const { return MaxCoins <= currentCoins(); }

void Flag::SetCanvas(bool shown) {
  if (SceneObject* c = Canvas.get()) c->setActive(shown);
}

void Flag::onStart() {
  if (MaxCoins > 0) {
    if (!Canvas.get() || !CoinsText.get()) log::warning("FLAG: '{}' needs coins but has no counter", name());
    SetCanvas(true);
    Level::OnLevelDataChange().add(Callback::of(this, &Flag::OnLevelChange));
    OnLevelChange();
  } else {
    // Open from the start: the open flag stands there at once, or the goal would be invisible
    // (the furled flag is part of the counter, and the open one only comes with the last coin).
    SetCanvas(false);
    if (SceneObject* effect = CoinEffect.get()) engine().instantiate(*effect, transform().position());
  }
}

void Flag::OnLevelChange() {
  if (Text* text = CoinsText.get()) text->text = fmt::format("{} / {}", std::min(MaxCoins, currentCoins()), MaxCoins);
  SceneObject* canvas = Canvas.get();
  if (IsOpen() && canvas && canvas->activeSelf()) {
    canvas->setActive(false);
    invoke("PlayCoinSound", 0.5f);
    invoke("PlayCoinSound", 0.8f);
    invoke("PlayCoinSound", 1.0f);
  }
}

void Flag::PlayCoinSound() {
  SceneObject* effect = CoinEffect.get();
  if (!effect) return;
  engine().instantiate(*effect, transform().position());
  Level::PlaySound(&CoinSound);
}

void Flag::onTriggerEnter(const Contact& contact) {
  if (finished_ || !Utils::IsCollidingWithPlayer(contact.otherObject) || !IsOpen()) return;
  finished_ = true;  // the level is won once
  SetCanvas(false);
  if (SceneObject* effect = CoinEffect.get()) engine().instantiate(*effect, transform().position());
  startRoutine(Utils::OnFinishLevelRoutine());
}

ELF_REGISTER(Flag)

}  // namespace elf
