#pragma once
// Chapter selection (scene "ChapterSelection"): one card per catalogue chapter, opened in
// order as the previous chapter's levels are all saved, and the way back to the title.
#include <functional>
#include <memory>

#include "level/sound.h"
#include "platform/core/core.h"
#include "platform/core/handle_fields.h"
#include "progress/game_info.h"

namespace elf {

class UiAnimation;
class Text;
class UiImage;
class Button;

class ChapterDataUi : public Component {
 public:
  Handle<UiImage> Bg;
  Color BgColor;  // a locked card's background
  Handle<Button> Chapterbutton;
  Handle<UiImage> ChapterImage;
  Handle<UiImage> Locket;
  Handle<Text> ChapterNumber, ChapterName, Levels, Coins;
  Handle<Text> Stars;  // stars earned over the stars on offer

  static int EarnedStars(const GameChapter& chapter);
  void SetData(const GameChapter& chapter, std::function<void(int)> OnOpenChapter, bool lastChapterCompleted);
  static void describe(TypeBuilder<ChapterDataUi>& t);
};

class ChapterSelectorScene : public Component {
 public:
  Handle<SceneObject> ChapterPanel;
  Handle<ChapterDataUi> ChapterTemplate;
  Sound Click;
  Handle<UiAnimation> UIGroup;

  // Runtime: not cloned.
  std::shared_ptr<elf::GameInfo> GameInfo;

  void CreateChapters();
  void CreateChapter(int id, bool completed);
  void OpenStartUp();

  void onCreate() override;
  static void describe(TypeBuilder<ChapterSelectorScene>& t);

 private:
  void OpenChapter(int chapter);
  bool StartLeaving();
  bool leaving_ = false;
};

}  // namespace elf
