/*
 * Builds the chapter cards and handles leaving the screen. CreateChapters clones the template once
 * per catalogue chapter, and SetData fills each card from the catalogue and the save, adding a
 * click listener only to an open chapter. A click reaches OpenChapter, which records the choice
 * and loads "Menu", while OpenStartUp goes back to the title. Both pass through StartLeaving, so
 * only the first request to leave takes effect.
 */
#include "ui/chapter_selector_scene.h"

#include "level/level.h"
#include "level/level_controller.h"
#include "level/utils.h"
#include "platform/ui/ui.h"
#include "progress/save_game_manager.h"
#include "ui/ui_animation.h"

namespace elf {

ELF_REGISTER(ChapterDataUi)
ELF_REGISTER(ChapterSelectorScene)

void ChapterDataUi::describe(TypeBuilder<ChapterDataUi>& t) {
  using C = ChapterDataUi;
  t.field("Bg", &C::Bg)
      .field("BgColor", &C::BgColor)
      .field("Chapterbutton", &C::Chapterbutton)
      .field("ChapterImage", &C::ChapterImage)
      .field("Locket", &C::Locket)
      .field("ChapterNumber", &C::ChapterNumber)
      .field("ChapterName", &C::ChapterName)
      .field("Levels", &C::Levels)
      .field("Coins", &C::Coins)
      .field("Stars", &C::Stars);
}

// The stars the chapter's levels have earned, each level's best once; a saved level the
// catalogue no longer lists earns none.
int ChapterDataUi::EarnedStars(const GameChapter& chapter) {
  ChapterData* saved = SaveGameManager::Instance().GetChapter(chapter.id);
  if (!saved) return 0;
  int stars = 0;
  for (const LevelRecord& level : saved->levels) {
    // Level ids count from 1, so a chapter of ten levels accepts ids 1 to 10. Null records are
    // skipped.
    if (level && level->id >= 1 && level->id <= int(chapter.Levels.size()))
      stars += LevelController::GetScoreStars(level->scorePointsOrZero());
  }
  return stars;
}

void ChapterDataUi::SetData(const GameChapter& chapter, std::function<void(int)> OnOpenChapter,
                            bool lastChapterCompleted) {
  SaveGameManager& save = SaveGameManager::Instance();
  // A chapter without a save keeps these zeros: with id 0 and ten levels its card reads "Chapter
  // 1", levels "0/10" and stars "0/30".
  int levels = 0, coins = 0;
  if (ChapterData* saved = save.GetChapter(chapter.id)) {
    levels = int(saved->levels.size());
    coins = save.GetChapterCoins(chapter.id);
  }
  auto set = [](const Handle<Text>& t, std::string v) {
    if (Text* text = t.get()) text->text = std::move(v);
  };
  set(ChapterNumber, fmt::format("Chapter {}", chapter.id + 1));
  set(ChapterName, chapter.Title);
  set(Levels, fmt::format("{}/{}", levels, chapter.Levels.size()));
  set(Coins, fmt::format("{}/{}", coins, chapter.coins));
  set(Stars, fmt::format("{}/{}", EarnedStars(chapter), 3 * chapter.Levels.size()));
  // The texts are already filled in, so a locked card still shows its title and totals. Returning
  // here leaves the lock in place and adds no click listener.
  if (!lastChapterCompleted) {
    if (UiImage* bg = Bg.get()) bg->color = BgColor;
    return;
  }
  if (UiImage* image = ChapterImage.get(); image && chapter.Icons) {
    image->sprite = chapter.Icons;
    image->color = Color::white();
  }
  if (UiImage* lock = Locket.get()) lock->object().setActive(false);
  if (Button* b = Chapterbutton.get()) {
    // The id is copied so that the listener does not depend on the chapter reference after this
    // call.
    int id = chapter.id;
    b->onClickListeners.add(Callback::from([OnOpenChapter, id] { OnOpenChapter(id); }));
  }
}

void ChapterSelectorScene::describe(TypeBuilder<ChapterSelectorScene>& t) {
  t.field("ChapterPanel", &ChapterSelectorScene::ChapterPanel)
      .field("ChapterTemplate", &ChapterSelectorScene::ChapterTemplate)
      .field("Click", &ChapterSelectorScene::Click)
      .field("UIGroup", &ChapterSelectorScene::UIGroup);
  t.operation("OpenStartUp", &ChapterSelectorScene::OpenStartUp);
}

void ChapterSelectorScene::onCreate() {
  Level::Audio();
  CreateChapters();
}

void ChapterSelectorScene::CreateChapters() {
  GameInfo = Level::GameInfo();
  if (!GameInfo) {
    log::error("CHAPTERS: no catalogue to list");
    return;
  }
  SaveGameManager& save = SaveGameManager::Instance();
  // Nothing comes before the first chapter, so it starts open.
  bool completed = true;
  for (int id = 0; id < int(GameInfo->Chapters.size()); ++id) {
    CreateChapter(id, completed);
    // Decides the next card only. With 8 of 10 levels saved the next chapter is locked; a chapter
    // with no levels counts as completed, as 0 >= 0.
    completed = save.GetChapterLevelsCount(id) >= int(GameInfo->Chapters[id].Levels.size());
  }
  // The cards are copies of the template, so it is hidden only after the last one is made.
  if (ChapterDataUi* tmpl = ChapterTemplate.get()) tmpl->object().setActive(false);
}

void ChapterSelectorScene::CreateChapter(int id, bool completed) {
  ChapterDataUi* tmpl = ChapterTemplate.get();
  if (!tmpl || !GameInfo || id < 0 || id >= int(GameInfo->Chapters.size())) return;
  GameChapter& chapter = GameInfo->Chapters[id];
  // Writes into the shared catalogue entry. SetData relies on this id for the save lookups, the
  // card's number and the click.
  chapter.id = id;
  SceneObject& card = engine().instantiate(tmpl->object(), ChapterPanel.get());
  card.setName(fmt::format("Chapter_Button_{}", id + 1));
  // A handle instead of a bare this, so a click that outlives the screen does nothing.
  Handle<ChapterSelectorScene> self(this);
  card.getComponent<ChapterDataUi>()->SetData(
      chapter,
      [self](int c) {
        if (ChapterSelectorScene* s = self.get()) s->OpenChapter(c);
      },
      completed);
}

bool ChapterSelectorScene::StartLeaving() {
  UiAnimation* group = UIGroup.get();
  // An enabled group counts as busy, so requests are refused then as well as once leaving has
  // begun.
  if (leaving_ || (group && group->enabled())) return false;
  leaving_ = true;
  if (group) {
    group->setEnabled(true);
    group->Play("Out");
  }
  Level::PlaySound(&Click);
  return true;
}

void ChapterSelectorScene::OpenChapter(int chapter) {
  // Checked before the chapter is stored, so a second click on another card can't change the
  // chapter being opened.
  if (!StartLeaving()) return;
  Level::CurrentChapter() = chapter;
  stopAllRoutines();
  startRoutine(Utils::OpenSceneNoTransitionAsync("Menu", 0.3f));
}

void ChapterSelectorScene::OpenStartUp() {
  if (!StartLeaving()) return;
  stopAllRoutines();
  startRoutine(Utils::OpenSceneNoTransitionAsync("StartUp", 0.3f));
}

}  // namespace elf
