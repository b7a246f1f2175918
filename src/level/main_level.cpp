/*
 * Keeps an orthographic camera framed on a level. Creation finds the camera and the area sprite;
 * after that each frame either closes in on a stored hero position, steps a glide, or refits the
 * zoom when the screen ratio changes. A death starts the shake routine, and the finish sets
 * FocusPlayer. A cached ratio of -1 is the shared mark that the size must be worked out again.
 */
#include "level/main_level.h"

#include <algorithm>

#include "level/level.h"
#include "level/level_controller.h"
#include "level/player_ui_copy.h"
#include "platform/audio/audio.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"

namespace elf {
namespace {
constexpr float kCameraZ = -10;
}  // namespace

void MainLevel::describe(TypeBuilder<MainLevel>& t) {
  t.field("levelSize", &MainLevel::levelSize)
      .field("PlayerUI", &MainLevel::PlayerUI)
      .field("FocusPlayer", &MainLevel::FocusPlayer)
      .field("IsLevel", &MainLevel::IsLevel);
}

MainLevel* MainLevel::Instance() { return GameSession::current().singletons.framing.get(); }

void MainLevel::onCreate() {
  if (AudioSource* audio = Level::Audio()) audio->object().setActive(true);
  CreateInterface();
  GameSession::current().singletons.framing = Seam<MainLevel>(this);
  if (IsLevel && !engine().findComponent<LevelController>()) LevelController::CreateLevel();
  Camera* camera = Camera::main(engine());
  if (!camera) camera = getComponent<Camera>();
  if (!camera) log::warning("LEVEL: '{}' finds no camera to frame the level with", name());
  cameraOutput_ = Handle<Camera>(camera);
  if (SceneObject* area = engine().find("LevelSize")) {
    // A "LevelSize" object without a sprite still centres the camera, while an authored levelSize
    // goes on giving the size.
    if (auto* r = area->getComponent<SpriteRenderer>()) levelSize = Handle<SpriteRenderer>(r);
    Vec3 p = area->transform().position();
    cameraTransform().setPosition({p.x, p.y, kCameraZ});
  }
  // The sprite only marks the area, so it is hidden; TargetSize goes on reading its bounds.
  if (SpriteRenderer* r = levelSize.get()) r->setEnabled(false);
  else log::warning("LEVEL: '{}' has no level area: no 'LevelSize' sprite and no levelSize", name());
  cachedScreenRatio_ = -1;
}

// The interface is built alongside the levels; a scene without it still plays.
void MainLevel::CreateInterface() {
  SceneObject* tmpl = PlayerUI.get();
  if (!tmpl) {
    if (!IsLevel) return;  // a story scene brings its own interface, if it needs one
    log::warning("LEVEL: '{}' has no PlayerUI template; the level runs without its interface", name());
    return;
  }
  CopyPlayerUI(engine(), *tmpl);
}

void MainLevel::onStart() {
  Level::OnLevelFinish().add(Callback::of(this, &MainLevel::OnLevelFinish));
  Level::OnPlayerDeath().add(Callback::of(this, &MainLevel::OnPlayerDeath));
}

void MainLevel::onFrame() {
  // Follow sets position and zoom itself, so no fit or glide step runs while FocusPlayer is set.
  if (FocusPlayer) Follow();
  else ScreenSize();
}

Transform& MainLevel::cameraTransform() const {
  Camera* c = cameraOutput_.get();
  return c ? c->transform() : transform();
}

float MainLevel::ScreenRatio() const {
  Camera* c = cameraOutput_.get();
  Vec2 s = c ? c->screenSize() : Vec2{16, 9};
  return s.y > 0 ? s.x / s.y : 1.0f;
}

// The whole area fits: its height fills a screen wider than the area, its width a narrower one.
float MainLevel::TargetSize() const {
  SpriteRenderer* r = levelSize.get();
  Camera* c = cameraOutput_.get();
  if (!r) return c ? c->orthographicSize : 5;
  Vec2 size = r->bounds().size();
  if (size.y <= 0) return c ? c->orthographicSize : 5;
  float area = size.x / size.y, screen = ScreenRatio();
  // Orthographic size is half the visible height. A 32 by 18 area on a 4:3 screen gives 1.778 /
  // 1.333 * 9 = 12, so the view is 24 units high and just 32 wide; on a 21:9 screen the size is 9.
  return screen >= area ? size.y * 0.5f : area / screen * size.y * 0.5f;
}

void MainLevel::ScreenSize() {
  if (SmoothTransition_) {
    GlideStep();
    return;
  }
  float r = ScreenRatio();
  if (r == cachedScreenRatio_) return;
  cachedScreenRatio_ = r;
  if (Camera* c = cameraOutput_.get()) c->orthographicSize = TargetSize();
}

// A glide of no length ends at once rather than dividing by zero.
void MainLevel::GlideStep() {
  CurrentTime_ += engine().time().deltaTime();
  float f = SmoothDuration_ > 0 ? clamp01(CurrentTime_ / SmoothDuration_) : 1.0f;
  cameraTransform().setPosition(StartPos_ + (EndPos_ - StartPos_) * f);
  // TargetSize is read again on each step, so a screen resized during the glide still ends on the
  // size that fits.
  if (Camera* c = cameraOutput_.get()) c->orthographicSize = startSize_ + (TargetSize() - startSize_) * f;
  if (CurrentTime_ >= SmoothDuration_) {
    cameraTransform().setPosition(EndPos_);
    SmoothTransition_ = false;
    cachedScreenRatio_ = -1;
  }
}

// An area that is null or has no sprite changes nothing. A call during a glide starts again from
// where the camera is now.
void MainLevel::SetLevelSize(Transform* area, bool smooth, float smoothDuration) {
  Camera* c = cameraOutput_.get();
  float size = c ? c->orthographicSize : 0;
  log::info("SET LEVEL Size: {}", size);
  SpriteRenderer* r = area ? area->object().getComponent<SpriteRenderer>() : nullptr;
  if (!r) return;
  StartPos_ = cameraTransform().position();
  Vec3 p = area->position();
  EndPos_ = {p.x, p.y, kCameraZ};
  levelSize = Handle<SpriteRenderer>(r);
  SmoothDuration_ = smoothDuration;
  SmoothTransition_ = smooth;
  startSize_ = size;
  // Without this reset ScreenSize would see an unchanged ratio and return before sizing the new
  // area.
  cachedScreenRatio_ = -1;
  CurrentTime_ = 0;
  log::info("POS ({}, {}, {}) END POS ({}, {}, {}) SMOOTH {} AFTER LEVEL Size: {}", StartPos_.x, StartPos_.y,
            StartPos_.z, EndPos_.x, EndPos_.y, EndPos_.z, smooth, size);
  if (smooth) {
    GlideStep();
  } else {
    cameraTransform().setPosition(EndPos_);
    ScreenSize();
  }
}

// The shake keeps the camera's depth: only x and y tremble.
Routine MainLevel::Shake(float duration, float magnitude) {
  Vec3 origin = cameraTransform().position();
  float elapsed = 0;
  while (elapsed < duration) {
    float a = engine().random().range(-1.0f, 1.0f), b = engine().random().range(-1.0f, 1.0f);
    // Offsets are taken from the stored origin, not the last position, so the tremble does not
    // drift.
    cameraTransform().setPosition({origin.x + a * magnitude, origin.y + b * magnitude, origin.z});
    elapsed += engine().time().deltaTime();
    co_await Wait::nextFrame();
  }
  cameraTransform().setPosition(origin);
}

void MainLevel::OnPlayerDeath() { startRoutine(Shake(0.15f, 0.1f)); }

void MainLevel::OnLevelFinish() {
  log::info("OnLevelFinish");
  FocusPlayer = true;
  if (SceneObject* hero = Level::PlayerObject()) {
    // The position is read once, so the camera closes in on where the hero finished rather than
    // tracking him.
    Vec3 p = hero->transform().position();
    FocusPlayerPos_ = {p.x, p.y, kCameraZ};
  }
}

// The hero is framed where the interface leaves him in view (the middle of the screen unless it
// says otherwise), at the zoom the camera is closing in to.
void MainLevel::Follow() {
  // At 60 frames a second f is about 0.083; a frame of 0.2 s or longer gives 1 and lands on the
  // target without overshooting.
  float f = clamp01(engine().time().deltaTime() * 5);
  Camera* c = cameraOutput_.get();
  if (c) c->orthographicSize += (4 - c->orthographicSize) * f;
  Vec3 target = FocusPlayerPos_;
  if (LevelInterface* ui = Level::PlayerUI().get(); ui && c) {
    Vec2 focus = ui->WinFocus();
    float height = c->orthographicSize * 2, width = height * ScreenRatio();
    // A focus.x of 0.25 with a width of 14.2 puts the camera 3.55 right of the hero, who then
    // shows a quarter of the way across.
    target.x -= (focus.x - 0.5f) * width;
    target.y -= (focus.y - 0.5f) * height;
  }
  Transform& t = cameraTransform();
  t.setPosition(t.position() + (target - t.position()) * f);
}

ELF_REGISTER(MainLevel)

}  // namespace elf
