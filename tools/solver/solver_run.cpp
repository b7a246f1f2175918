/*
 * Turns a list of scene names into printed solver reports, an optional route file and an exit
 * status. RunSolver fills in the list when it is empty, then hands the scenes one by one to
 * SolveScene, which loads the layout, solves it, prints the report and sorts the result into an
 * Outcome. Those outcomes are tallied for the check line, except that a failure ends the run at
 * once. Reports go to `out` and faults to `err`.
 */
#include "solver/solver_run.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <ostream>
#include <set>

#include "level/level_scene.h"
#include "platform/content/content_library.h"
#include "platform/content/scene_files.h"
#include "progress/game_info.h"
#include "solver/level_loading.h"

namespace elf::solver {

namespace {

// The catalogue's level scenes; none, with a word on `err`, when it cannot be read. Read from
// the content folder being solved, whatever folder the process reads its data assets from.
std::vector<std::string> CatalogueLevels(const std::filesystem::path& contentRoot, std::ostream& err) {
  Engine engine;
  Engine::Use use(engine);
  LoadContext ctx(engine, "Levels/GameInfo");
  Json j;
  // The order matters: the JSON is read only once the content is installed, and either failure
  // leaves just the maps to solve.
  if (!installContent(engine, contentRoot) || !readJsonFile(contentRoot / "Levels" / "GameInfo.json", j, ctx)) {
    err << "solver: no level catalogue (Levels/GameInfo) in " << contentRoot.string() << "; the maps alone\n";
    return {};
  }
  GameInfo info;
  FieldTraits<GameInfo>::read(j, info, ctx);  // what is wrong in it is the content check's to say
  std::vector<std::string> levels;
  // Chapters are numbered from 0 but levels from 1, so the first level of the first chapter is
  // asked for as (0, 1).
  for (size_t c = 0; c < info.Chapters.size(); ++c)
    for (size_t l = 0; l < info.Chapters[c].Levels.size(); ++l)
      levels.push_back(GameLevelSceneName(int(c), int(l) + 1));
  return levels;
}

// With the error code passed in, a path that cannot be examined counts as no map instead of
// throwing.
bool IsMap(const std::filesystem::path& contentRoot, const std::string& scene) {
  std::error_code ec;
  return std::filesystem::exists(contentRoot / "maps" / (scene + ".tmj"), ec) ||
         std::filesystem::exists(contentRoot / "maps" / (scene + ".tmx"), ec);
}

bool WriteRoute(const SolverRun& run, const std::string& scene, const SolveReport& report, std::ostream& out,
                std::ostream& err) {
  const auto& route = run.everyCoin ? report.routeAllCoins : report.route;
  if (route.empty()) {
    err << "solver: " << scene << " has no such winning route to write\n";
    return false;
  }
  // A failed open leaves the stream in a failed state, so the test after the write catches that
  // too.
  std::ofstream file(run.routeOut);
  file << RouteText(route) << "\n";
  if (!file) {
    err << "solver: cannot write " << run.routeOut << "\n";
    return false;
  }
  out << "  route written to " << run.routeOut << "\n";
  return true;
}

}  // namespace

std::vector<std::string> EveryScene(const std::filesystem::path& contentRoot, std::ostream& err) {
  std::vector<std::string> levels = CatalogueLevels(contentRoot, err);
  // The set keeps a scene once when it is both in the catalogue and a map, or has both a .tmj and
  // a .tmx, and gives the name order.
  std::set<std::string> scenes(levels.begin(), levels.end());
  std::error_code ec;
  // A maps folder that cannot be opened makes this loop empty, leaving the catalogue's levels
  // alone.
  for (const auto& entry : std::filesystem::directory_iterator(contentRoot / "maps", ec)) {
    std::string ext = entry.path().extension().string();
    if (ext == ".tmj" || ext == ".tmx") scenes.insert(entry.path().stem().string());
  }
  return {scenes.begin(), scenes.end()};
}

std::string NothingToPlay(const LevelLayout& layout) {
  if (layout.cells.empty() || !layout.hasStart) return "no hero to steer";
  if (!layout.hasFlag) return "no flag to reach";
  return {};
}

namespace {

// Short affects the exit status only under `check`; Failed does so in any run.
enum class Outcome { Good, Short, PassedOver, Failed };

// Passing a scene over is harmless until a route file was asked for; then the run would end
// without writing it, so it counts as a failure.
Outcome PassOver(const SolverRun& run, const std::string& scene, std::ostream& err) {
  if (run.routeOut.empty()) return Outcome::PassedOver;
  err << "solver: " << scene << " has no route to write\n";
  return Outcome::Failed;
}

Outcome SolveScene(const SolverRun& run, const std::string& scene, std::ostream& out, std::ostream& err) {
  LevelSceneId id;
  // A name that is neither a level's nor a map's falls through to the loading below, which reports
  // why it fails.
  if (!parseLevelSceneId(scene, id) && IsMap(run.contentRoot, scene)) {
    out << scene << ": passed over, a story scene (not named as a level)\n";
    return PassOver(run, scene, err);
  }
  LevelLayout layout;
  std::string why;
  if (!LoadLevelLayout(run.contentRoot, scene, layout, why)) {
    err << "solver: " << why << "\n";
    return Outcome::Failed;
  }
  std::string nothing = NothingToPlay(layout);
  // Only a missing hero or an empty layout stops here; a layout that merely lacks a flag is still
  // solved and reported before being passed over.
  if (!layout.hasStart || layout.cells.empty()) {
    out << scene << ": passed over, " << nothing << "\n";
    return PassOver(run, scene, err);
  }
  SolveOptions asked = run.options;
  asked.midSlideTurns = asked.firstWinOnly = run.midSlide;
  SolveReport report = Solve(layout, asked);
  out << FormatReport(layout, report, asked);
  if (!nothing.empty()) {
    // Won otherwise (a boss's fall): the report says what the layout holds, but the check has
    // no goal to hold it to.
    out << "  passed over by the check: " << nothing << "\n";
    return PassOver(run, scene, err);
  }
  // Judged before the timed retry below, which may replace `report`. A level won only with timed
  // turns therefore stays Short, though its route can still be written.
  bool good = report.winnable && report.unmeantMissedCoins.empty() && report.unmeantDeadEnds.empty();
  if (!report.winnable && !run.midSlide) {
    // How far timed turns take a player where resting points alone do not.
    SolveOptions timed = run.options;
    timed.midSlideTurns = timed.firstWinOnly = true;
    SolveReport withTimedTurns = Solve(layout, timed);
    out << FormatReport(layout, withTimedTurns, timed);
    if (withTimedTurns.winnable) report = withTimedTurns;
  }
  if (!run.routeOut.empty() && !WriteRoute(run, scene, report, out, err)) return Outcome::Failed;
  return good ? Outcome::Good : Outcome::Short;
}

}  // namespace

int RunSolver(SolverRun run, std::ostream& out, std::ostream& err) {
  if (run.scenes.empty()) run.scenes = EveryScene(run.contentRoot, err);
  // Tested after the list is filled in, so a run without names passes if the content holds exactly
  // one scene.
  if (!run.routeOut.empty() && run.scenes.size() != 1) {
    err << "solver: --route-out needs exactly one level\n";
    return 1;
  }
  std::map<Outcome, int> counts;
  for (const std::string& scene : run.scenes) {
    Outcome outcome = SolveScene(run, scene, out, err);
    if (outcome == Outcome::Failed) return 1;
    ++counts[outcome];
  }
  if (run.check) {
    // Indexing the map gives 0 for an outcome that never occurred. With 3 Good, 1 Short and 2
    // PassedOver this prints 4 levels, 1 falling short and 2 passed over, and the run returns 1.
    int checked = counts[Outcome::Good] + counts[Outcome::Short];
    out << "check: " << checked << (checked == 1 ? " level, " : " levels, ") << counts[Outcome::Short]
        << " falling short; " << counts[Outcome::PassedOver] << " passed over\n";
  }
  return run.check && counts[Outcome::Short] ? 1 : 0;
}

}  // namespace elf::solver
