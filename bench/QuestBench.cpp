// The event hub: one kill reported through it with five active quests and 30
// achievements listening (goal < 2 us, no allocation: the walks reuse their
// snapshot buffers).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "AllocationCount.h"
#include "core/PoolManager.h"
#include "engine/core/Templates.h"
#include "engine/math/Random.h"
#include "engine/testing/TestWorld.h"
#include "player/HitEntity.h"
#include "quests/GameEventManager.h"
#include "quests/IAchievement.h"
#include "quests/Qwest.h"
#include "quests/SearchProcessing.h"

namespace {

struct CountingTask : BaseTask {
  long kills = 0;
  void NpcKilledEvent(vg::Vec3, Game::Factions::Faction, HitEntity*, HitEntity*) override {
    ++kills;
  }
};

struct CountingAchievement : IAchievement {
  long kills = 0;
  // Stays false however many kills arrive, so no achievement reports itself finished part-way
  // through the run.
  bool IsDone() const override { return false; }
  void NpcKilledEvent(vg::Vec3, Game::Factions::Faction, HitEntity*, HitEntity*) override {
    ++kills;
  }
};

void BM_NpcKilledThroughHub5Quests30Achievements(benchmark::State& state) {
  vg::TestWorld world;
  auto* hub = world.add<GameEventManager>("GameEventManager");
  std::vector<std::unique_ptr<Qwest>> qs;
  for (int i = 0; i < 5; ++i) {
    auto q = std::make_unique<Qwest>();
    char name[16];
    std::snprintf(name, sizeof name, "Q%d", i);
    q->Name = name;
    q->AddTask(std::make_unique<CountingTask>());
    qs.push_back(std::move(q));
  }
  // Plain pointers are taken before SetQwests is given the vector: afterwards qs no longer owns
  // the quests, but moving the vector leaves each quest at its heap address, so they can be
  // started below.
  std::vector<Qwest*> quests;
  for (auto& q : qs) quests.push_back(q.get());
  hub->SetQwests(std::move(qs));
  // Built at full size because AddAchievement is handed the elements themselves; growing the
  // vector later could move them to other addresses.
  std::vector<CountingAchievement> achievements(30);
  for (auto& a : achievements) hub->AddAchievement(a);
  world.frames(1);
  for (Qwest* q : quests) hub->StartQwest(*q);
  auto* victim = world.add<HitEntity>("Victim");
  INpcKilledListener* listener = INpcKilledListener::Current();
  listener->NpcKilledEvent({1, 0, 2}, Game::Factions::Faction::Gang, *victim, nullptr);  // warm-up
  // Read after the warm-up call, so buffers that grow on the first event are left out of the
  // count.
  const long before = gAllocations;
  for (auto _ : state)
    listener->NpcKilledEvent({1, 0, 2}, Game::Factions::Faction::Gang, *victim, nullptr);
  state.counters["allocsPerEvent"] =
      static_cast<double>(gAllocations - before) / static_cast<double>(state.iterations());
  long heard = 0;
  // A total for the run, warm-up included: if every achievement hears every event, 1,000
  // iterations give 30 x 1,001 = 30,030.
  for (auto& a : achievements) heard += a.kills;
  state.counters["achievementCalls"] = static_cast<double>(heard);
}
BENCHMARK(BM_NpcKilledThroughHub5Quests30Achievements);

}  // namespace

namespace {

struct Marks : IDynamicMarks {
  std::vector<vg::Transform*> targets;
  int AddDinamicMark(const std::string&) override {
    // The index is the mark's number: the first call returns 0, the second 1. The target stays
    // null until SetMarkTarget fills it.
    targets.push_back(nullptr);
    return static_cast<int>(targets.size()) - 1;
  }
  void SetMarkTarget(int mark, vg::Transform* target) override { targets[mark] = target; }
  // Entries stay in place, since erasing one would shift the numbers already handed out.
  void RemoveMark(int) override {}
};

// A collect task's search: 200 pooled people in use, the 5 nearest gang members marked.
void BM_TargetSearch200PooledCandidates(benchmark::State& state) {
  vg::TestWorld world;
  auto* pool = world.add<PoolManager>("PoolManager");
  // Two templates: a pool gives out at most 100 at once.
  vg::SceneObject* prefabs[2] = {world.engine().templates().create("Walker"),
                                 world.engine().templates().create("Stander")};
  for (vg::SceneObject* p : prefabs) {
    // Added before the pool is filled from the prefab, so the pooled copies carry the HitEntity
    // whose faction is set below.
    p->addComponent<HitEntity>();
    pool->InitPoolingPrefab(*p, 100);
  }
  Marks marks;
  IDynamicMarks::Register(&marks);
  vg::Random random(7);
  for (int i = 0; i < 200; ++i) {
    vg::SceneObject* o = pool->GetFromPool(
        *prefabs[i % 2], {random.rangeFloat(-150, 150), 0, random.rangeFloat(-150, 150)},
        vg::Quat::identity());
    // Multiples of 3 become gang members: 0, 3 and so on up to 198, so 67 of the 200 match the
    // search and 133 do not.
    o->getComponent<HitEntity>()->Faction =
        i % 3 ? Game::Factions::Faction::Civilian : Game::Factions::Faction::Gang;
  }
  SearchProcess<HitEntity> search(
      [](HitEntity& h) { return h.Faction == Game::Factions::Faction::Gang; });
  search.countMarks = 5;
  search.Initialize();
  search.Processing();  // warm-up
  const long before = gAllocations;
  for (auto _ : state) search.Processing();
  state.counters["allocsPerSearch"] =
      static_cast<double>(gAllocations - before) / static_cast<double>(state.iterations());
  state.counters["found"] = search.LastFound();
  // Released while the marks are still registered; they are then unregistered before the local
  // object behind them goes out of scope.
  search.Release();
  IDynamicMarks::Unregister(&marks);
}
BENCHMARK(BM_TargetSearch200PooledCandidates);

}  // namespace
