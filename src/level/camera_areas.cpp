/*
 * Finds the area under the hero each frame and, when it is not the framed one, hands it to
 * MainLevel to glide to. The framed area is not stored here but read from levelSize, so framing
 * changed elsewhere is respected.
 */
#include "level/camera_areas.h"

#include "level/level.h"
#include "level/main_level.h"
#include "platform/render/sprite_renderer.h"

namespace elf {

ELF_REGISTER(CameraAreas)

void CameraAreas::describe(TypeBuilder<CameraAreas>& t) {
  t.field("Areas", &CameraAreas::Areas).field("GlideSeconds", &CameraAreas::GlideSeconds);
}

namespace {
// A null area, or one without a sprite, holds no point.
bool Holds(const SceneObject* area, Vec2 point) {
  const SpriteRenderer* r = area ? area->getComponent<SpriteRenderer>() : nullptr;
  return r && r->bounds().contains(point);
}

SceneObject* Framed(const MainLevel& framing) {
  SpriteRenderer* r = framing.levelSize.get();
  return r ? &r->object() : nullptr;
}
}  // namespace

SceneObject* CameraAreas::AreaAt(Vec2 point) const {
  MainLevel* framing = MainLevel::Instance();
  SceneObject* framed = framing ? Framed(*framing) : nullptr;
  // The framed area is tried before the list order counts. If A and B overlap and B is framed, a
  // hero in the overlap gets B; the second loop alone would give A and send the camera back. A
  // framed object that is not in Areas gets no such preference.
  for (const Handle<SceneObject>& a : Areas) {
    if (a.get() == framed && Holds(framed, point)) return framed;
  }
  for (const Handle<SceneObject>& a : Areas) {
    if (Holds(a.get(), point)) return a.get();
  }
  return nullptr;
}

// Only in play: before it (help pages, a cutscene) and after the finish others hold the camera.
void CameraAreas::onFrame() {
  MainLevel* framing = MainLevel::Instance();
  SceneObject* hero = Level::PlayerObject();
  if (!framing || framing->FocusPlayer || !Level::Playing() || !hero || !hero->activeInHierarchy()) return;
  SceneObject* area = AreaAt(hero->transform().position().xy());
  // A hero in no area, or still in the framed one, asks for no new glide.
  if (area && area != Framed(*framing)) framing->SetLevelSize(&area->transform(), true, GlideSeconds);
}

}  // namespace elf
