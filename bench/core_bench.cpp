// The engine's own cost per frame and per clone, against plain C++ doing the same work.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/core/core.h"

namespace elf {
namespace {

// Both frame benchmarks use this count, so their per-object figures compare directly.
constexpr int kObjects = 10000;

// The work both sides do per object per frame.
inline void work(float& x, float dt) { x += dt * 0.5f; }

// Each object carries two kinds of engine work: a per-frame callback and a suspended routine. The
// plain side has no counterpart to the routine, so its upkeep counts as engine cost.
class Ticker : public Component {
 public:
  float value = 0;
  void onFrame() override { work(value, engine().time().deltaTime()); }
  Routine Pulse() {
    // Never finishes. At 1/60 s a frame, the 0.1 s wait spans about six frames, so on most frames
    // the routine is only waiting.
    for (;;) co_await Wait::seconds(0.1);
  }
  static void describe(TypeBuilder<Ticker>& t) { t.field("value", &Ticker::value); }
};
ELF_REGISTER(Ticker)

void EngineFrame(benchmark::State& state) {
  Engine engine;
  for (int i = 0; i < kObjects; ++i) {
    auto& t = engine.createObject("Ticker").addComponent<Ticker>();
    t.startRoutine(t.Pulse());
  }
  // One frame runs before timing, keeping first-frame work out of the figure.
  engine.frame(1.0 / 60);
  for (auto _ : state) engine.frame(1.0 / 60);
  // kIsRate divides objects by elapsed seconds and kInvert turns that into seconds per object: 100
  // frames in 0.05 s are 1,000,000 updates, 20 million a second, so 50 ns each.
  state.counters["ns_per_object"] = benchmark::Counter(double(state.iterations()) * kObjects,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(EngineFrame)->Unit(benchmark::kMicrosecond);

struct PlainBase {
  virtual ~PlainBase() = default;
  virtual void step(float dt) = 0;
};
struct PlainTicker : PlainBase {
  float value = 0;
  void step(float dt) override { work(value, dt); }
};

void PlainVirtualLoop(benchmark::State& state) {
  std::vector<std::unique_ptr<PlainBase>> objects;
  for (int i = 0; i < kObjects; ++i) objects.push_back(std::make_unique<PlainTicker>());
  float dt = 1.0f / 60;
  for (auto _ : state) {
    for (auto& o : objects) o->step(dt);
    // Makes the compiler treat the stored values as observed; otherwise it could merge or drop the
    // updates.
    benchmark::ClobberMemory();
  }
  state.counters["ns_per_object"] = benchmark::Counter(double(state.iterations()) * kObjects,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(PlainVirtualLoop)->Unit(benchmark::kMicrosecond);

class Link : public Component {
 public:
  Handle<SceneObject> target;
  std::string label = "link";
  float speed = 1;
  static void describe(TypeBuilder<Link>& t) {
    t.field("target", &Link::target).field("label", &Link::label).field("speed", &Link::speed);
  }
};
ELF_REGISTER(Link)

// A 20-object template: a root with 19 children, each with a component pointing at its neighbour.
void CloneTemplate(benchmark::State& state) {
  Engine engine;
  auto& root = engine.createObjectIn(engine.templates(), "Template");
  std::vector<SceneObject*> all{&root};
  for (int i = 1; i < 20; ++i) all.push_back(&engine.createObjectIn(engine.templates(), "Part", &root));
  // The targets form a ring: object 19 gets index 20 % 20 = 0, the root, so every handle stays
  // within the template.
  for (size_t i = 0; i < all.size(); ++i)
    all[i]->addComponent<Link>().target = Handle<SceneObject>(all[(i + 1) % all.size()]);
  for (auto _ : state) {
    SceneObject& copy = engine.instantiate(root);
    benchmark::DoNotOptimize(&copy);
    // Removing the copy is untimed, so only instantiate is measured.
    state.PauseTiming();
    engine.destroy(copy);
    engine.frame(0);
    state.ResumeTiming();
  }
}
BENCHMARK(CloneTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace elf
