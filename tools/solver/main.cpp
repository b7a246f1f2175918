// Checks levels for the slide: is the flag reachable with the coins it needs, can every coin be
// taken, how few turns win (with and without every coin), where a player can get stuck for good,
// and which slides beside the route kill. Writes the winning route for replaygen.
//
//   solver                          every catalogue level and every map (story scenes passed over)
//   solver Chapter1_Level2 --spikes-pass
//   solver Chapter1_Level1 --route-out level1.route --every-coin
//   build/dev/tools/replaygen Chapter1_Level1 "$(cat level1.route)" level1.replay
//
// It plays the static layout only: saws, axes, fire, enemies and every timing stay with the
// replays, and the report says which of them a level has.
#include <CLI/CLI.hpp>
#include <iostream>

#include "platform/content/content_root.h"
#include "platform/services/data_folder.h"
#include "solver/solver_run.h"

int main(int argc, char** argv) {
  CLI::App app{"Plays every way through a level's static layout and reports what it finds."};
  std::vector<std::string> scenes;
  std::string contentDir, routeOut;
  bool spikesPass = false, everyCoin = false, check = false, midSlide = false;
  app.add_option("scenes", scenes,
                 "Level scenes (default: every level of the catalogue and every map; story scenes, with no hero or "
                 "no flag, are passed over)");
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
  elf::solver::SolverRun run;
  run.contentRoot = *contentRoot;
  run.scenes = scenes;
  run.options.spikesPass = spikesPass;
  run.midSlide = midSlide;
  run.check = check;
  run.routeOut = routeOut;
  run.everyCoin = everyCoin;
  return elf::solver::RunSolver(run, std::cout, std::cerr);
}
