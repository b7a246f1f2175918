#pragma once
// Plays every way through a level's static layout: from each cell where the hero can rest, the
// four slides and where each ends. A slide stops at a wall (or a wall whose key is not yet
// taken), dies in water, a hole, spikes or against thorns, turns back at a bouncer or a bow,
// goes on out of a portal's partner, stops on a one-way portal's destination, takes the coins
// and keys it passes, and wins at the flag once enough coins are in. Moving hazards, enemies and
// timing are not played: the replays keep those.
#include <string>
#include <vector>

#include "solver/level_layout.h"

namespace elf::solver {

enum class Dir { Up, Down, Left, Right };  // W, S, A and D

// One key of a route; `until` is the play-area column (A, D) or row (W, S) at which the next key
// is pressed mid-slide, -1 when the hero first comes to rest.
struct Turn {
  Dir key = Dir::Up;
  int until = -1;
  bool operator==(const Turn&) const = default;
};

struct SolveOptions {
  bool spikesPass = false;  // spikes as passable (crossed while their blades are down)
  // Turns may also be taken mid-slide, on the lane of any cell the hero passes (as a player does
  // with good timing), not only where it rests.
  bool midSlideTurns = false;
  size_t maxStates = 4000000;  // the search stops there and says so
  // Stop at the first win: the fewest turns and their route, not the coin and dead-end checks
  // (which need every state; mid-slide turns make those too many on an open field).
  bool firstWinOnly = false;
};

struct SolveReport {
  bool winnable = false;
  bool complete = true;  // false when the search hit maxStates or stopped at the first win
  int fewestTurns = -1;  // slides to a win
  int fewestTurnsAllCoins = -1;
  std::vector<Turn> route, routeAllCoins;
  int reachableCoins = 0;                   // most coins any route can hold
  std::vector<GridPos> unreachableCoins;    // no route takes them
  std::vector<GridPos> coinsNoWinTakes;     // taken only on routes that can no longer win
  std::vector<GridPos> deadEnds;            // resting cells from which some arrival can no longer win
  std::vector<GridPos> unmeantDeadEnds;     // of those, the ones the map does not mark as meant
  std::vector<GridPos> unmeantMissedCoins;  // coins no winning route takes, not marked as a bonus
  int deadlySlidesBesideRoute = 0;          // slides that kill, from each stop of the fewest-turn route
  size_t states = 0;
};

SolveReport Solve(const LevelLayout& layout, const SolveOptions& options = {});

// The route as replaygen takes it: "D S13 A W", each a key until the hero stops (or wins), or
// until it reaches the column or row written after it.
std::string RouteText(const std::vector<Turn>& route);
// A readable report, one fact a line.
std::string FormatReport(const LevelLayout& layout, const SolveReport& report, const SolveOptions& options);

}  // namespace elf::solver
