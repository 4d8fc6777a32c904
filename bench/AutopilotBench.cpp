// Eight police cars chasing the hero through the demo city: the autopilots'
// own work per physics step (their steps called here, the physics stepped
// apart from the timing), and how often each asks for a path.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/GameScene.h"
#include "core/SectorManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/testing/TestWorld.h"
#include "npc/FactionsManager.h"
#include "player/Player.h"
#include "vehicles/Autopilot.h"
#include "vehicles/DrivableVehicle.h"
#include "vehicles/TrafficManager.h"

namespace {

using Game::Traffic::Autopilot;
using Game::Traffic::TrafficManager;

void BM_AutopilotChaseStep(benchmark::State& state) {
  vg::log::setLevel(vg::LogLevel::Error);
  vg::TestWorld world(vg::TestWorld::shippedConfig(VIGIL_RESOURCE_DIR));
  loadGameSettled(world.engine());
  world.frames(2);
  auto* hero = world.engine().findObjectOfType<Player>();
  if (!TrafficManager::Exists() || !SectorManager::Exists() || !hero) {
    state.SkipWithError("the Game scene has no traffic manager or hero");
    return;
  }
  TrafficManager& m = TrafficManager::Instance();
  m.cancelInvoke("AwakeDeferred");
  m.AwakeDeferred();
  m.SetMaxCountVehicles(0);  // only the police in the streets
  m.SetMaxCountPedestrians(0);
  auto& factions = Game::Factions::FactionsManager::Instance();
  factions.CommitedACrime();
  factions.CommitedACrime();
  m.CopsPerStar = 8;
  m.CheckCopsSpawn();
  // Eight cars on road points of the active sectors, 60 to 250 m from the hero.
  vg::SceneObject* car = world.engine().templates().get("PoliceCar");
  vg::SceneObject* driver = world.engine().templates().get("Autopilot");
  RoadMap& map = m.CarMap();
  const vg::Vec3 heroAt = hero->transform().position();
  std::vector<Autopilot*> pilots;
  for (int i = 0; i < map.Count() && pilots.size() < 8; i += 7) {
    RoadMapPoint& from = map[i];
    const float d = vg::distance(from.Point, heroAt);
    if (d < 60.0f || d > 250.0f || from.links.empty()) continue;
    if (!SectorManager::Instance().IsInActiveSector(from.Point)) continue;
    RoadMapPoint& to = map[from.links.front().index];
    if (Game::Vehicle::DrivableVehicle* v = m.PlaceVehicle(*car, *driver, true, from, to, 1))
      if (auto* a = v->object().getComponentInChildren<Autopilot>()) pilots.push_back(a);
  }
  if (pilots.size() < 8) {
    state.SkipWithError("fewer than eight police cars placed");
    return;
  }
  world.fixedSteps(30);  // under way
  state.counters["outAtStart"] = static_cast<double>(m.CurrentCopsVehicleCount());
  // Their own steps are called here, one per physics step; the crews stay aboard (no catch-up
  // ends the chase while it is measured).
  for (Autopilot* a : pilots) {
    a->setEnabled(false);
    a->MaxDistanceToDrop = 0.0f;
  }
  std::vector<int> asked;
  for (Autopilot* a : pilots) asked.push_back(a->PathRequests());
  int steps = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Still wanted (the police forget 20 s after a crime).
    if (const float r = factions.GetPlayerRelationsValue(Game::Factions::Faction::Police); r > -2.0f)
      factions.ChangePlayerRelations(Game::Factions::Faction::Police, -2.0f - r);
    world.fixedSteps(1);
    state.ResumeTiming();
    for (Autopilot* a : pilots) {
      a->fixedUpdate();
      a->update();
    }
    ++steps;
  }
  // Asked by the cars still chasing at the end (a car that left the active sectors went back
  // to its pool on the way).
  int requests = 0, working = 0, out = 0;
  for (size_t i = 0; i < pilots.size(); ++i) {
    out += pilots[i]->DriverExit;
    if (!pilots[i]->IsWorking()) continue;
    requests += pilots[i]->PathRequests() - asked[i];
    ++working;
  }
  state.counters["crewOut"] = out;
  state.counters["stillOut"] = static_cast<double>(m.CurrentCopsVehicleCount());
  const double seconds = steps * static_cast<double>(vg::Time::fixedDeltaTime());
  state.counters["cars"] = static_cast<double>(pilots.size());
  state.counters["chasing"] = working;
  state.counters["pathsPerCarPerSecond"] = seconds > 0 && working ? requests / (seconds * working) : 0.0;
  state.SetLabel("8 chasing police cars, the autopilots' own work per physics step");
}
BENCHMARK(BM_AutopilotChaseStep)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace
