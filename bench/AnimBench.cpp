// Animator cost: 100 figures on the humanoid controller (3 layers, blend
// trees, a bone tree of 22 bones), advanced once per iteration as a frame
// would; the figure per item is one character's update.
#include <benchmark/benchmark.h>

#include "engine/anim/Animator.h"
#include "engine/anim/HumanRig.h"
#include "engine/anim/Tween.h"
#include "engine/testing/TestWorld.h"

namespace {

void BM_Animate100Figures(benchmark::State& state) {
  vg::TestWorld world(vg::TestWorld::shippedConfig(VIGIL_RESOURCE_DIR));
  std::vector<vg::Animator*> figures;
  for (int i = 0; i < 100; ++i) {
    vg::SceneObject* o = world.create("Figure");
    vg::HumanRig::build(*o, false);
    auto* a = o->addComponent<vg::Animator>();
    a->setController("Humanoid");
    a->setFloat("Forward", 0.1f + 0.018f * i);  // spread over the blend tree
    a->setBool("Aim", i % 3 == 0);              // some upper-body layers busy
    figures.push_back(a);
  }
  for (auto* a : figures) a->advance(0.3f);  // past the first transitions
  for (auto _ : state) {
    for (auto* a : figures) a->advance(1.0f / 60.0f);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(figures.size()));
  state.counters["bones"] = static_cast<double>(figures.front()->boundBoneCount());
  state.counters["layers"] = static_cast<double>(figures.front()->layerCount());
}
BENCHMARK(BM_Animate100Figures)->Unit(benchmark::kMicrosecond);

void BM_Tween1000(benchmark::State& state) {
  vg::TestWorld world;
  vg::SceneObject* o = world.create("Target");
  std::vector<vg::Tween::Ptr> tweens;
  for (int i = 0; i < 1000; ++i) {
    auto t = vg::Tween::moveLocal(o->transform(), {1, 2, 3}, 1.0f);
    t->setLoops(-1, vg::LoopType::Yoyo);
    tweens.push_back(t);
  }
  for (auto _ : state)
    for (auto& t : tweens) t->step(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Tween1000)->Unit(benchmark::kMicrosecond);

}  // namespace
