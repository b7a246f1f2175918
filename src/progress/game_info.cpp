#include "progress/game_info.h"

#include "progress/coin_sum.h"
#include "progress/game_help_ui.h"

namespace elf {

ELF_REGISTER(GameLevel)
ELF_REGISTER(GameChapter)
ELF_REGISTER(GameInfo)
ELF_REGISTER(GameHelpUI)

void GameChapter::describe(TypeBuilder<GameChapter>& t) {
  t.field("id", &GameChapter::id)
      .field("Icons", &GameChapter::Icons)
      .field("Banner", &GameChapter::Banner)
      .field("Title", &GameChapter::Title)
      .field("Levels", &GameChapter::Levels);
}

void GameChapter::OnEnable() {
  coins = 0;
  int sum = 0;
  for (GameLevel& level : Levels) {
    sum = addCoins(sum, level.requiredCoins);
    level.requiredCoinsSum = sum;
    coins = addCoins(coins, level.coins);
  }
}

std::shared_ptr<GameInfo> LoadGameInfo(const std::string& resourcePath) {
  auto info = std::make_shared<GameInfo>();
  LoadContext ctx(resourcePath);
  Json j;
  if (!readDataAsset(resourcePath, j, ctx)) {
    for (auto& e : ctx.errors()) log::error("CONTENT: {}", e.text());
    return nullptr;
  }
  FieldTraits<GameInfo>::read(j, *info, ctx);
  for (auto& e : ctx.errors()) log::error("CONTENT: {}", e.text());
  for (GameChapter& chapter : info->Chapters) chapter.OnEnable();
  return info;
}

}  // namespace elf
