// What the browser test asks the running game: the scene shown, where a named object is, what
// a text says. Read-only, called from the page's script between frames.
#include "platform/backend/web/browser_probe.h"

#include <emscripten.h>

#include <cstdio>
#include <string>

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/input/input.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace elf::web {
namespace {
Engine* probed = nullptr;
std::string answer;

SceneObject* shown(const char* name) {
  if (!probed || !name) return nullptr;
  SceneObject* o = probed->find(name);
  return o && o->activeInHierarchy() ? o : nullptr;
}

const char* numbers(float a, float b, float c = 0, float d = 0) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "%g %g %g %g", double(a), double(b), double(c), double(d));
  answer = buf;
  return answer.c_str();
}
}  // namespace

void setProbedEngine(Engine* engine) { probed = engine; }

}  // namespace elf::web

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* elfmaze_scene() {
  using namespace elf::web;
  answer = probed ? probed->activeScene().name() : std::string();
  return answer.c_str();
}

// Frames the game has run, so a test can wait in frames rather than seconds.
EMSCRIPTEN_KEEPALIVE double elfmaze_frames() {
  using namespace elf::web;
  return probed ? double(probed->time().frameCount()) : 0;
}

// "x y width height" of a shown interface element: its centre in screen pixels (y upwards) and
// the screen's size; empty when it is not shown.
EMSCRIPTEN_KEEPALIVE const char* elfmaze_element(const char* name) {
  using namespace elf::web;
  elf::SceneObject* o = shown(name);
  elf::RectTransform* r = o ? o->getComponent<elf::RectTransform>() : nullptr;
  if (!r) return "";
  elf::Vec2 c = r->screenRect().center(), screen = probed->service<elf::Input>().screenSize();
  return numbers(c.x, c.y, screen.x, screen.y);
}

// "x y" of a shown object in world units; empty when there is none by that name.
EMSCRIPTEN_KEEPALIVE const char* elfmaze_position(const char* name) {
  using namespace elf::web;
  elf::SceneObject* o = shown(name);
  if (!o) return "";
  elf::Vec3 p = o->transform().position();
  return numbers(p.x, p.y);
}

// The text a shown object's Text says; empty when it has none.
EMSCRIPTEN_KEEPALIVE const char* elfmaze_text(const char* name) {
  using namespace elf::web;
  elf::SceneObject* o = shown(name);
  elf::Text* t = o ? o->getComponent<elf::Text>() : nullptr;
  answer = t ? t->text : std::string();
  return answer.c_str();
}
}
