#pragma once
// A component that writes down every call the engine makes on it, for order tests.
#include <string>
#include <vector>

#include "platform/core/core.h"

namespace elf::test {

std::vector<std::string>& journal();

class Probe : public Component {
 public:
  std::string tag = "probe";
  Handle<SceneObject> other;
  Handle<Probe> peer;
  int hits = 0;
  void note(const std::string& what) { journal().push_back(tag + "." + what); }
  void onCreate() override { note("create"); }
  void onEnable() override { note("enable"); }
  void onStart() override { note("start"); }
  void onFrame() override { note("frame"); }
  void onPhysicsStep() override { note("physics"); }
  void onLateFrame() override { note("late"); }
  void onDisable() override { note("disable"); }
  void onDestroy() override { note("destroy"); }
  void Hit() {
    ++hits;
    note("Hit");
  }
  static void describe(TypeBuilder<Probe>& t) {
    t.field("tag", &Probe::tag).field("other", &Probe::other).field("peer", &Probe::peer).field("hits", &Probe::hits);
    t.operation("Hit", &Probe::Hit);
  }
};

// Same calls, without the per-step hooks: a component the frame loop never visits.
class QuietProbe : public Component {
 public:
  std::string tag = "quiet";
  void onCreate() override { journal().push_back(tag + ".create"); }
  void onDestroy() override { journal().push_back(tag + ".destroy"); }
  static void describe(TypeBuilder<QuietProbe>& t) { t.field("tag", &QuietProbe::tag); }
};

}  // namespace elf::test
