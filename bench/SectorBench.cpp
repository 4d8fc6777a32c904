// World sectors: the membership test every NPC, pick-up and vehicle runs on its
// timer, and the streaming update of a viewer flying across a city of 5,000
// stashed objects (goal: a sector update, showing and hiding included, under 0.5 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/CityObject.h"
#include "core/SectorManager.h"
#include "core/StashManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/core/Templates.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/testing/TestWorld.h"

namespace {

void BM_SectorIsInActiveSector(benchmark::State& state) {
  vg::log::setLevel(vg::LogLevel::Error);
  vg::TestWorld world;
  auto* camera = world.create("Camera");
  camera->setTag("MainCamera");
  camera->transform().setPosition({50, 0, 50});
  auto* sectors = world.add<SectorManager>("Sectors");
  const vg::Vec3 probes[4] = {{60, 0, 40}, {150, 0, 150}, {-300, 0, 200}, {420, 0, -410}};
  int i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(sectors->IsInActiveSector(probes[i++ & 3]));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SectorIsInActiveSector);

// Seconds spent streaming: the sector manager's physics-step calls (the timer,
// the update and the listeners it calls) and the stash's frame update (the
// queued objects it switches).
double gStreamingSeconds = 0.0;

class StreamingTimer {
 public:
  StreamingTimer() : t0(std::chrono::steady_clock::now()) {}
  ~StreamingTimer() {
    gStreamingSeconds +=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }

 private:
  std::chrono::steady_clock::time_point t0;
};

class TimedSectorManager : public SectorManager {
  VG_TYPE(TimedSectorManager)
 public:
  void fixedUpdate() override {
    StreamingTimer timer;
    SectorManager::fixedUpdate();
  }
};
void TimedSectorManager::describe(vg::TypeBuilder<TimedSectorManager>& b) {
  b.inherit<SectorManager>();
}
VG_REGISTER(TimedSectorManager, "BenchTimedSectorManager")

class TimedStashManager : public StashManager {
  VG_TYPE(TimedStashManager)
 public:
  void update() override {
    StreamingTimer timer;
    StashManager::update();
  }
};
void TimedStashManager::describe(vg::TypeBuilder<TimedStashManager>& b) {
  b.inherit<StashManager>();
}
VG_REGISTER(TimedStashManager, "BenchTimedStashManager")

// A viewer flying corner to corner round a square of half side `half`,
// anticlockwise, at constant speed.
struct SquareFlight {
  float half;
  float travelled = 0.0f;
  vg::Vec3 advance(float metres) {
    travelled += metres;
    const vg::Vec3 corners[4] = {
        {-half, 1.7f, -half}, {half, 1.7f, -half}, {half, 1.7f, half}, {-half, 1.7f, half}};
    const float side = 2.0f * half;
    const float along = std::fmod(travelled, 4.0f * side);
    const int leg = static_cast<int>(along / side);
    const float f = (along - leg * side) / side;
    const vg::Vec3 a = corners[leg], b = corners[(leg + 1) % 4];
    return a + (b - a) * f;
  }
};

// A city object shaped like the demo city's trees: a trunk that collides and a crown.
void addCityObject(vg::TestWorld& world, vg::SceneObject* city, vg::Vec3 at) {
  vg::SceneObject* o = world.create("Tree", city);
  o->transform().setPosition(at);
  o->addComponent<CityObject>();
  vg::SceneObject* trunk = world.create("Trunk", o);
  trunk->transform().setLocalPosition({0, 2, 0});
  trunk->transform().setLocalScale({0.35f, 2, 0.35f});
  trunk->addComponent<vg::MeshRenderer>()->primitive = "Cylinder";
  trunk->addComponent<vg::BoxCollider>();
  vg::SceneObject* crown = world.create("Crown", o);
  crown->transform().setLocalPosition({0, 5, 0});
  crown->transform().setLocalScale({3.5f, 3.5f, 3.5f});
  crown->addComponent<vg::MeshRenderer>()->primitive = "Sphere";
}

// A viewer flying at 30 m/s round a 600 m square over the demo city's grid
// (8 x 8 sectors of 100 m around the origin) with 5,000 stashed objects spread
// evenly over it. One iteration is one 60 Hz frame; the time reported is what
// streaming cost in that frame: the sector manager's checks and updates and
// the stash showing and hiding its objects.
void BM_SectorStreamingAt30mps(benchmark::State& state) {
  vg::log::setLevel(vg::LogLevel::Error);
  constexpr int kObjects = 5000;
  constexpr float kSpeed = 30.0f;  // m/s
  constexpr float kDt = 1.0f / 60.0f;
  constexpr float kHalf = 300.0f;  // the square's half side

  vg::TestWorld world;
  auto* camera = world.create("Camera");
  camera->setTag("MainCamera");
  camera->transform().setPosition({-kHalf, 1.7f, -kHalf});
  vg::SceneObject* sectorObject = world.create("Sectors");
  sectorObject->setActive(false);  // wakes with the demo city's grid
  auto* sectors = sectorObject->addComponent<TimedSectorManager>();
  sectors->SectorSize = 100.0f;
  sectors->SectorLineCount = 8;
  sectorObject->setActive(true);

  // Made under an inactive root, so each renderer wakes with its primitive set.
  vg::SceneObject* city = world.create("City");
  city->setActive(false);
  uint32_t seed = 7;
  auto random01 = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  for (int i = 0; i < kObjects; ++i)
    addCityObject(world, city,
                  {-400.0f + 800.0f * random01(), 0.15f, -400.0f + 800.0f * random01()});
  city->setActive(true);
  vg::SceneObject* stashObject = world.create("Stash");
  stashObject->setActive(false);
  auto* stash = stashObject->addComponent<TimedStashManager>();
  stash->TogglesPerFrame = static_cast<int>(state.range(0));
  stash->RootCity = city;
  stashObject->setActive(true);
  world.frames(2);  // the stash files its objects

  SquareFlight flight{kHalf};
  auto placeViewer = [&] { camera->transform().setPosition(flight.advance(kSpeed * kDt)); };
  // Up to speed first, so the look-ahead is in place when the measurement starts.
  for (int i = 0; i < 240; ++i) {
    placeViewer();
    world.frames(1, kDt);
  }

  std::vector<double> changeFrames;  // the streaming cost of the frames with a cell change
  double allSeconds = 0.0, maxFrame = 0.0;
  // Whole frames as well: a shown collider reaches the physics world at its next step, outside
  // the timed calls; the worst whole frame against the median one shows that part too.
  std::vector<double> wholeFrames;
  wholeFrames.reserve(static_cast<size_t>(state.max_iterations));
  int lastSector = sectors->ViewerSector();
  for (auto _ : state) {
    placeViewer();
    gStreamingSeconds = 0.0;
    const auto frameStart = std::chrono::steady_clock::now();
    world.frames(1, kDt);
    wholeFrames.push_back(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - frameStart).count());
    state.SetIterationTime(gStreamingSeconds);
    allSeconds += gStreamingSeconds;
    maxFrame = std::max(maxFrame, gStreamingSeconds);
    if (sectors->ViewerSector() != lastSector) {
      changeFrames.push_back(gStreamingSeconds);
      lastSector = sectors->ViewerSector();
    }
  }
  if (changeFrames.empty()) {
    state.SkipWithError("the viewer never changed sector");
    return;
  }
  double changeSum = 0.0;
  for (double s : changeFrames) changeSum += s;
  const double changes = static_cast<double>(changeFrames.size());
  state.counters["cell_changes"] = changes;
  state.counters["change_frame_us_mean"] = 1e6 * changeSum / changes;
  state.counters["frame_us_max"] = 1e6 * maxFrame;
  state.counters["frame_us_mean"] = 1e6 * allSeconds / static_cast<double>(state.iterations());
  // Everything streaming costs comes from cell changes: the whole cost of one, however spread.
  state.counters["work_us_per_change"] = 1e6 * allSeconds / changes;
  // The engine's part (colliders entering the physics world, renderers the draw lists) on top:
  // whole frames against the median one, which streams nothing. Other load on the machine
  // shows here too, so the 99th percentile rather than the worst frame.
  double wholeSum = 0.0;
  for (double s : wholeFrames) wholeSum += s;
  std::sort(wholeFrames.begin(), wholeFrames.end());
  const double median = wholeFrames[wholeFrames.size() / 2];
  state.counters["whole_frame_us_median"] = 1e6 * median;
  state.counters["whole_frame_us_p99"] = 1e6 * wholeFrames[wholeFrames.size() * 99 / 100];
  state.counters["whole_frame_us_max"] = 1e6 * wholeFrames.back();
  state.counters["whole_extra_us_per_change"] =
      1e6 * (wholeSum - median * static_cast<double>(wholeFrames.size())) / changes;
  state.counters["managed_in_view"] = 0;
  for (int s : sectors->ActiveSectors())
    state.counters["managed_in_view"] += static_cast<double>(stash->ManagedCount(s));
  state.SetLabel("goal: frame_us_max < 500");
}
// One lap of the square: 80 s of flight, 24 cell changes. The argument is the
// stash's TogglesPerFrame (0, the default: every object of a change in its frame).
BENCHMARK(BM_SectorStreamingAt30mps)
    ->Arg(0)
    ->Arg(100)
    ->Arg(200)
    ->UseManualTime()
    ->Iterations(4800)
    ->Unit(benchmark::kMicrosecond);

// The same flight over the demo city as it ships (the City template: its own
// grid, stash and objects), timed by whole frames. The streaming cost of a
// frame with a cell change is what it took beyond the median frame, which
// streams nothing. The argument overrides the stash's TogglesPerFrame (-1
// keeps the shipped value).
void BM_SectorStreamingDemoCity(benchmark::State& state) {
  vg::log::setLevel(vg::LogLevel::Error);
  constexpr float kSpeed = 30.0f;
  constexpr float kDt = 1.0f / 60.0f;
  constexpr float kHalf = 300.0f;
  vg::TestWorld world(vg::TestWorld::shippedConfig(VIGIL_RESOURCE_DIR));
  auto* camera = world.create("Main Camera");
  camera->setTag("MainCamera");
  camera->transform().setPosition({-kHalf, 1.7f, -kHalf});
  vg::SceneObject* prototype = world.engine().templates().get("City");
  if (!prototype) {
    state.SkipWithError("no City template");
    return;
  }
  vg::SceneObject* city = world.engine().instantiate(*prototype);
  auto* sectors = city->getComponentInChildren<SectorManager>(true);
  auto* stash = city->getComponentInChildren<StashManager>(true);
  if (!sectors || !stash) {
    state.SkipWithError("the city has no sector manager or stash");
    return;
  }
  if (state.range(0) >= 0) stash->TogglesPerFrame = static_cast<int>(state.range(0));
  world.frames(2);

  SquareFlight flight{kHalf};
  auto placeViewer = [&] { camera->transform().setPosition(flight.advance(kSpeed * kDt)); };
  for (int i = 0; i < 240; ++i) {
    placeViewer();
    world.frames(1, kDt);
  }

  std::vector<double> frames;
  std::vector<size_t> changeIndex;
  frames.reserve(static_cast<size_t>(state.max_iterations));
  int lastSector = sectors->ViewerSector();
  for (auto _ : state) {
    placeViewer();
    const auto t0 = std::chrono::steady_clock::now();
    world.frames(1, kDt);
    const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetIterationTime(t);
    frames.push_back(t);
    if (sectors->ViewerSector() != lastSector) {
      changeIndex.push_back(frames.size() - 1);
      lastSector = sectors->ViewerSector();
    }
  }
  if (changeIndex.empty()) {
    state.SkipWithError("the viewer never changed sector");
    return;
  }
  std::vector<double> sorted = frames;
  std::sort(sorted.begin(), sorted.end());
  const double median = sorted[sorted.size() / 2];
  // With spreading on, a change's work lands in the frames after it too: the
  // worst frame of the whole flight over the median is the figure that counts.
  state.counters["cell_changes"] = static_cast<double>(changeIndex.size());
  state.counters["frame_us_median"] = 1e6 * median;
  state.counters["streaming_us_worst"] = 1e6 * (sorted.back() - median);
  state.counters["streaming_us_p99"] = 1e6 * (sorted[sorted.size() * 99 / 100] - median);
  state.counters["toggles_per_frame"] = stash->TogglesPerFrame;
  state.SetLabel("goal: streaming_us_worst < 500");
}
BENCHMARK(BM_SectorStreamingDemoCity)
    ->Arg(-1)
    ->Arg(0)
    ->Arg(100)
    ->UseManualTime()
    ->Iterations(4800)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
