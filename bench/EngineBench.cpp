// Engine core: per-frame dispatch, routines and delayed calls, scene loading.
#include <benchmark/benchmark.h>

#include "engine/core/Reflect.h"
#include "engine/core/SceneManager.h"
#include "engine/testing/TestWorld.h"

namespace {

// Counts its own ticks along three routes, so one component can stand for each kind of per-frame
// work: the virtual update, the method called by name, and the routine.
class Spinner : public vg::Component {
  VG_TYPE(Spinner)
 public:
  int ticks = 0;
  void update() override { ++ticks; }
  void Tick() { ++ticks; }
  // Never finishes: each resume adds one tick and suspends again at the co_await, so a started
  // routine costs one resume per frame for as long as it lives.
  vg::Routine loop() {
    for (;;) {
      ++ticks;
      co_await vg::wait::nextFrame();
    }
  }
};
// invokeRepeating is given the string "Tick", so the method has to be described under exactly that
// name.
void Spinner::describe(vg::TypeBuilder<Spinner>& b) { b.method("Tick", &Spinner::Tick); }
VG_REGISTER(Spinner, "BenchSpinner")

class Idle : public vg::Component {
  VG_TYPE(Idle)
};
void Idle::describe(vg::TypeBuilder<Idle>&) {}
VG_REGISTER(Idle, "BenchIdle")

vg::EngineConfig quietConfig() {
  vg::log::setLevel(vg::LogLevel::Error);
  return vg::TestWorld::defaultConfig();
}

// 10,000 components answering update, beside 10,000 that do not (never visited).
void BM_UpdateDispatch10k(benchmark::State& state) {
  vg::TestWorld world(quietConfig());
  for (int i = 0; i < 10000; ++i) {
    auto* o = world.create("o");
    o->addComponent<Spinner>();
    o->addComponent<Idle>();
  }
  world.frames(1);
  for (auto _ : state) world.engine().frame(0.0f);  // no physics steps: dispatch only
  // Rate plus invert yields seconds per component: frames averaging 50 us give 50e-6 / 10,000 =
  // 5e-9, which the console prints as 5n.
  state.counters["ns_per_component"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * 10000, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UpdateDispatch10k)->Unit(benchmark::kMicrosecond);

// 5,000 routines resumed every frame and 5,000 delayed calls firing every frame.
void BM_RoutinesAndInvokes10k(benchmark::State& state) {
  vg::TestWorld world(quietConfig());
  for (int i = 0; i < 5000; ++i) {
    auto* o = world.create("o");
    auto* s = o->addComponent<Idle>();
    (void)s;
    auto* sp = o->addComponent<Spinner>();
    sp->setEnabled(false);  // keep update out of the figure
    sp->startRoutine(sp->loop());
    sp->invokeRepeating("Tick", 0.0f, 0.001f);
  }
  world.frames(1);
  // The step equals the repeat interval of 0.001 s, so the delayed calls keep falling due; a zero
  // step, as in the dispatch benchmark, would not advance them.
  for (auto _ : state) world.engine().frame(0.001f);
}
BENCHMARK(BM_RoutinesAndInvokes10k)->Unit(benchmark::kMicrosecond);

void BM_LoadScene5000Objects(benchmark::State& state) {
  vg::TestWorld world(quietConfig());
  std::string text = R"({"objects": [)";
  for (int i = 0; i < 5000; ++i) {
    if (i) text += ",";
    text += R"({"name": "Box)" + std::to_string(i) + R"(", "position": [1, 2, 3], "rotation": [0, 90, 0],
      "components": [ {"type": "BenchIdle"} ]})";
  }
  text += "]}";
  auto& sm = world.engine().scenes();
  // The text is built and registered once, ahead of the timed loop, which holds only the loadScene
  // calls.
  sm.registerScene("Big", text);
  for (auto _ : state) {
    sm.loadScene("Big");
  }
}
BENCHMARK(BM_LoadScene5000Objects)->Unit(benchmark::kMillisecond);

}  // namespace
