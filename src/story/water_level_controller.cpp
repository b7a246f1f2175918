/*
 * Runs the level's script on a state machine and keeps the reflections in step with the water.
 * onCreate queues the opening, from stopping the hero to giving control back; onStart starts it
 * and onFrame advances it. Later talks, the two ghost dialogues and the death hint, go through
 * PlayDialogue, which replaces the queue. Separately, GiveReflections fills reflections_, and
 * onLateFrame shows or hides each one by the tile beneath it.
 */
#include "story/water_level_controller.h"

#include "level/check_point.h"
#include "level/level.h"
#include "level/main_level.h"
#include "level/utils.h"
#include "platform/render/tile_map_renderer.h"
#include "player/player_controller.h"
#include "story/dialogue_host.h"
#include "story/dialogue_state.h"
#include "story/water_ghost_collider.h"
#include "story/water_level_controller_stops.h"

namespace elf {

ELF_REGISTER(WaterLevelController)

void WaterLevelController::describe(TypeBuilder<WaterLevelController>& t) {
  t.inherits<LevelController>();
  t.field("ReflectiveObjects", &WaterLevelController::ReflectiveObjects)
      .field("ReflectionLayer", &WaterLevelController::ReflectionLayer)
      .field("WaterLayer", &WaterLevelController::WaterLayer)
      .field("Areas", &WaterLevelController::Areas)
      .field("AreaGlideSeconds", &WaterLevelController::AreaGlideSeconds)
      .field("DialogueOnStart", &WaterLevelController::DialogueOnStart)
      .field("Dialogue1", &WaterLevelController::Dialogue1)
      .field("DialogueOnGhost1", &WaterLevelController::DialogueOnGhost1)
      .field("DialogueOnGhost2", &WaterLevelController::DialogueOnGhost2)
      .field("state", &WaterLevelController::state);
  t.operation("OnGhost1", &WaterLevelController::OnGhost1)
      .operation("OnGhost2", &WaterLevelController::OnGhost2)
      .operation("OnfinishLevel", &WaterLevelController::OnfinishLevel)
      .operation("NextArea", &WaterLevelController::NextArea);
}

void WaterLevelController::onCreate() {
  LevelController::onCreate();
  GiveReflections();
  ActivateFirstStopAndCheckPoint();
  stateMachine.Clear();
  // The hero is looked up when the step runs, not while the queue is being built, so it need not
  // exist yet in onCreate.
  stateMachine.Add([] {
    if (LevelPlayer* hero = Level::Player().get()) hero->Stop();
  });
  stateMachine.Add(std::make_unique<ActionState>(0.5f));
  stateMachine.Add(std::make_unique<DialogueState>(nullptr, DialogueOnStart, true));
  stateMachine.Add([] {
    if (PlayerController* hero = PlayerController::Active()) hero->GiveControl();
  });
}

// Mirrored below each object: half a turn about z with x mirrored back leaves it upside down.
void WaterLevelController::GiveReflections() {
  for (const Handle<SceneObject>& handle : ReflectiveObjects) {
    SceneObject* o = handle.get();
    // Empty entries in the authored list are passed over.
    if (!o) continue;
    auto& water = o->addComponent<WaterReflectableScript>();
    water.localPosition = {0, -1, 0};
    water.localScale = {-1, 1, 1};
    water.spriteLayer = ReflectionLayer;
    reflections_.emplace_back(&water);
    auto& follow = o->addComponent<SpriteReflective>();
    follow.water = Handle<WaterReflectableScript>(&water);
    follow.render = Handle<SpriteRenderer>(o->getComponent<SpriteRenderer>());
    if (Transform* shadow = o->transform().find("shadow")) shadow->object().setActive(false);
  }
}

// Switches every stop and checkpoint off, then turns on the first of each whose name ends with the
// number 1. "Stop01" matches because its digits read as 1, while "Stop21" reads as 21 and does
// not. If no name matches, none of that kind stays active.
void WaterLevelController::ActivateFirstStopAndCheckPoint() {
  std::vector<WaterGhostCollider*> stops = engine().findComponents<WaterGhostCollider>(true);
  for (WaterGhostCollider* s : stops) s->object().setActive(false);
  for (WaterGhostCollider* s : stops) {
    if (NameEndsWithNumber(s->object().name(), 1)) {
      s->object().setActive(true);
      break;
    }
  }
  std::vector<CheckPoint*> points = engine().findComponents<CheckPoint>(true);
  for (CheckPoint* c : points) c->object().setActive(false);
  for (CheckPoint* c : points) {
    if (NameEndsWithNumber(c->object().name(), 1)) {
      c->object().setActive(true);
      break;
    }
  }
}

void WaterLevelController::onStart() {
  LevelController::onStart();
  // The first area is framed at once, without a glide.
  FrameArea(false);
  if (auto* host = dynamic_cast<DialogueHost*>(Level::PlayerUI().get())) host->ResetUI();
  // After the base controller's, so the death it counts is already in NumberOfDeaths here.
  Level::OnPlayerDeath().add(Callback::of(this, &WaterLevelController::OnWaterPlayerDeath));
  stateMachine.Start();
}

void WaterLevelController::onFrame() { stateMachine.Update(); }

// After the reflections took this frame's picture, so a hero stepping off the shore loses its
// reflection in the same frame.
void WaterLevelController::onLateFrame() {
  if (WaterLayer.empty()) return;
  // The grid is searched for each frame until it is found, then kept. Until then the reflections
  // are left as they are.
  if (!water_) {
    if (SceneObject* layer = engine().find(WaterLayer))
      if (auto* tiles = layer->getComponent<TileMapRenderer>()) water_ = tiles->grid;
    if (!water_) return;
  }
  for (const Handle<WaterReflectableScript>& water : reflections_) {
    SpriteRenderer* r = water ? water->reflection() : nullptr;
    if (!r) continue;
    // The tile under the reflection decides, not the one under the object: something standing on
    // the shore can still be mirrored in the water below it.
    bool shown = OverWater(r->transform().position());
    if (r->enabled() != shown) r->setEnabled(shown);
  }
}

// Needs water_ to be set; onLateFrame returns early while it is not. A missing cell or a negative
// tile id counts as dry.
bool WaterLevelController::OverWater(Vec3 point) const {
  int x = 0, y = 0;
  water_->cellOf(point.xy(), x, y);
  const TileCell* cell = water_->at(x, y);
  return cell && cell->tileId >= 0;
}

void WaterLevelController::OnWaterPlayerDeath() {
  // With DeathsBeforeHint at 2, the first and second deaths return here and the third goes on.
  if (Dialogue1.empty() || NumberOfDeaths <= DeathsBeforeHint) return;
  // If a script is running at the third death, the hint waits for a later one, since the count
  // still passes then. Once played, the changed state blocks it, as does either ghost talk.
  if (stateMachine.Running || state != Introduction) return;
  PlayDialogue(HintPlayed, Dialogue1);
}

void WaterLevelController::OnGhost1() { PlayDialogue(FirstGhostTalk, DialogueOnGhost1); }
void WaterLevelController::OnGhost2() { PlayDialogue(SecondGhostTalk, DialogueOnGhost2); }

void WaterLevelController::PlayDialogue(int stage, const std::vector<Dialogue>& lines) {
  state = stage;
  stateMachine.Clear();
  // The state gets its own copy of the lines, so the authored list stays whole while the index
  // moves through them.
  stateMachine.Add(std::make_unique<DialogueState>(nullptr, lines, true));
  stateMachine.Start();
}

void WaterLevelController::NextArea() {
  // With three areas area_ goes 0, 1, 2, and further calls change nothing because 2 + 1 reaches
  // the size. An empty list returns here too.
  if (area_ + 1 >= int(Areas.size())) return;
  ++area_;
  FrameArea(true);
}

void WaterLevelController::FrameArea(bool smooth) {
  // area_ starts at 0 and only grows, so the upper bound is enough. Without an area to show, the
  // current framing stays.
  if (area_ >= int(Areas.size()) || !Areas[area_]) return;
  if (MainLevel* framing = MainLevel::Instance())
    framing->SetLevelSize(&Areas[area_]->transform(), smooth, AreaGlideSeconds);
}

void WaterLevelController::OnfinishLevel() { startRoutine(Utils::OnFinishLevelRoutine()); }

}  // namespace elf
