/*
 * Fills one level card from a saved or blank record and decides which of three faces it wears.
 * SetData first resets the button, then picks the unavailable, locked or open face in that order,
 * and adds the tap listener to suit. It may run many times on the same card, so each face switches
 * both containers and the background rather than relying on what was there before.
 */
#include "ui/level_data_ui.h"

#include "level/level.h"
#include "level/utils.h"
#include "platform/ui/ui.h"

namespace elf {

ELF_REGISTER(LevelDataUI)

void LevelDataUI::describe(TypeBuilder<LevelDataUI>& t) {
  using L = LevelDataUI;
  t.field("UnLockedLevelContainer", &L::UnLockedLevelContainer)
      .field("ButtonOpenLevel", &L::ButtonOpenLevel)
      .field("LevelNumberTxt", &L::LevelNumberTxt)
      .field("LevelNameTxt", &L::LevelNameTxt)
      .field("ScoreTxt", &L::ScoreTxt)
      .field("BestTimeTxt", &L::BestTimeTxt)
      .field("CoinsTxt", &L::CoinsTxt)
      .field("DeathsTxt", &L::DeathsTxt)
      .field("Stars", &L::Stars)
      .field("Bg", &L::Bg)
      .field("BgWinColor", &L::BgWinColor)
      .field("BgColor", &L::BgColor)
      .field("BgLevelText", &L::BgLevelText)
      .field("BgLevelWinColor", &L::BgLevelWinColor)
      .field("BgLevelColor", &L::BgLevelColor)
      .field("LockedLevelContainer", &L::LockedLevelContainer)
      .field("LevelLockedNameTxt", &L::LevelLockedNameTxt)
      .field("CoinsLockedGroup", &L::CoinsLockedGroup)
      .field("CoinsLockedTxt", &L::CoinsLockedTxt)
      .field("BgLockedColor", &L::BgLockedColor);
}

namespace {
constexpr Color kGrey{0.5f, 0.5f, 0.5f, 1};
// A reference left unset is skipped, here and in `show`, so a card may lack some of its parts.
void setText(const Handle<Text>& t, std::string value) {
  if (Text* text = t.get()) text->text = std::move(value);
}
void show(const Handle<SceneObject>& o, bool on) {
  if (SceneObject* s = o.get()) s->setActive(on);
}
}  // namespace

void LevelDataUI::SetData(const LevelData& data, bool locked, bool lastLevelCompleted, int coins, bool available,
                          std::function<void(int)> OnOpenLevel) {
  // Menu::ScrollToLevel finds the card by this name, so the two formats must match.
  object().setName(fmt::format("Level_Button_{}", data.id));
  if (Button* b = ButtonOpenLevel.get()) {
    // SetData runs again on each refresh; without this, old listeners would pile up and one tap
    // would open the level several times.
    b->onClickListeners.clear();
    b->interactable = true;
  }
  available_ = available;
  // Tested before everything else, so even a level with a saved result shows as unavailable when
  // its scene is missing.
  if (!available_) {
    locked_ = true;
    SetUnavailable(data);
    return;
  }
  GameLevel entry;
  if (auto info = Level::GameInfo();
      info && Level::CurrentChapter() >= 0 && Level::CurrentChapter() < int(info->Chapters.size())) {
    // Ids count from 1: id 3 reads levels[2]. An id or chapter outside the catalogue leaves
    // `entry` at its defaults.
    const auto& levels = info->Chapters[Level::CurrentChapter()].Levels;
    if (data.id >= 1 && data.id <= int(levels.size())) entry = levels[data.id - 1];
  }
  // An unfinished previous level locks the card whatever the coins. Otherwise `locked` holds only
  // while coins are short: with 15 required, 12 coins keep it locked and 15 open it.
  locked_ = (locked && coins < entry.requiredCoinsSum) || !lastLevelCompleted;
  if (locked_) {
    SetLocked(data, lastLevelCompleted, entry.requiredCoinsSum, coins, OnOpenLevel);
    return;
  }
  SetOpen(data, entry.coins);
  if (Button* b = ButtonOpenLevel.get()) {
    // The id is copied because `data` may be a temporary that is gone by the time of the tap.
    int id = data.id;
    b->onClickListeners.add(Callback::from([OnOpenLevel, id] { OnOpenLevel(id); }));
  }
}

void LevelDataUI::SetLocked(const LevelData& data, bool lastLevelCompleted, int required, int coins,
                            const std::function<void(int)>& open) {
  show(UnLockedLevelContainer, false);
  show(LockedLevelContainer, true);
  setText(LevelLockedNameTxt, fmt::format("Level {}", data.id));
  // With the previous level done, only a coin shortage leads here, so the figure is at least 1: 15
  // required less 12 held shows 3.
  if (lastLevelCompleted) setText(CoinsLockedTxt, std::to_string(required - coins));
  show(CoinsLockedGroup, lastLevelCompleted);
  if (UiImage* bg = Bg.get()) bg->color = BgLockedColor;
  // Outside debug the button gets no listener, so a tap on a locked card does nothing.
  if (Level::DEBUG()) {
    if (Button* b = ButtonOpenLevel.get()) {
      int id = data.id;
      b->onClickListeners.add(Callback::from([open, id] { open(id); }));
    }
  }
}

// Locked-looking, without the coins it would need: no amount of play opens it.
void LevelDataUI::SetUnavailable(const LevelData& data) {
  show(UnLockedLevelContainer, false);
  show(LockedLevelContainer, true);
  show(CoinsLockedGroup, false);
  setText(LevelLockedNameTxt, fmt::format("Level {} - coming soon", data.id));
  if (UiImage* bg = Bg.get()) bg->color = BgLockedColor;
  if (Button* b = ButtonOpenLevel.get()) b->interactable = false;
}

void LevelDataUI::SetOpen(const LevelData& data, int offered) {
  show(UnLockedLevelContainer, true);
  show(LockedLevelContainer, false);
  float score = data.scorePointsOrZero();
  setText(LevelNameTxt, fmt::format("Level {}", data.id));
  setText(LevelNumberTxt, std::to_string(data.id));
  setText(CoinsTxt, fmt::format("{}/{}", data.coins, offered));
  setText(DeathsTxt, std::to_string(data.deaths));
  setText(ScoreTxt, fmt::format("{}", score));
  setText(BestTimeTxt, Utils::GetTimerToString(data.bestSeconds));
  // Three stars keep the template's lit colours; fewer grey out from the right.
  if (score < 2.5f) {
    // A score of 1.7 gives two lit stars: indexes 0 and 1 turn white, index 2 grey.
    int lit = score >= 1.5f ? 2 : score >= 0.5f ? 1 : 0;
    for (int i = 0; i < int(Stars.size()); ++i) {
      if (UiImage* s = Stars[i].get()) s->color = i < lit ? Color::white() : kGrey;
    }
  }
  // Both must hold: a record with a time but a zero score still gets the winning colours.
  bool neverWon = data.seconds <= 0 && score == 0;
  if (UiImage* bg = Bg.get()) bg->color = neverWon ? BgColor : BgWinColor;
  if (UiImage* bg = BgLevelText.get()) bg->color = neverWon ? BgLevelColor : BgLevelWinColor;
}

}  // namespace elf
