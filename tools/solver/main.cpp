// Checks levels for the slide: is the flag reachable with the coins it needs, can every coin be
// taken, how few turns win (with and without every coin), where a player can get stuck for good,
// and which slides beside the route kill. Writes the winning route for replaygen.
//
//   solver                          every level map in the content folder
//   solver Chapter1_Level2 --spikes-pass
//   solver Chapter1_Level1 --route-out level1.route --every-coin
//   build/dev/tools/replaygen Chapter1_Level1 "$(cat level1.route)" level1.replay
//
// It plays the static layout only: saws, axes, fire, enemies and every timing stay with the
// replays, and the report says which of them a level has.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <fstream>

#include "platform/content/content_root.h"
#include "platform/services/data_folder.h"
#include "solver/level_loading.h"
#include "solver/slide_solver.h"

int main(int argc, char** argv) {
  CLI::App app{"Plays every way through a level's static layout and reports what it finds."};
  std::vector<std::string> scenes;
  std::string contentDir, routeOut;
  bool spikesPass = false, everyCoin = false, check = false, midSlide = false;
  app.add_option("scenes", scenes, "Level scenes (default: every map in the content folder)");
  app.add_option("--content", contentDir, "Content folder (else $ELFMAZE_CONTENT_DIR, else the game's own)");
  app.add_flag("--spikes-pass", spikesPass, "Take spikes as passable (crossed while their blades are down)");
  app.add_flag("--mid-slide", midSlide,
               "Let turns be taken mid-slide on any cell's lane (as timing allows) as well as at rest, up to the "
               "first win; a level that no route at rest wins is always also played this way");
  app.add_option("--route-out", routeOut, "Write the winning route of the (one) level here, as replaygen reads it");
  app.add_flag("--every-coin", everyCoin, "The route written takes every coin");
  app.add_flag("--check", check,
               "Exit with 1 unless every level is winnable, with every coin (not marked a bonus) on a winning "
               "route and no dead end the map does not mark as meant");
  CLI11_PARSE(app, argc, argv);

  auto contentRoot = elf::locateContent("solver", contentDir, argc > 0 ? argv[0] : nullptr);
  if (!contentRoot) return 1;
  elf::setDataFolderOverride(elf::freshTemporaryDataFolder());
  if (scenes.empty()) {
    for (const auto& entry : std::filesystem::directory_iterator(*contentRoot / "maps")) {
      if (entry.path().extension() == ".tmj") scenes.push_back(entry.path().stem().string());
    }
    std::sort(scenes.begin(), scenes.end());
  }
  if (!routeOut.empty() && scenes.size() != 1) {
    std::fprintf(stderr, "solver: --route-out needs exactly one level\n");
    return 1;
  }
  elf::solver::SolveOptions options;
  options.spikesPass = spikesPass;
  bool allGood = true;
  for (const std::string& scene : scenes) {
    elf::solver::LevelLayout layout;
    std::string why;
    if (!elf::solver::LoadLevelLayout(*contentRoot, scene, layout, why)) {
      std::fprintf(stderr, "solver: %s\n", why.c_str());
      return 1;
    }
    elf::solver::SolveOptions asked = options;
    asked.midSlideTurns = asked.firstWinOnly = midSlide;
    elf::solver::SolveReport report = elf::solver::Solve(layout, asked);
    std::fputs(elf::solver::FormatReport(layout, report, asked).c_str(), stdout);
    if (!report.winnable && !midSlide) {
      // How far timed turns take a player where resting points alone do not.
      elf::solver::SolveOptions timed = options;
      timed.midSlideTurns = timed.firstWinOnly = true;
      elf::solver::SolveReport withTimedTurns = elf::solver::Solve(layout, timed);
      std::fputs(elf::solver::FormatReport(layout, withTimedTurns, timed).c_str(), stdout);
      if (!routeOut.empty() && withTimedTurns.winnable) report = withTimedTurns;
    }
    allGood = allGood && report.winnable && report.unmeantMissedCoins.empty() && report.unmeantDeadEnds.empty();
    if (routeOut.empty()) continue;
    const auto& route = everyCoin ? report.routeAllCoins : report.route;
    if (route.empty()) {
      std::fprintf(stderr, "solver: %s has no such winning route to write\n", scene.c_str());
      return 1;
    }
    std::ofstream out(routeOut);
    out << elf::solver::RouteText(route) << "\n";
    if (!out) {
      std::fprintf(stderr, "solver: cannot write %s\n", routeOut.c_str());
      return 1;
    }
    std::printf("  route written to %s\n", routeOut.c_str());
  }
  return check && !allGood ? 1 : 0;
}
