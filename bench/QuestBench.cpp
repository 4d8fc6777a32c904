// The event hub: one kill reported through it with five active quests and 30
// achievements listening (goal < 2 us, no allocation: the walks reuse their
// snapshot buffers).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "AllocationCount.h"
#include "engine/testing/TestWorld.h"
#include "player/HitEntity.h"
#include "quests/GameEventManager.h"
#include "quests/IAchievement.h"
#include "quests/Qwest.h"

namespace {

struct CountingTask : BaseTask {
  long kills = 0;
  void NpcKilledEvent(vg::Vec3, Game::Factions::Faction, HitEntity*, HitEntity*) override { ++kills; }
};

struct CountingAchievement : IAchievement {
  long kills = 0;
  bool IsDone() const override { return false; }
  void NpcKilledEvent(vg::Vec3, Game::Factions::Faction, HitEntity*, HitEntity*) override { ++kills; }
};

void BM_NpcKilledThroughHub5Quests30Achievements(benchmark::State& state) {
  vg::TestWorld world;
  auto* hub = world.add<GameEventManager>("GameEventManager");
  std::vector<std::unique_ptr<Qwest>> qs;
  for (int i = 0; i < 5; ++i) {
    auto q = std::make_unique<Qwest>();
    q->Name = "Q" + std::to_string(i);
    q->AddTask(std::make_unique<CountingTask>());
    qs.push_back(std::move(q));
  }
  std::vector<Qwest*> quests;
  for (auto& q : qs) quests.push_back(q.get());
  hub->SetQwests(std::move(qs));
  std::vector<CountingAchievement> achievements(30);
  for (auto& a : achievements) hub->AddAchievement(a);
  world.frames(1);
  for (Qwest* q : quests) hub->StartQwest(*q);
  auto* victim = world.add<HitEntity>("Victim");
  INpcKilledListener* listener = INpcKilledListener::Current();
  listener->NpcKilledEvent({1, 0, 2}, Game::Factions::Faction::Gang, *victim, nullptr);  // warm-up
  const long before = gAllocations;
  for (auto _ : state)
    listener->NpcKilledEvent({1, 0, 2}, Game::Factions::Faction::Gang, *victim, nullptr);
  state.counters["allocsPerEvent"] =
      static_cast<double>(gAllocations - before) / static_cast<double>(state.iterations());
  long heard = 0;
  for (auto& a : achievements) heard += a.kills;
  state.counters["achievementCalls"] = static_cast<double>(heard);
}
BENCHMARK(BM_NpcKilledThroughHub5Quests30Achievements);

}  // namespace
