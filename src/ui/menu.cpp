/*
 * Shows the current chapter's levels as cards, and the player's lives and coins in a second
 * component. Menu::onCreate clones a card for each catalogue level, fills them through
 * UpdateLevels and subscribes it to level data changes, so the cards follow the save data. A tap
 * returns through OpenLevelClick, which hands the load to the transition curtain. Scrolling waits
 * for onStart and depends on the names the cards got when filled. Without a valid chapter,
 * `leaving_` is set and chapter selection loads instead.
 */
#include "ui/menu.h"

#include "level/level.h"
#include "level/utils.h"
#include "platform/ui/ui.h"
#include "progress/coin_sum.h"
#include "progress/save_game_manager.h"
#include "ui/game_settings.h"
#include "ui/level_data_ui.h"
#include "ui/level_transition.h"
#include "ui/ui_animation.h"

namespace elf {

ELF_REGISTER(Menu)
ELF_REGISTER(MenuPlayerInfo)

void Menu::describe(TypeBuilder<Menu>& t) {
  t.field("UIGroup", &Menu::UIGroup)
      .field("ChapterText", &Menu::ChapterText)
      .field("InsuficientLifesText", &Menu::InsuficientLifesText)
      .field("LevelsContainer", &Menu::LevelsContainer)
      .field("LevelTemplate", &Menu::LevelTemplate)
      .field("LevelBanner", &Menu::LevelBanner)
      .field("LevelList", &Menu::LevelList)
      .field("LevelListContent", &Menu::LevelListContent)
      .field("Click", &Menu::Click);
  t.operation("BackToChapterSelection", &Menu::BackToChapterSelection)
      .operation("OpenHelpCenter", &Menu::OpenHelpCenter)
      .operation("UpdateLevels", &Menu::UpdateLevels);
}

void Menu::onCreate() {
  Level::Audio();
  // No chapter chosen yet is an ordinary case and goes back quietly; any other index outside the
  // catalogue is logged as an error below.
  if (Level::CurrentChapter() == -1) {
    leaving_ = true;
    engine().loadScene("ChapterSelection");
    return;
  }
  std::shared_ptr<GameInfo> info = Level::GameInfo();
  if (!info || Level::CurrentChapter() < 0 || Level::CurrentChapter() >= int(info->Chapters.size())) {
    log::error("MENU: chapter {} is not in the catalogue; back to chapter selection", Level::CurrentChapter() + 1);
    leaving_ = true;
    engine().loadScene("ChapterSelection");
    return;
  }
  Chapter = info->Chapters[Level::CurrentChapter()];
  if (Text* t = ChapterText.get()) t->text = fmt::format("Chapter {}", Level::CurrentChapter() + 1);
  if (UiImage* banner = LevelBanner.get(); banner && Chapter.Banner) banner->sprite = Chapter.Banner;
  LevelDataUI* tmpl = LevelTemplate.get();
  SceneObject* container = LevelsContainer.get();
  if (!tmpl || !container) {
    log::error("MENU: the level list has no card template or container");
    return;
  }
  // Cards are added in catalogue order, so LevelsList[i] is the card of level i + 1; UpdateLevels
  // counts on it.
  for (size_t i = 0; i < Chapter.Levels.size(); ++i) {
    SceneObject& card = engine().instantiate(tmpl->object(), container);
    card.transform().setLocalScale({1, 1, 1});
    LevelsList.push_back(Handle<LevelDataUI>(card.getComponent<LevelDataUI>()));
  }
  // Hidden only after the cloning, so the copies are taken from the template in its authored
  // state.
  tmpl->object().setActive(false);
  UpdateLevels();
  Level::OnLevelDataChange().add(Callback::of(this, &Menu::UpdateLevels));
}

void Menu::onStart() {
  if (leaving_) return;
  LevelRecord last = SaveGameManager::Instance().GetLastLevelData(Level::CurrentChapter());
  // Leaves two earlier cards in view: with level 5 saved last, card 3 goes to the top. For levels
  // 1 and 2 the target would be 0 or less, which no card has.
  if (last && last->id > 2) ScrollToLevel(last->id - 2);
}

// The whole list, since the level state keeps no other listener once the list is gone.
void Menu::onDestroy() { Level::OnLevelDataChange().clear(); }

void Menu::UpdateLevels() {
  SaveGameManager& save = SaveGameManager::Instance();
  if (SceneObject* warning = InsuficientLifesText.get()) warning->setActive(save.data.lifes <= 0);
  int coins = save.GetChapterAllCoins(Level::CurrentChapter());
  // The listeners hold a handle rather than `this`, so a tap that outlives the menu finds null and
  // does nothing.
  Handle<Menu> self(this);
  for (size_t i = 0; i < LevelsList.size(); ++i) {
    LevelDataUI* card = LevelsList[i].get();
    if (!card) continue;
    int n = int(i) + 1;
    LevelRecord saved = save.GetLevelData(Level::CurrentChapter(), n);
    // Stands in for a level never saved, so SetData has a record and a score to read in either
    // case.
    LevelData blank;
    blank.id = n;
    blank.score = std::make_shared<Score>();
    // Any saved record of the level before counts as done; level 1 has none before it.
    bool previousDone = n == 1 || save.GetLevelData(Level::CurrentChapter(), n - 1) != nullptr;
    bool available = engine().scenes().contains(GameLevelSceneName(Level::CurrentChapter(), n));
    // Only an unsaved level after the first is subject to the coin requirement, so a level once
    // saved does not lock again for lack of coins.
    card->SetData(saved ? *saved : blank, n > 1 && !saved, previousDone, coins, available, [self](int level) {
      if (Menu* m = self.get()) m->OpenLevelClick(level);
    });
  }
}

void Menu::OpenLevelClick(int level) {
  if (SaveGameManager::Instance().data.lifes <= 0) {
    if (SceneObject* warning = InsuficientLifesText.get()) warning->setActive(true);
  }
  if (!IsOpenLevelAvaliable) return;
  Level::PlaySound(&Click);
  // Lowered before the load starts, so a second tap stops at the check above until LevelOpening
  // raises it.
  IsOpenLevelAvaliable = false;
  LevelTransition* curtain = LevelTransition::Instance();
  if (!curtain) {
    // No load was started, so LevelOpening will not run; without this the cards would stay dead.
    IsOpenLevelAvaliable = true;
    return;
  }
  curtain->OpenLevel(Level::CurrentChapter(), level, Callback::of(this, &Menu::LevelOpening));
}

void Menu::LevelOpening() { IsOpenLevelAvaliable = true; }

void Menu::BackToChapterSelection() {
  UiAnimation* group = UIGroup.get();
  // An enabled group means its animation is still running, so a repeated tap is dropped.
  if (group && group->enabled()) return;
  if (group) {
    group->setEnabled(true);
    group->Play("Out");
  }
  Level::PlaySound(&Click);
  stopAllRoutines();
  startRoutine(Utils::OpenSceneNoTransitionAsync("ChapterSelection", 0.3f));
}

void Menu::OpenHelpCenter() { GameSettings::OpenHelpCenter(); }

void Menu::ScrollToLevel(int level) {
  ScrollView* view = LevelList.get();
  RectTransform* content = LevelListContent.get();
  if (!view || !content) return;
  // The cards may be newly made; their rectangles mean nothing until the layout has run.
  engine().service<UiSystem>().updateLayout();
  // Movement left over from a drag would otherwise carry the list away from the chosen card.
  view->stopMovement();
  SceneObject* card = engine().find(fmt::format("Level_Button_{}", level));
  RectTransform* cardRect = card ? card->getComponent<RectTransform>() : nullptr;
  if (!cardRect) return;
  // The card's top edge to the view's top edge, kept inside the content's edges.
  RectTransform* viewRect = view->getComponent<RectTransform>();
  if (!viewRect) return;
  UiRect v = viewRect->screenRect(), c = cardRect->screenRect();
  // Both sums are top edges: a view top at 900 and a card top at 600 scroll by 300.
  view->scrollBy({0, (v.y + v.h) - (c.y + c.h)});
  engine().service<UiSystem>().updateLayout();
}

void MenuPlayerInfo::describe(TypeBuilder<MenuPlayerInfo>& t) {
  t.field("Coins", &MenuPlayerInfo::Coins)
      .field("Lifes", &MenuPlayerInfo::Lifes)
      .field("ExtraCoins", &MenuPlayerInfo::ExtraCoins)
      .field("CoinsGroup", &MenuPlayerInfo::CoinsGroup)
      .field("CoinsChapterGroup", &MenuPlayerInfo::CoinsChapterGroup)
      .field("Type", &MenuPlayerInfo::type);  // "type" names the component in content
  t.operation("UpdateUI", &MenuPlayerInfo::UpdateUI);
}

void MenuPlayerInfo::onCreate() {
  Level::OnLevelDataChange().add(Callback::of(this, &MenuPlayerInfo::UpdateUI));
  // The coin groups stay visible only for the LEVEL type.
  if (type != MenuPlayerInfoType::LEVEL) {
    if (SceneObject* g = CoinsGroup.get()) g->setActive(false);
    if (SceneObject* g = CoinsChapterGroup.get()) g->setActive(false);
  }
}

void MenuPlayerInfo::onStart() { UpdateUI(); }

// Takes out only its own entry, so other listeners of the level data keep working.
void MenuPlayerInfo::onDestroy() { Level::OnLevelDataChange().remove(Callback::of(this, &MenuPlayerInfo::UpdateUI)); }

void MenuPlayerInfo::UpdateUI() {
  SaveGameManager& save = SaveGameManager::Instance();
  if (Text* t = Lifes.get()) t->text = std::to_string(save.data.lifes);
  int coins = 0, extra = 0;
  // Inside a level the figures are the current chapter's; elsewhere, or with no chapter chosen,
  // they are totals over all saved chapters.
  if (type == MenuPlayerInfoType::LEVEL && Level::CurrentChapter() != -1) {
    coins = save.GetChapterCoins(Level::CurrentChapter());
    // A chapter with no saved data leaves the extra coins at 0.
    if (ChapterData* c = save.GetChapter(Level::CurrentChapter())) extra = c->extraCoins;
  } else {
    for (int i = 0; i < int(save.data.chapters.size()); ++i) {
      coins = addCoins(coins, save.GetChapterCoins(i));
      extra = addCoins(extra, save.data.chapters[i].extraCoins);
    }
  }
  if (Text* t = Coins.get()) t->text = std::to_string(coins);
  if (Text* t = ExtraCoins.get()) t->text = std::to_string(extra);
}

}  // namespace elf
