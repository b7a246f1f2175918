/*
 * Loads the chapter catalogue, derives its coin sums and checks it against the map files.
 * LoadGameInfo reads the JSON through the described fields and then runs OnEnable on each chapter,
 * as the sums are not in the file. The content rule compares both ways, from catalogue entries to
 * maps and from maps to entries, with scene names built by GameLevelSceneName as the shared key.
 */
#include "progress/game_info.h"

#include <cstdio>
#include <set>

#include "platform/content/content_library.h"
#include "platform/content/tiled_scenes.h"
#include "progress/coin_sum.h"
#include "progress/game_help_ui.h"

namespace elf {

ELF_REGISTER(GameLevel)
ELF_REGISTER(GameChapter)
ELF_REGISTER(GameInfo)
ELF_REGISTER(GameHelpUI)

std::string GameLevelSceneName(int chapterIndex, int levelId) {
  return "Chapter" + std::to_string(chapterIndex + 1) + "_Level" + std::to_string(levelId);
}

namespace {

namespace fs = std::filesystem;

// Maps under <content>/maps by scene name, with every file each was saved as.
std::map<std::string, std::vector<std::string>> levelMaps(const fs::path& root) {
  // A missing maps folder sets ec and yields an empty result instead of throwing.
  std::map<std::string, std::vector<std::string>> maps;
  std::error_code ec;
  for (auto& e : fs::directory_iterator(root / "maps", ec)) {
    auto ext = e.path().extension();
    if (e.is_regular_file() && (ext == ".tmj" || ext == ".tmx"))
      maps[e.path().stem().string()].push_back("maps/" + e.path().filename().string());
  }
  // Directory order is unspecified; sorting keeps the messages stable, with .tmj ahead of .tmx.
  for (auto& [scene, files] : maps) std::sort(files.begin(), files.end());
  return maps;
}

// A chapter's closing scene, "Chapter<C>_FinalScene": a map with no play, never in the catalogue.
bool isStorySceneName(const std::string& scene) {
  int c = 0, length = 0;
  // sscanf returns 1 once the number is read, even if the tail differs, so %n shows whether the
  // whole pattern matched. Rebuilding the name also rejects spellings such as
  // "Chapter01_FinalScene".
  return std::sscanf(scene.c_str(), "Chapter%d_FinalScene%n", &c, &length) == 1 && c >= 1 &&
         size_t(length) == scene.size() && scene == "Chapter" + std::to_string(c) + "_FinalScene";
}

void checkCatalogueMaps(const GameInfo& info, LoadContext& ctx) {
  Engine* engine = ctx.engine();
  // With no engine or no content root there is nothing to compare with, so the rule passes
  // silently.
  if (!engine) return;
  const fs::path& root = content(*engine).root();
  if (root.empty()) return;
  auto maps = levelMaps(root);
  std::set<std::string> listed;
  for (size_t c = 0; c < info.Chapters.size(); ++c) {
    for (size_t l = 0; l < info.Chapters[c].Levels.size(); ++l) {
      std::string scene = GameLevelSceneName(int(c), int(l) + 1);
      listed.insert(scene);
      // A scene the engine already holds counts as present even without a map file.
      if (maps.count(scene) || engine->scenes().contains(scene)) continue;
      ctx.setObject("Chapters[" + std::to_string(c) + "]");
      ctx.setField("Levels[" + std::to_string(l) + "]");
      ctx.error("level " + std::to_string(l + 1) + " of chapter " + std::to_string(c + 1) + " has no map maps/" +
                scene + ".tmj (or .tmx); make the map or take the entry out of the catalogue");
    }
  }
  // Cleared so that errors about map files do not carry the last reported level's field.
  ctx.setField("");
  for (auto& [scene, files] : maps) {
    ctx.setObject(files.front());
    int c = 0, l = 0;
    char end = 0;
    // The trailing %c catches extra text: "Chapter1_Level2b" converts three items, not two. The
    // result only picks the wording of the error; being listed or a story scene decides whether
    // there is one.
    bool named = std::sscanf(scene.c_str(), "Chapter%d_Level%d%c", &c, &l, &end) == 2 && c >= 1 && l >= 1 &&
                 GameLevelSceneName(c - 1, l) == scene;
    if (!listed.count(scene) && !isStorySceneName(scene))
      ctx.error(named ? "the map is in no chapter: the catalogue needs a level " + std::to_string(l) + " in chapter " +
                            std::to_string(c) + " (Chapters[" + std::to_string(c - 1) + "].Levels[" +
                            std::to_string(l - 1) + "])"
                      : "the map is in no chapter: level maps are named Chapter<C>_Level<L>");
    if (files.size() > 1)
      ctx.error("the level is saved as both " + files[0] + " and " + files[1] + "; the game plays " +
                tiledMapFile(root, scene).filename().string() + ": delete the other");
  }
  ctx.setObject("");
}

}  // namespace

void GameInfo::describe(TypeBuilder<GameInfo>& t) {
  t.field("Chapters", &GameInfo::Chapters).contentRule(checkCatalogueMaps);
}

void GameChapter::describe(TypeBuilder<GameChapter>& t) {
  t.field("id", &GameChapter::id)
      .field("Icons", &GameChapter::Icons)
      .field("Banner", &GameChapter::Banner)
      .field("Title", &GameChapter::Title)
      .field("Levels", &GameChapter::Levels);
}

void GameChapter::OnEnable() {
  // Restarting from zero lets this run again without doubling the totals. Required coins of 0, 5
  // and 10 give running sums of 0, 5 and 15, and addCoins stops at the int limits.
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
  // Field errors are logged but do not reject the catalogue: the caller still gets what was read,
  // and null is kept for a file that cannot be read.
  FieldTraits<GameInfo>::read(j, *info, ctx);
  for (auto& e : ctx.errors()) log::error("CONTENT: {}", e.text());
  for (GameChapter& chapter : info->Chapters) chapter.OnEnable();
  return info;
}

}  // namespace elf
