// Factions and the entity registry: an alarm over 200 registered NPCs with 20
// in range, their sight casts included (goal < 100 us); a relation question
// over a table of 30 pairs (goal < 50 ns); and the registry dropping members
// whose objects were destroyed (the count stays flat under churn).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/testing/TestWorld.h"
#include "npc/EntityManager.h"
#include "npc/FactionsManager.h"
#include "npc/IStatusNpc.h"
#include "player/Player.h"
#include "player/PlayerManager.h"

namespace FactionsBenchParts {
// An entity that is also an alarm listener: it only counts the alarms that reach it, so the
// benchmark can tell afterwards which NPCs were alerted.
class ListeningNpc : public HitEntity, public IStatusNpc {
  VG_TYPE(ListeningNpc)
 public:
  int alarms = 0;
  void OnStatusAlarm(HitEntity*) override { ++alarms; }
  bool IsCoward() const override { return true; }
};
}  // namespace FactionsBenchParts

void FactionsBenchParts::ListeningNpc::describe(vg::TypeBuilder<ListeningNpc>& b) {
  b.inherit<HitEntity>();
}
VG_REGISTER(FactionsBenchParts::ListeningNpc, "Bench.ListeningNpc")

namespace {

using FactionsBenchParts::ListeningNpc;
using Game::Character::Extras::EntityManager;
using Game::Factions::Faction;
using Game::Factions::FactionsManager;
using Game::Factions::NpcRelations;
using Game::Factions::Relations;

void BM_OverallAlarm200Registered20InRange(benchmark::State& state) {
  vg::TestWorld world;
  auto* hero = world.add<Player>("Hero");
  hero->Faction = Faction::Player;
  world.add<PlayerManager>("PlayerManager")->PlayerSignlineMask = vg::layers::mask({"Default"});
  EntityManager::Instance().RegisterPlayer(*hero);
  // A block of street furniture for the sight casts to pass by.
  for (int i = 0; i < 200; ++i) {
    auto* box = world.add<vg::BoxCollider>("Prop");
    box->setSize({1, 1, 1});
    // Five rows of 40 boxes, 3 m apart: i = 85 gives column 5 and row 2, so x = -45 and z = 38.
    // The nearest row is at z = 30, beyond the 20 m alarm radius.
    box->transform().setPosition({-60.0f + 3.0f * (i % 40), 0.5f, 30.0f + 4.0f * (i / 40)});
  }
  std::vector<ListeningNpc*> npcs;
  for (int i = 0; i < 200; ++i) {
    auto* n = world.add<ListeningNpc>("Npc");
    n->Faction = Faction::Civilian;
    const float a = static_cast<float>(i) * 0.7f;
    // The first 20 stand 5 to 14.5 m from the origin, inside the 20 m radius; the rest start at 60
    // m (i = 20) and reach 239 m. The angle step of 0.7 rad spreads them around the centre.
    const float r = i < 20 ? 5.0f + 0.5f * static_cast<float>(i) : 40.0f + static_cast<float>(i);
    n->transform().setPosition({r * std::sin(a), 0.0f, r * std::cos(a)});
    n->Initialization();
    npcs.push_back(n);
  }
  world.fixedSteps(1);
  EntityManager& registry = EntityManager::Instance();
  for (auto _ : state) registry.OverallAlarm(hero, npcs[0], {0, 0, 0}, 20.0f, /*melee=*/true);
  int heard = 0;
  // Counts NPCs alerted at least once, not alarms, since each NPC's tally builds up over all
  // iterations.
  for (auto* n : npcs) heard += n->alarms > 0;
  state.counters["alarmed"] = heard;
}
BENCHMARK(BM_OverallAlarm200Registered20InRange)->Unit(benchmark::kMicrosecond);

void BM_GetRelationsOver30Pairs(benchmark::State& state) {
  vg::TestWorld world;
  auto* factions = world.add<FactionsManager>("FactionsManager");
  std::vector<NpcRelations> pairs;
  std::vector<std::pair<Faction, Faction>> questions;
  // Values 2 to 10 with a < b offer 36 distinct pairs. The size test in both loops stops at 30: 8
  // + 7 + 6 + 5 + 4, ending with the pair (6, 10).
  for (int a = 2; a <= 10 && pairs.size() < 30; ++a)
    for (int b = a + 1; b <= 10 && pairs.size() < 30; ++b) {
      pairs.push_back({static_cast<Faction>(a), static_cast<Faction>(b), Relations::Hostile});
      // Asked in the reverse of the stored order: the pair (2, 3) is queried as (3, 2), so the
      // lookup is timed for swapped arguments.
      questions.emplace_back(static_cast<Faction>(b), static_cast<Faction>(a));
    }
  factions->RelationTables().SetDefaults({{Faction::Gang, -3.0f}, {Faction::Police, 0.0f}}, pairs);
  size_t i = 0;
  int hostile = 0;
  for (auto _ : state) {
    const auto& q = questions[i];
    // Wraps by comparison rather than a modulo, which keeps a division out of a figure measured in
    // nanoseconds.
    i = i + 1 == questions.size() ? 0 : i + 1;
    hostile += factions->GetRelations(q.first, q.second) == Relations::Hostile;
    benchmark::DoNotOptimize(hostile);
  }
  state.counters["pairs"] = static_cast<double>(pairs.size());
  // Zero means the table still holds just its 30 pairs after all the questions; a lookup that
  // inserted the swapped pair would show up here as a positive number.
  state.counters["tableGrew"] =
      static_cast<double>(factions->RelationTables().CountNPCRelations()) - 30.0;
}
BENCHMARK(BM_GetRelationsOver30Pairs);

// Bodies made, registered, killed and destroyed over and over: the registry's
// sets stay as small as the living ones.
void BM_RegistryDropsDestroyedMembers(benchmark::State& state) {
  EntityManager& registry = EntityManager::Instance();
  // The registry is shared by the whole process, so entries left by earlier benchmarks are swept
  // first and whatever remains becomes the base that later counts subtract.
  registry.SweepDestroyed();
  const size_t base = registry.EnemyCount() + registry.KilledCount();
  vg::TestWorld world;
  size_t peak = 0;
  for (auto _ : state) {
    vg::SceneObject* o = world.create("Passer-by");
    auto* e = o->addComponent<HitEntity>();
    e->Initialization();
    e->Die();
    vg::engine().destroyImmediate(o);
    // Taken after the destruction, so it shows how many dead entries are held between sweeps. Both
    // sets are summed so that a body counts whether it is listed as an enemy or as killed.
    peak = std::max(peak, registry.EnemyCount() + registry.KilledCount() - base);
  }
  // This last sweep comes before the final count, so heldAfterSweep shows only what sweeping could
  // not remove.
  registry.SweepDestroyed();
  state.counters["peakHeld"] = static_cast<double>(peak);
  state.counters["heldAfterSweep"] =
      static_cast<double>(registry.EnemyCount() + registry.KilledCount() - base);
}
BENCHMARK(BM_RegistryDropsDestroyedMembers);

}  // namespace
