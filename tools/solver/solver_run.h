#pragma once
// One run of the solver over levels: the reports, the check and the route written, apart from
// the command line so the suite runs it as the tool does.
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "solver/slide_solver.h"

namespace elf::solver {

struct SolverRun {
  std::filesystem::path contentRoot;
  std::vector<std::string> scenes;  // none: every level of the catalogue and every map
  SolveOptions options;
  bool midSlide = false;
  bool check = false;
  std::string routeOut;  // written for the one scene named, when given
  bool everyCoin = false;
};

// The scenes a run without names reads: the catalogue's levels and every map of the content
// folder (story scenes among them), in name order.
std::vector<std::string> EveryScene(const std::filesystem::path& contentRoot, std::ostream& err);

// Why the solver has nothing to play in a scene, empty when it has: a story scene (a cut-scene,
// the credits) is not named as a level, or has no hero to steer or no flag to reach.
std::string NothingToPlay(const LevelLayout& layout);

// Reports on each scene to `out`, faults of the run to `err`; the exit status: 1 when the run
// failed, or when checking and a level falls short.
int RunSolver(SolverRun run, std::ostream& out, std::ostream& err);

}  // namespace elf::solver
