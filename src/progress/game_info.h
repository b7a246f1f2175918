#pragma once
// The authored catalogue: chapters in play order and, per level, the coins it offers and the
// coins needed to unlock it. Saved progress matches it by position: save chapter i is
// Chapters[i], a stored level with id n is Levels[n - 1].
#include <memory>
#include <string>
#include <vector>

#include "platform/render/sprite.h"
#include "progress/data_assets.h"

namespace elf {

struct GameLevel {
  int coins = 0;             // coins the level offers
  int requiredCoins = 0;     // needed to unlock it, on top of the levels before it
  int requiredCoinsSum = 0;  // computed: requiredCoins of this level and all before it
  static void describe(TypeBuilder<GameLevel>& t) {
    t.field("coins", &GameLevel::coins).field("requiredCoins", &GameLevel::requiredCoins);
  }
};

struct GameChapter {
  int id = 0;  // zero-based chapter index
  Sprite Icons;
  Sprite Banner;
  std::string Title;
  std::vector<GameLevel> Levels;  // entry k is level id k + 1
  int coins = 0;                  // computed: sum of the levels' coins

  // Recomputes the sums from scratch; runs whenever the chapter is loaded.
  void OnEnable();
  static void describe(TypeBuilder<GameChapter>& t);
};

struct GameInfo {
  std::vector<GameChapter> Chapters;
  // The content check holds the catalogue to the maps: every listed level has one, every level
  // map is listed.
  static void describe(TypeBuilder<GameInfo>& t);
};

// The scene of level `levelId` (from 1) of chapter `chapterIndex` (from 0): "Chapter1_Level2".
std::string GameLevelSceneName(int chapterIndex, int levelId);

// Reads the catalogue at `resourcePath` ("Levels/GameInfo") and computes its sums; none when the
// file cannot be read at all (the reason is logged).
std::shared_ptr<GameInfo> LoadGameInfo(const std::string& resourcePath = "Levels/GameInfo");

}  // namespace elf
