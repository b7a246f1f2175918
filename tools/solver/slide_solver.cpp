/*
 * Searches breadth first through all a sliding hero can do and writes up the findings. Board turns
 * the layout into lookups by cell and plays one slide from a State. Solve tries the four
 * directions from each state, stores new ones as nodes and notes in `arrivals` who reached them.
 * Nodes are expanded in order of depth, so the first win found has the fewest turns. A second pass
 * runs back over `arrivals` to find which states can still win, and dead ends and missed coins
 * follow from that.
 */
#include "solver/slide_solver.h"

#include <algorithm>
#include <bit>
#include <deque>
#include <set>
#include <sstream>
#include <unordered_map>

namespace elf::solver {
namespace {

// The search tries directions in this order, which helps decide which of several equally short
// routes is reported.
constexpr Dir kDirs[4] = {Dir::Up, Dir::Down, Dir::Left, Dir::Right};

GridPos step(Dir d) {
  switch (d) {
    case Dir::Up:
      return {0, 1};
    case Dir::Down:
      return {0, -1};
    case Dir::Left:
      return {-1, 0};
    default:
      return {1, 0};
  }
}

// Relies on Dir's values running Up, Down, Left, Right from 0; another order would give wrong keys
// without any error.
char keyOf(Dir d) { return "WSAD"[int(d)]; }

// All that decides what can happen next, and so what makes two arrivals the same node. The same
// cell with other coins or keys is another state, which is why the number of states can far exceed
// the number of cells.
struct State {
  GridPos at;
  uint64_t coins = 0;  // one bit per coin of the layout
  uint32_t keys = 0;   // one bit per key
  int spawned = 0;     // coins taken from a spawner
  bool operator==(const State&) const = default;
};

struct StateHash {
  size_t operator()(const State& s) const {
    uint64_t h =
        uint64_t(uint32_t(s.at.x)) * 0x9E3779B97F4A7C15ull ^ uint64_t(uint32_t(s.at.y)) * 0xC2B2AE3D27D4EB4Full;
    h ^= s.coins * 0x165667B19E3779F9ull + (uint64_t(s.keys) << 32) + uint64_t(s.spawned);
    return size_t(h ^ (h >> 29));
  }
};

// How one slide ended. Solve follows `to` only for Rest and Win; after Thorns it is still the cell
// in front of them.
struct Slide {
  enum class End { Rest, Death, Win, Loop, NoMove } end = End::NoMove;
  State to;
};

// A cell passed on a straight run of a slide, where a mid-slide turn may be taken.
struct Passed {
  State at;
};

// Lookups by cell, made once per layout.
class Board {
 public:
  Board(const LevelLayout& layout, const SolveOptions& options) : layout_(layout), options_(options) {
    size_t n = size_t(layout.width) * layout.height;
    // -1 marks a cell without a coin, key or lock, because 0 is a valid index.
    coin_.assign(n, -1);
    key_.assign(n, -1);
    lock_.assign(n, -1);
    spike_.assign(n, 0);
    broken_.assign(n, 0);
    spot_.assign(n, 0);
    // A coin's index is its bit in State::coins, so only the first 64 can be tracked, and below
    // only the first 32 keys.
    for (size_t i = 0; i < layout.coins.size() && i < 64; ++i) set(coin_, layout.coins[i], int(i));
    for (size_t i = 0; i < layout.keys.size() && i < 32; ++i) set(key_, layout.keys[i], int(i));
    for (size_t i = 0; i < layout.locks.size(); ++i)
      for (GridPos p : layout.locks[i].cells) set(lock_, p, int(i));
    for (GridPos p : layout.spikes) set(spike_, p, char(1));
    for (GridPos p : layout.brokenFloors) set(broken_, p, char(1));
    for (GridPos p : layout.spawnerSpots) set(spot_, p, char(1));
  }

  // Plays one slide cell by cell on a copy of the state, picking things up on the way. When
  // `passed` is given, it receives the state at each cell crossed before a bounce, a portal or the
  // end.
  Slide slide(const State& from, Dir d, std::vector<Passed>* passed = nullptr) const {
    State s = from;
    GridPos dir = step(d);
    // Only bouncers and portals can send a slide round for ever; no slide is longer than this.
    int steps = 4 * layout_.width * layout_.height + 8;
    bool moved = false;
    for (;;) {
      if (--steps < 0) return {Slide::End::Loop, s};
      GridPos next{s.at.x + dir.x, s.at.y + dir.y};
      // Asked with the keys held now, so a key picked up earlier in this same slide already opens
      // a lock ahead.
      if (blocked(next, s.keys)) break;
      Cell cell = layout_.at(next);
      if (cell == Cell::Thorns) return {Slide::End::Death, s};
      if (cell == Cell::Bouncer) {
        // The hero does not enter the bouncer's cell. Heading right in column 5 with a bouncer in
        // column 6, it stays in 5 and tries column 4 next.
        dir = {-dir.x, -dir.y};
        // Counts as a move even if the way back is blocked at once; the slide then ends in Rest
        // where it began, which Solve skips.
        moved = true;
        passed = nullptr;  // turned round: the key's column or row no longer says where it is
        continue;
      }
      s.at = next;
      moved = true;
      // Tested before anything is picked up or won, so a coin or flag in a deadly cell does not
      // count.
      if (cell == Cell::Deadly || (!options_.spikesPass && get(spike_, s.at))) return {Slide::End::Death, s};
      take(s);
      // The flag is tested in passing, not only at rest. With too few coins the hero slides on
      // over it.
      if (wins(s)) return {Slide::End::Win, s};
      if (auto passage = layout_.passages.find(s.at); passage != layout_.passages.end()) {
        s.at = passage->second;  // the hero arrives standing, facing the way it came
        take(s);
        if (wins(s)) return {Slide::End::Win, s};
        return {Slide::End::Rest, s};
      }
      if (auto portal = layout_.portals.find(s.at); portal != layout_.portals.end()) {
        // The heading is kept and the next step leaves the partner's cell. That cell is not looked
        // up as an entry now, so a pair linked both ways does not send the hero straight back.
        s.at = portal->second;  // out of the partner, which lets the hero go
        take(s);
        if (wins(s)) return {Slide::End::Win, s};
        passed = nullptr;
      }
      // Cells noted here stay in the list even if the slide goes on to a death, since a turn taken
      // there would avoid it.
      if (passed) passed->push_back({s});
    }
    // After a bounce or a portal `passed` is null and nothing is removed, as the slide went on
    // beyond the last cell noted.
    if (passed && !passed->empty()) passed->pop_back();  // the last is where it rests
    if (!moved) return {Slide::End::NoMove, s};
    // Broken floor is harmless to cross; it kills only where a slide stops.
    if (get(broken_, s.at)) return {Slide::End::Death, s};
    return {Slide::End::Rest, s};
  }

  int coinsHeld(const State& s) const { return std::popcount(s.coins) + s.spawned; }
  bool allCoins(const State& s) const {
    size_t n = std::min<size_t>(layout_.coins.size(), 64);
    // Shifting a 64-bit value by 64 is undefined, hence the separate case. Three coins give the
    // mask 0b111.
    uint64_t all = n == 64 ? ~0ull : (1ull << n) - 1;
    return s.coins == all && s.spawned >= layout_.spawnerCoins;
  }

 private:
  template <class T>
  void set(std::vector<T>& v, GridPos p, T value) {
    if (layout_.inside(p)) v[size_t(p.y) * layout_.width + p.x] = value;
  }
  template <class T>
  T get(const std::vector<T>& v, GridPos p) const {
    return layout_.inside(p) ? T(v[size_t(p.y) * layout_.width + p.x]) : T{};
  }
  bool blocked(GridPos p, uint32_t keys) const {
    // The bounds test must come first: off the map get() returns 0, which would read as lock 0.
    if (!layout_.inside(p) || layout_.at(p) == Cell::Wall) return true;
    int lock = get(lock_, p);
    if (lock < 0) return false;
    int key = layout_.locks[size_t(lock)].key;
    // A lock without a key stays shut, and the test for a negative index also keeps it out of the
    // shift.
    return key < 0 || !(keys & (1u << key));
  }
  void take(State& s) const {
    if (int c = get(coin_, s.at); c >= 0) s.coins |= 1ull << c;
    if (int k = get(key_, s.at); k >= 0) s.keys |= 1u << k;
    // Spots are not used up: with 3 spawner coins and one spot, the first three passes take a coin
    // each and later ones nothing. Coins and keys are set as bits, so crossing their cell again
    // changes nothing.
    if (get(spot_, s.at) && s.spawned < layout_.spawnerCoins) ++s.spawned;
  }
  bool wins(const State& s) const {
    return layout_.hasFlag && s.at == layout_.flag && coinsHeld(s) >= layout_.coinsNeeded;
  }

  const LevelLayout& layout_;
  const SolveOptions& options_;
  std::vector<int> coin_, key_, lock_;
  std::vector<char> spike_, broken_, spot_;
};

// `via` is the turn that led here from `parent`. Parents are indices because the vector moves its
// nodes as it grows; -1 marks the start.
struct Node {
  State state;
  int parent = -1;
  Turn via;
  int depth = 0;
};

std::vector<Turn> routeTo(const std::vector<Node>& nodes, int index, Dir last) {
  // The winning slide has no node of its own, so its turn is passed in and goes first. If W leads
  // to a stop and D wins from there, the list is D, W before the reversal and W, D after it.
  std::vector<Turn> route{{last, -1}};
  for (int i = index; nodes[size_t(i)].parent >= 0; i = nodes[size_t(i)].parent) route.push_back(nodes[size_t(i)].via);
  std::reverse(route.begin(), route.end());
  return route;
}

// Where a mid-slide turn is taken, as replaygen counts it along the key's axis.
int untilOf(const LevelLayout& layout, Dir d, GridPos p) {
  // Columns count from the play area's left edge and rows from its top. With border 7 and height
  // 24, x = 12 gives 5 and y = 14 gives 2.
  if (d == Dir::Left || d == Dir::Right) return p.x - layout.border;
  return layout.height - 1 - layout.border - p.y;
}

bool contains(const std::vector<GridPos>& list, GridPos p) {
  return std::find(list.begin(), list.end(), p) != list.end();
}

}  // namespace

SolveReport Solve(const LevelLayout& layout, const SolveOptions& options) {
  SolveReport report;
  if (!layout.hasStart || layout.cells.empty()) return report;
  Board board(layout, options);
  // `nodes`, `arrivals` and `canWin` grow together, one entry per state at the same position, and
  // `index` maps a state to that position. Whoever adds a state must extend them all.
  std::vector<Node> nodes;
  std::unordered_map<State, int, StateHash> index;
  std::vector<std::vector<int>> arrivals;  // reverse edges: who slides into each state
  std::vector<char> canWin;
  uint64_t reached = 0, reachedByWinners = 0;
  int winnerAt = -1, allCoinsAt = -1;
  Dir winnerDir = Dir::Up, allCoinsDir = Dir::Up;

  State start{layout.start, 0, 0, 0};
  nodes.push_back({start, -1, {}, 0});
  index[start] = 0;
  arrivals.emplace_back();
  canWin.push_back(false);
  std::deque<int> queue{0};
  while (!queue.empty() && !(options.firstWinOnly && winnerAt >= 0)) {
    int at = queue.front();
    queue.pop_front();
    // A copy, because the push_back calls below may move the nodes while this state is still in
    // use.
    State from = nodes[size_t(at)].state;
    reached |= from.coins;
    for (Dir d : kDirs) {
      std::vector<Passed> passed;
      Slide s = board.slide(from, d, options.midSlideTurns ? &passed : nullptr);
      for (const Passed& p : passed) {
        // The size of `nodes` is the position a new state is about to get. At the limit the fresh
        // entry is erased again, or `index` would point at a node that does not exist.
        auto [it, fresh] = index.try_emplace(p.at, int(nodes.size()));
        if (!fresh || nodes.size() >= options.maxStates) {
          if (fresh) index.erase(it), report.complete = false;
          else arrivals[size_t(it->second)].push_back(at);
          continue;
        }
        nodes.push_back({p.at, at, {d, untilOf(layout, d, p.at.at)}, nodes[size_t(at)].depth + 1});
        arrivals.push_back({at});
        canWin.push_back(false);
        queue.push_back(it->second);
      }
      if (s.end == Slide::End::Win) {
        reached |= s.to.coins;
        reachedByWinners |= s.to.coins;
        // A win is not stored as a node; the state it was launched from is marked, and the
        // backward pass starts from such states.
        canWin[size_t(at)] = true;
        if (winnerAt < 0) winnerAt = at, winnerDir = d;
        // Kept apart from the first win, since taking every coin may need a longer route. Depth
        // order makes this one the shortest of its kind as well.
        if (allCoinsAt < 0 && board.allCoins(s.to)) allCoinsAt = at, allCoinsDir = d;
        report.reachableCoins = std::max(report.reachableCoins, board.coinsHeld(s.to));
        continue;
      }
      // Deaths, endless loops and blocked moves lead nowhere, and a bounce back to an unchanged
      // state would only add an edge to itself.
      if (s.end != Slide::End::Rest || s.to == from) continue;
      auto [it, fresh] = index.try_emplace(s.to, int(nodes.size()));
      if (fresh) {
        if (nodes.size() >= options.maxStates) {
          report.complete = false;
          index.erase(it);
          continue;
        }
        nodes.push_back({s.to, at, {d, -1}, nodes[size_t(at)].depth + 1});
        arrivals.emplace_back();
        canWin.push_back(false);
        queue.push_back(it->second);
      }
      // Recorded for known states too: the backward pass needs every way into a state, not just
      // the first one found.
      arrivals[size_t(it->second)].push_back(at);
    }
    report.reachableCoins = std::max(report.reachableCoins, board.coinsHeld(from));
  }
  report.states = nodes.size();
  // States left in the queue were never expanded, so nothing can be concluded about them.
  if (options.firstWinOnly && !queue.empty()) report.complete = false;

  // Back from every state with a winning slide: all that can still win.
  std::deque<int> back;
  for (size_t i = 0; i < nodes.size(); ++i)
    if (canWin[i]) back.push_back(int(i));
  while (!back.empty()) {
    int i = back.front();
    back.pop_front();
    reachedByWinners |= nodes[size_t(i)].state.coins;
    for (int from : arrivals[size_t(i)]) {
      // Marking before queueing lets each state enter `back` only once, so cycles among states
      // end.
      if (!canWin[size_t(from)]) {
        canWin[size_t(from)] = true;
        back.push_back(from);
      }
    }
  }

  report.winnable = winnerAt >= 0;
  if (winnerAt >= 0) {
    report.route = routeTo(nodes, winnerAt, winnerDir);
    report.fewestTurns = int(report.route.size());
  }
  if (allCoinsAt >= 0) {
    report.routeAllCoins = routeTo(nodes, allCoinsAt, allCoinsDir);
    report.fewestTurnsAllCoins = int(report.routeAllCoins.size());
  }
  for (size_t c = 0; c < layout.coins.size() && c < 64; ++c) {
    if (!(reached & (1ull << c))) report.unreachableCoins.push_back(layout.coins[c]);
    else if (!(reachedByWinners & (1ull << c))) report.coinsNoWinTakes.push_back(layout.coins[c]);
    // Covers both groups above, coins never reached and coins no winning route holds, less those
    // marked as a bonus.
    if (!(reachedByWinners & (1ull << c)) && !contains(layout.bonusCoins, layout.coins[c]))
      report.unmeantMissedCoins.push_back(layout.coins[c]);
  }
  // Several states can share a cell with different coins or keys. One that cannot win is enough to
  // list the cell, and the set keeps it once.
  std::set<GridPos> dead;
  for (size_t i = 0; i < nodes.size(); ++i)
    if (!canWin[i]) dead.insert(nodes[i].state.at);
  report.deadEnds.assign(dead.begin(), dead.end());
  for (GridPos p : report.deadEnds)
    if (!contains(layout.meantDeadEnds, p)) report.unmeantDeadEnds.push_back(p);

  // Along the fewest-turn route: how many of the other slides at each stop would kill.
  if (winnerAt >= 0) {
    std::vector<int> stops;
    // Follows parents from the state before the winning slide back to the start, so the start's
    // own slides are tested as well.
    for (int i = winnerAt; i >= 0; i = nodes[size_t(i)].parent) stops.push_back(i);
    for (int i : stops) {
      for (Dir d : kDirs) {
        if (board.slide(nodes[size_t(i)].state, d).end == Slide::End::Death) ++report.deadlySlidesBesideRoute;
      }
    }
  }
  return report;
}

std::string RouteText(const std::vector<Turn>& route) {
  std::string out;
  for (const Turn& t : route) {
    if (!out.empty()) out += ' ';
    out += keyOf(t.key);
    // A turn taken at rest is the bare key, a mid-slide one carries its count: Right at rest and
    // then Up until 4 reads "D W4".
    if (t.until >= 0) out += std::to_string(t.until);
  }
  return out;
}

namespace {
std::string cells(const LevelLayout& layout, const std::vector<GridPos>& list) {
  if (list.empty()) return "none";
  std::string out;
  for (GridPos p : list) out += (out.empty() ? "" : " ") + layout.picture(p);
  return out;
}
}  // namespace

std::string FormatReport(const LevelLayout& layout, const SolveReport& r, const SolveOptions& options) {
  std::ostringstream out;
  // The border lies on both sides, so a map 30 cells wide with border 7 has 16 play columns.
  out << layout.scene << " (" << layout.width - 2 * layout.border << " x " << layout.height - 2 * layout.border
      << " play cells; turns " << (options.midSlideTurns ? "also mid-slide" : "only at rest") << "; spikes "
      << (options.spikesPass ? "passable" : "deadly") << ")\n";
  out << "  flag: " << (layout.hasFlag ? layout.picture(layout.flag) : "none") << ", needs " << layout.coinsNeeded
      << " coins; " << (r.winnable ? "reachable" : "NOT reachable") << " with them\n";
  int offered = int(layout.coins.size()) + layout.spawnerCoins;
  out << "  coins: " << offered << " on offer";
  if (layout.spawnerCoins) out << " (" << layout.spawnerCoins << " from a spawner, each pass over a spot counted)";
  out << ", at most " << r.reachableCoins << " on one route\n";
  out << "  fewest turns to a win: " << (r.winnable ? std::to_string(r.fewestTurns) : "-") << "  " << RouteText(r.route)
      << "\n";
  out << "  fewest turns to a win with every coin: "
      << (r.fewestTurnsAllCoins >= 0 ? std::to_string(r.fewestTurnsAllCoins)
          : r.complete               ? "-"
                                     : "not checked")
      << "  " << RouteText(r.routeAllCoins) << "\n";
  // After an early stop, states not yet expanded would look like dead ends, so these lists are
  // held back.
  if (!r.complete) {
    out << "  coins and dead ends: not checked (the search stopped at the first win or its limit)\n";
  } else {
    out << "  coins no route takes: " << cells(layout, r.unreachableCoins) << "\n";
    out << "  coins only routes that can no longer win take: " << cells(layout, r.coinsNoWinTakes) << "\n";
    out << "  dead-end cells (some arrival there can no longer win): " << r.deadEnds.size() << "  "
        << cells(layout, r.deadEnds) << "\n";
  }
  out << "  deadly slides from the stops of the fewest-turn route: " << r.deadlySlidesBesideRoute << "\n";
  out << "  states searched: " << r.states << (r.complete ? "" : " (stopped early)") << "\n";
  if (!layout.notModelled.empty()) {
    out << "  not played here (the replays keep them):";
    for (auto& [kind, n] : layout.notModelled) out << " " << n << " " << kind;
    out << "\n";
  }
  return out.str();
}

}  // namespace elf::solver
