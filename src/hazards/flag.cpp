#include "hazards/flag.h"

#include <algorithm>

#include "level/level.h"
#include "level/utils.h"
#include "platform/physics/contact.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace elf {

void Flag::describe(TypeBuilder<Flag>& t) {
  t.field("Canvas", &Flag::Canvas)
      .field("CoinsText", &Flag::CoinsText)
      .field("CoinSound", &Flag::CoinSound)
      .field("CoinEffect", &Flag::CoinEffect)
      .field("MaxCoins", &Flag::MaxCoins)
      .field("CounterLabel", &Flag::CounterLabel)
      .field("MinTextPixels", &Flag::MinTextPixels)
      .field("MaxLabelScale", &Flag::MaxLabelScale)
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

// After the camera has moved and zoomed: the label's scale for this frame's pixels per unit,
// and a nudge along its row to keep it whole on screen beside a flag at the level's edge.
void Flag::onLateFrame() {
  RectTransform* label = CounterLabel.get();
  Text* text = CoinsText.get();
  if (!label || !text || MinTextPixels <= 0 || text->fontSize <= 0 || !label->object().activeInHierarchy()) return;
  if (!labelPlaced_) authoredLabelX_ = label->anchoredPosition.x, labelPlaced_ = true;
  label->anchoredPosition.x = authoredLabelX_;
  float now = label->transform().localScale().x, pixelsPerUnit = 0;
  UiRect rect = label->screenRect(pixelsPerUnit);
  if (now <= 0 || pixelsPerUnit <= 0) return;
  float unit = pixelsPerUnit / now;          // screen pixels per canvas unit at scale 1
  float asAuthored = text->fontSize * unit;  // the text's height at scale 1, pixels
  float scale = std::clamp(MinTextPixels / asAuthored, 1.0f, std::max(1.0f, MaxLabelScale));
  if (scale != now) {
    label->transform().setLocalScale({scale, scale, 1});
    rect = label->screenRect();
  }
  elf::Canvas* screen = label->canvas();
  float screenWidth = screen ? screen->screenSize().x : 0;
  if (screenWidth <= rect.w) return;
  if (rect.x < 0) label->anchoredPosition.x += -rect.x / unit;
  else if (rect.x + rect.w > screenWidth) label->anchoredPosition.x -= (rect.x + rect.w - screenWidth) / unit;
}

ELF_REGISTER(Flag)

}  // namespace elf
