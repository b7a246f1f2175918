/*
 * Runs the chasm encounter as a chain of step lists on one state machine. Each stage builder fills
 * a vector of states and hands it to Begin, which records the stage number and restarts the
 * machine with that list. onFrame drives the machine, and its OnFinish event leads to
 * OnFinishStates, which reads stage_ to pick the next builder. onCreate must therefore add the
 * listener before onStart builds the first stage. The steps call back into the witch for shots,
 * spikes, coins and the bridge, and SpikeTraps, filled in onStart, is shared by the stages that
 * raise and lower the traps.
 */
#include "witch/witch_bridge_boss.h"

#include "hazards/coin.h"
#include "hazards/coin_spawner.h"
#include "hazards/flag.h"
#include "hazards/spikes.h"
#include "level/level.h"
#include "player/player_controller.h"
#include "projectiles/portal.h"
#include "projectiles/projectile.h"
#include "projectiles/projectille_group.h"
#include "story/dialogue_state.h"
#include "ui/player_ui_controller.h"
#include "witch/witch_action_shoot.h"
#include "witch/witch_action_shoot_on_position.h"
#include "witch/witch_cast_spell.h"
#include "witch/witch_go_back_pos.h"
#include "witch/witch_spike_traps.h"

namespace elf {

void WitchBridgeBoss::describe(TypeBuilder<WitchBridgeBoss>& t) {
  t.field("HorizontalTopPositions", &WitchBridgeBoss::HorizontalTopPositions)
      .field("HorizontalBottomPositions", &WitchBridgeBoss::HorizontalBottomPositions)
      .field("VerticalPositions", &WitchBridgeBoss::VerticalPositions)
      .field("BackPositions", &WitchBridgeBoss::BackPositions)
      .field("animator", &WitchBridgeBoss::animator)
      .field("ShootDirection", &WitchBridgeBoss::ShootDirection)
      .field("StartDialogue", &WitchBridgeBoss::StartDialogue)
      .field("EndDialogue", &WitchBridgeBoss::EndDialogue)
      .field("GoAwayPositions", &WitchBridgeBoss::GoAwayPositions)
      .field("AirCollider", &WitchBridgeBoss::AirCollider)
      .field("FireSpell", &WitchBridgeBoss::FireSpell)
      .field("DoubleFireSpell", &WitchBridgeBoss::DoubleFireSpell)
      .field("Bridge", &WitchBridgeBoss::Bridge)
      .field("coinSpawner", &WitchBridgeBoss::coinSpawner)
      .field("PortalBridge", &WitchBridgeBoss::PortalBridge)
      .field("DustBridge", &WitchBridgeBoss::DustBridge)
      // The script reads entry [1] of these and draws two different points from the row.
      .atLeast("HorizontalTopPositions", 2)
      .atLeast("VerticalPositions", 2)
      .atLeast("BackPositions", 2)
      .atLeast("GoAwayPositions", 2)
      .contentRule([](const WitchBridgeBoss& w, LoadContext& ctx) {
        // An empty Bridge or PortalBridge handle also passes here, so this rule speaks only about
        // a pair that is present but apart.
        if (w.BridgeGrowsFromPortal()) return;
        ctx.setField("Bridge");
        ctx.error("the bridge scales about its origin, which must sit at PortalBridge (within " +
                  fmt::format("{}", kPivotTolerance) + " units) for it to grow out of the portal");
      });
}

bool WitchBridgeBoss::BridgeGrowsFromPortal() const {
  const SceneObject* b = Bridge.get();
  const Portal* p = PortalBridge.get();
  if (!b || !p) return true;
  // Depth is ignored and the limit itself still passes: an origin 0.3 right and 0.3 up of the
  // portal is about 0.42 away and accepted, one 0.6 to the side is not.
  return distance(b->transform().position().xy(), p->transform().position().xy()) <= kPivotTolerance;
}

void WitchBridgeBoss::onCreate() {
  // Takes the facing from the placed scale. Were it left at false for a witch placed mirrored,
  // UpdateScale(false) would return early and she would stay mirrored.
  isInverted_ = transform().localScale().x < 0;
  stateMachine_.AddEventListener("OnFinish", Callback::of(this, &WitchBridgeBoss::OnFinishStates));
}

// Everything the script switches on later starts hidden. The scene is whole by now, so every
// trap of it is found.
void WitchBridgeBoss::onStart() {
  // The traps are collected before they are switched off, because the search finds active ones and
  // later stages reach them only through this list.
  for (Spikes* s : engine().findComponents<Spikes>()) {
    SpikeTraps.emplace_back(s);
    s->object().setActive(false);
  }
  if (SceneObject* b = Bridge.get()) b->setActive(false);
  if (Portal* p = PortalBridge.get()) p->object().setActive(false);
  for (auto& d : DustBridge)
    if (SceneObject* o = d.get()) o->setActive(false);
  if (!BridgeGrowsFromPortal())
    log::warning("WITCH: '{}': the Bridge's origin is not at PortalBridge, so it grows from elsewhere", name());
  // The spawner wakes by itself with the level; here its coins belong to one stage only.
  if (CoinSpawner* c = coinSpawner.get()) c->Stop();
  // Comes last because building is not passive: each retreat in the list reads her position and
  // the points at once to choose its first target.
  BuildStage0();
}

void WitchBridgeBoss::onFrame() { stateMachine_.Update(); }

void WitchBridgeBoss::OnFinishStates() {
  log::info("End STates {}", stage_);
  // stage_ still names the stage that has just ended; the builder called here overwrites it
  // through Begin. After stage 0, for example, BuildStage1 runs and leaves stage_ at 1.
  switch (stage_) {
    case 0:
      BuildStage1();
      break;
    case 1:
      BuildStage2();
      break;
    case 2:
      BuildEndStage();
      break;
    default:
      break;  // the encounter is over; the hero goes on across the bridge
  }
}

// The number is set before Start, so a list that finishes at once is already judged by its own
// stage. Clear comes before Add so that no step of the old list is left among the new ones.
void WitchBridgeBoss::Begin(int stage, std::vector<std::unique_ptr<IState>> states) {
  stage_ = stage;
  stateMachine_.Clear();
  stateMachine_.Add(std::move(states));
  stateMachine_.Start();
}

// ---- Building blocks of the stage lists.

std::unique_ptr<IState> WitchBridgeBoss::Retreat() { return std::make_unique<WitchGoBackPos>(*this, BackPositions); }

// A retreat to one entry of a list; an entry the list lacks is no retreat at all.
std::unique_ptr<IState> WitchBridgeBoss::RetreatTo(const std::vector<Handle<SceneObject>>& list, size_t index) {
  std::vector<Handle<SceneObject>> one;
  if (index < list.size()) one.push_back(list[index]);
  return std::make_unique<WitchGoBackPos>(*this, std::move(one));
}

// With NONE as direction, Shoot first turns her unmirrored and ShotTurn then works from her
// facing, which suits shots made sideways.
std::unique_ptr<IState> WitchBridgeBoss::ShootOnPosition(std::vector<Handle<SceneObject>> spells, int shoots) {
  return std::make_unique<WitchActionShootOnPosition>(*this, std::move(spells), shoots, VerticalPositions, 2.0f,
                                                      DirectionsEnum::NONE, false, engine().random());
}

std::unique_ptr<IState> WitchBridgeBoss::ShootPatrolling(std::vector<Handle<SceneObject>> spells, int shoots,
                                                         float startDelay, float shootDelay,
                                                         const std::vector<Handle<SceneObject>>& positions, float speed,
                                                         DirectionsEnum direction, bool random) {
  return std::make_unique<WitchActionShoot>(*this, std::move(spells), shoots, startDelay, shootDelay, positions, speed,
                                            direction, random, engine().random());
}

std::unique_ptr<IState> WitchBridgeBoss::Call(std::function<void()> cb) {
  return std::make_unique<ActionState>(std::move(cb), 0.0f);
}

std::unique_ptr<IState> WitchBridgeBoss::Wait(float seconds) { return std::make_unique<ActionState>(seconds); }

// ---- The four stages.

void WitchBridgeBoss::BuildStage0() {
  // The spell lists hold scene objects while FireSpell is a handle to a component, hence the
  // conversion. An unset FireSpell gives an empty entry, which Shoot answers with a warning and no
  // shot.
  std::vector<Handle<SceneObject>> fire{FireSpell ? Handle<SceneObject>(&FireSpell->object()) : Handle<SceneObject>()};
  std::vector<std::unique_ptr<IState>> s;
  // Holds the hero through the pause and the dialogue; the step after the dialogue gives control
  // back.
  s.push_back(Call([] {
    if (PlayerController* p = PlayerController::Active()) p->Stop();
  }));
  s.push_back(Wait(2));
  s.push_back(std::make_unique<DialogueState>(nullptr, StartDialogue, false));
  s.push_back(Call([] {
    if (PlayerUIController* ui = PlayerUIController::Active()) ui->ResetUI();
    if (PlayerController* p = PlayerController::Active()) p->GiveControl();
  }));
  // With two back points, a witch who stood nearest to entry 1 at build time flies to 1 and then
  // 0, while one nearest to 0 goes straight there. Either way the retreat ends at entry 0.
  s.push_back(Retreat());
  s.push_back(ShootOnPosition(fire, 10));
  s.push_back(Retreat());
  s.push_back(Wait(2));
  s.push_back(ShootOnPosition(fire, 10));
  // Passes a list of one, so she flies to entry 1 and the retreat ends there: inside the state
  // that point has index 0, and no lower index is left.
  s.push_back(RetreatTo(BackPositions, 1));
  s.push_back(ShootPatrolling(fire, 10, 1, 1, HorizontalTopPositions, 8, DirectionsEnum::BOTTOM, false));
  s.push_back(RetreatTo(BackPositions, 1));
  s.push_back(Retreat());
  s.push_back(Wait(1));
  Begin(0, std::move(s));
}

void WitchBridgeBoss::BuildStage1() {
  Handle<SceneObject> fire(FireSpell ? &FireSpell->object() : nullptr);
  std::vector<std::unique_ptr<IState>> s;
  s.push_back(Retreat());
  s.push_back(ShootOnPosition({fire, DoubleFireSpell}, 20));
  s.push_back(Retreat());
  // Starts the routine on the witch and leaves the two-second wait below to give the traps time
  // before she moves on.
  s.push_back(Call([this] { startRoutine(witch::GrowSpikeTraps(engine(), SpikeTraps, true)); }));
  s.push_back(Wait(2));
  s.push_back(RetreatTo(BackPositions, 1));
  // Harder than the same patrol in stage 0: 15 shots instead of 10, half the delay between them,
  // and the random flag set.
  s.push_back(ShootPatrolling({fire}, 15, 1, 0.5f, HorizontalTopPositions, 8, DirectionsEnum::BOTTOM, true));
  s.push_back(RetreatTo(BackPositions, 1));
  s.push_back(Retreat());
  // The spawner was stopped in onStart and resumes as the last step here, so coins belong to the
  // stage that follows, which stops it again at its end.
  s.push_back(Call([this] {
    if (CoinSpawner* c = coinSpawner.get()) c->Continue();
  }));
  Begin(1, std::move(s));
}

void WitchBridgeBoss::BuildStage2() {
  std::vector<std::unique_ptr<IState>> s;
  s.push_back(Retreat());
  // Brings her to entry 1 of the row she is about to patrol before the shooting starts.
  s.push_back(RetreatTo(VerticalPositions, 1));
  s.push_back(ShootPatrolling({DoubleFireSpell}, 15, 0.8f, 1, VerticalPositions, 2.5f, DirectionsEnum::NONE, false));
  s.push_back(Retreat());
  s.push_back(Wait(2));
  s.push_back(RetreatTo(BackPositions, 1));
  s.push_back(
      ShootPatrolling({DoubleFireSpell}, 33, 1, 0.35f, HorizontalTopPositions, 12, DirectionsEnum::BOTTOM, true));
  s.push_back(Call([this] {
    // The first trap answers for the whole list: with no traps, or with the first one switched
    // off, the routine is not started.
    Spikes* first = SpikeTraps.empty() ? nullptr : SpikeTraps.front().get();
    if (first && first->object().activeSelf()) startRoutine(witch::GrowSpikeTraps(engine(), SpikeTraps, false));
  }));
  s.push_back(Retreat());
  s.push_back(Call([this] { StopCoinsAndCapExit(); }));
  Begin(2, std::move(s));
}

void WitchBridgeBoss::BuildEndStage() {
  // Points are read now, while the list is built. A missing one falls back to where she stands at
  // this moment, so that flight has a valid target.
  auto at = [this](size_t i) {
    SceneObject* o = i < GoAwayPositions.size() ? GoAwayPositions[i].get() : nullptr;
    return o ? o->transform().position().xy() : transform().position().xy();
  };
  Handle<SceneObject> self(&object());
  std::vector<std::unique_ptr<IState>> s;
  s.push_back(Call([] {
    if (PlayerController* p = PlayerController::Active()) p->Stop();
  }));
  s.push_back(Retreat());
  s.push_back(std::make_unique<DialogueState>(nullptr, EndDialogue, false));
  s.push_back(Call([] {
    if (PlayerUIController* ui = PlayerUIController::Active()) ui->ResetUI();
  }));
  s.push_back(std::make_unique<GoToVector2>(self, at(0), 10.0f, Vec3{1, 1, 1}));
  s.push_back(std::make_unique<GoToVector2>(self, at(1), 10.0f, Vec3{-1, 1, 1}));
  s.push_back(std::make_unique<ActionState>(
      [this] {
        if (Portal* p = PortalBridge.get()) p->StartGrow();
      },
      1.0f));
  s.push_back(std::make_unique<ActionState>(
      [this] {
        // Showing the bridge and shrinking it to zero happen in one callback, so it is not left on
        // show at full size. GrowBridge adds to the scale it finds, so the zero also makes the
        // growth start from nothing.
        if (SceneObject* b = Bridge.get()) {
          b->setActive(true);
          b->transform().setLocalScale({0, 0, 0});
        }
        if (Portal* p = PortalBridge.get()) p->PlayPortalSound();
      },
      1.2f));
  // GrowBridge answers false while the bridge is still growing and true once it stands, and the
  // steps after this one rely on it standing.
  s.push_back(std::make_unique<ReturnActionState>([this] { return GrowBridge(); }));
  // The barrier goes and the hero is freed only after the growth step; any earlier and he could
  // walk out over the open chasm.
  s.push_back(Call([this] {
    if (SceneObject* a = AirCollider.get()) a->setActive(false);
    if (PlayerController* p = PlayerController::Active()) p->GiveControl();
  }));
  // kEndStage is 10, which has no case in OnFinishStates, so finishing this list starts nothing
  // more.
  Begin(kEndStage, std::move(s));
}

// ---- What the stages do.

// The bridge scales about its own origin, which sits at the portal, so it reaches out of the
// portal across the chasm rather than from wherever the map's origin is.
bool WitchBridgeBoss::GrowBridge() {
  SceneObject* b = Bridge.get();
  // Without a bridge the answer is true, so the script goes on to free the hero instead of waiting
  // for growth that cannot happen.
  if (!b) return true;
  // At 0.03 s a frame each call adds 0.06: the 16th reaches 0.96 and answers false, the 17th
  // reaches 1.02 and finishes, and the scale is then set back to exactly 1.
  float grow = kBridgeGrowth * engine().time().deltaTime();
  Vec3 s = b->transform().localScale() + Vec3{grow, grow, grow};
  b->transform().setLocalScale(s);
  // Looking at x is enough, since all three axes start at zero and gain the same amount.
  if (s.x <= 1) return false;
  for (auto& d : DustBridge)
    if (SceneObject* o = d.get()) o->setActive(true);
  b->transform().setLocalScale({1, 1, 1});
  if (Portal* p = PortalBridge.get()) p->StartShrink();
  return true;
}

// The coin stage is over: no coin comes after it, so the exit may ask no more than the coins
// counted so far and those still lying in the level.
void WitchBridgeBoss::StopCoinsAndCapExit() {
  // Stopped before the counting, so that no new coin appears once the total is taken.
  if (CoinSpawner* c = coinSpawner.get()) c->Stop();
  int within = Level::CurrentLevel() ? Level::CurrentLevel()->coins : 0;
  within += int(engine().findComponents<Coin>().size());
  for (Flag* f : engine().findComponents<Flag>(true)) {
    // With 12 coins counted and 5 still lying there, within is 17: an exit asking 20 is lowered to
    // 17, one asking 15 is left as it is.
    if (f->MaxCoins <= float(within)) continue;
    log::info("WITCH: the exit '{}' asked {} coins; {} can still be had", f->name(), f->MaxCoins, within);
    f->MaxCoins = float(within);
    f->OnLevelChange();
  }
}

// ---- Facing and shots.

void WitchBridgeBoss::UpdateScale(Vec3 position) { UpdateScale(position.x > transform().position().x); }

void WitchBridgeBoss::UpdateScale(bool inverted) {
  // Relies on isInverted_ matching the real scale, so code that mirrors her must go through here.
  // The scale is written whole, so a size other than 1 is not kept.
  if (inverted == isInverted_) return;
  isInverted_ = inverted;
  transform().setLocalScale({inverted ? -1.0f : 1.0f, 1, 1});
}

void WitchBridgeBoss::Shoot(const Handle<SceneObject>& tmpl) {
  SceneObject* source = tmpl.get();
  if (!source) {
    log::warning("WITCH: '{}' has no spell to cast", name());
    return;
  }
  // Must come before ShotTurn, which reads her transform for this direction; turning her
  // afterwards would leave the angle worked out from the old facing.
  if (ShootDirection == DirectionsEnum::NONE) UpdateScale(false);
  witch::CastSpell(engine(), object(), *source, ShotTurn());
}

// Down the screen, to the left, or back along her facing.
float WitchBridgeBoss::ShotTurn() {
  // Each direction other than BOTTOM and LEFT, NONE included, takes the last branch. CastSpell
  // applies the result as a turn about z.
  return ShootDirection == DirectionsEnum::BOTTOM ? -90.0f
         : ShootDirection == DirectionsEnum::LEFT ? 180.0f
                                                  : 180.0f + AimFromRight(transform());
}

ELF_REGISTER(WitchBridgeBoss)

}  // namespace elf
