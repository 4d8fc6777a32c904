// Rendering figures: a stand-in city (2,000 static boxes, 100 moving
// objects, 200 particles) headless with and without the null renderer, the
// renderer's cull/sort/batch pass, and real GL frames at 1280 x 720 (SDL
// offscreen driver or Xvfb, Mesa llvmpipe). Counters: draw calls per frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "engine/core/Reflect.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/testing/TestWorld.h"

namespace {

class BenchMover : public vg::Component {
  VG_TYPE(BenchMover)
 public:
  float phase = 0.0f;
  // Advances by a fixed step per call, not by elapsed time, so the path depends only on the frame
  // count; a full swing in x takes about 6.283 / 0.02 = 314 frames.
  void update() override {
    phase += 0.02f;
    transform().setPosition({std::sin(phase) * 40.0f, 1.0f, std::cos(phase * 0.7f) * 40.0f});
  }
};
void BenchMover::describe(vg::TypeBuilder<BenchMover>&) {}
VG_REGISTER(BenchMover, "BenchMover")

struct City {
  std::unique_ptr<vg::TestWorld> world = std::make_unique<vg::TestWorld>();
  vg::Camera* camera = nullptr;

  // windowOk is written only when openWindow is true, so a caller that reads it gives it a
  // starting value.
  explicit City(bool openWindow, bool* windowOk = nullptr) {
    vg::TestWorld& w = *world;
    if (openWindow) {
      const bool ok = w.engine().service<vg::Window>().open(1280, 720, "bench");
      if (windowOk) *windowOk = ok;
    } else {
      w.engine().platform().setScreenSize(1280, 720);
    }
    camera = w.add<vg::Camera>("Main Camera");
    camera->object().setTag("MainCamera");
    camera->transform().setPosition({0, 25, -90});
    camera->transform().lookAt({0, 0, 0});
    camera->farClipPlane = 400.0f;
    w.add<vg::Light>("Sun")->transform().setRotation(vg::Quat::euler(50, -30, 0));
    vg::RenderSettings::get().fog = true;
    // A few building materials, as a city would have.
    std::vector<vg::MaterialPtr> mats;
    for (int i = 0; i < 4; ++i) {
      auto m = std::make_shared<vg::Material>(vg::Shader::find("Standard"));
      m->setColor({0.4f + 0.15f * i, 0.5f, 0.6f - 0.1f * i, 1});
      mats.push_back(m);
    }
    // One mesh and four materials are shared by the 2,000 boxes, which gives the renderer repeated
    // pairs to batch.
    auto box = vg::Mesh::primitive(vg::PrimitiveType::Box);
    for (int i = 0; i < 2000; ++i) {
      auto* r = w.add<vg::MeshRenderer>("Building");
      r->setMesh(box);
      r->setSharedMaterial(mats[i % 4]);
      // 50 columns by 40 rows, 6 apart. Integer division picks the row: i = 1999 is column 49, row
      // 39, so x = 144 and z = 114.
      const float x = (i % 50) * 6.0f - 150.0f, z = (i / 50) * 6.0f - 120.0f;
      // The centre rises by half of what the height grows, so the bases stay level: for a box one
      // unit high, i % 7 = 3 gives height 10 around y = 5, standing on 0.
      r->transform().setPosition({x, 2.0f + (i % 7), z});
      r->transform().setLocalScale({4, 4.0f + 2.0f * (i % 7), 4});
    }
    auto sphere = vg::Mesh::primitive(vg::PrimitiveType::Sphere);
    for (int i = 0; i < 100; ++i) {
      auto* o = w.create("Mover");
      o->addComponent<BenchMover>()->phase = i * 0.37f;
      auto* r = o->addComponent<vg::MeshRenderer>();
      r->setMesh(sphere);
      r->setSharedMaterial(mats[i % 4]);
    }
    auto* fx = w.create("Smoke");
    // Inactive while it is being set up, so the particle system wakes with these limits already in
    // place.
    fx->setActive(false);
    auto* ps = fx->addComponent<vg::ParticleSystem>();
    ps->maxParticles = 200;
    // 200 a second for 2 seconds would keep 400 alive, so the cap of 200 is what holds; the burst
    // below asks for that many at once.
    ps->rateOverTime = 200.0f;
    ps->startLifetime = 2.0f;
    fx->setActive(true);
    ps->emit(200);
  }
};

void BM_HeadlessCityFrame_NoRenderer(benchmark::State& state) {
  City city(false);
  for (auto _ : state) city.world->engine().frame(1.0f / 60.0f);
}
BENCHMARK(BM_HeadlessCityFrame_NoRenderer)->Unit(benchmark::kMillisecond);

void BM_HeadlessCityFrame_NullRenderer(benchmark::State& state) {
  City city(false);
  // The call is made for its effect: asking for the service brings the renderer into the frames,
  // the only difference from the benchmark above.
  city.world->engine().service<vg::Renderer>();
  for (auto _ : state) city.world->engine().frame(1.0f / 60.0f);
}
BENCHMARK(BM_HeadlessCityFrame_NullRenderer)->Unit(benchmark::kMillisecond);

// The per-camera work every real frame does: cull 2,301 renderers, sort, batch.
void BM_CityPrepare(benchmark::State& state) {
  City city(false);
  auto& r = city.world->engine().service<vg::Renderer>();
  size_t batches = 0, items = 0;
  for (auto _ : state) {
    // No frame is run in this loop, so movers and particles stay put and each iteration prepares
    // the same scene; the counters show the last one.
    const vg::DrawList& list = r.prepare(*city.camera, 1280, 720);
    batches = list.batches.size();
    items = list.items.size();
  }
  state.counters["items"] = static_cast<double>(items);
  state.counters["batches"] = static_cast<double>(batches);
}
BENCHMARK(BM_CityPrepare)->Unit(benchmark::kMillisecond);

void BM_GlCityFrame1280x720(benchmark::State& state) {
  bool ok = false;
  City city(true, &ok);
  if (!ok) {
    state.SkipWithError("no window or GL context");
    return;
  }
  auto& r = city.world->engine().service<vg::Renderer>();
  for (auto _ : state) city.world->engine().frame(1.0f / 60.0f);
  // Read once after the loop and not divided by the iterations: these are the figures the last
  // frame left.
  state.counters["drawCalls"] = r.stats().drawCalls;
  state.counters["triangles"] = static_cast<double>(r.stats().triangles);
}
BENCHMARK(BM_GlCityFrame1280x720)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace
