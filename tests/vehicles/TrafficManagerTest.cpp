// The traffic manager's spawning: police by stars with their cooldown, the
// caps, out-of-sight spots, blocked lanes, the per-sector pedestrian mix and
// the counts after cars and people go back to their pools.
#include <gtest/gtest.h>

#include "TrafficWorld.h"
#include "core/QualityManager.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "npc/BaseNPC.h"
#include "npc/FactionsManager.h"
#include "vehicles/CivilianWeightObject.h"

namespace {

using namespace traffic_test;
using Game::Factions::Faction;
using Game::Factions::FactionsManager;

struct PoliceWorld : TrafficWorld {
  PoliceWorld() {
    factions = world.add<FactionsManager>("FactionsManager");
    world.frames(1);
    manager->CopsPerStar = 1;
    manager->CopsSpawnCooldown = 1.0f;
  }
  void wanted(float relation) {
    factions->ChangePlayerRelations(Faction::Police, relation - factions->GetPlayerRelationsValue(Faction::Police));
  }
  FactionsManager* factions = nullptr;
};

TEST(TrafficManager, PoliceComeFromOneStarOnePerStar) {
  PoliceWorld w;
  w.straightRoad();
  struct Case {
    float relation;
    bool police;
    int max;
  } cases[] = {{0.0f, false, 0}, {-1.9f, false, 0}, {-2.0f, true, 1}, {-4.5f, true, 2}};
  for (const Case& c : cases) {
    w.wanted(c.relation);
    EXPECT_EQ(w.manager->CheckCopsSpawn(), c.police) << c.relation;
    EXPECT_EQ(w.manager->MaxCopsVehicle(), c.max) << c.relation;
  }
}

TEST(TrafficManager, APoliceCarCountsUntilItGoesAndTheNextWaitsTheCooldown) {
  PoliceWorld w;
  w.straightRoad();  // not started: only this test's car is out
  w.wanted(-2.0f);
  ASSERT_TRUE(w.manager->CheckCopsSpawn());
  DrivableVehicle* police = w.car(2, "PoliceCar", true);
  ASSERT_NE(police, nullptr);
  EXPECT_EQ(w.manager->CurrentCopsVehicleCount(), 1);
  EXPECT_FALSE(w.manager->CheckCopsSpawn()) << "one star, one police car";
  w.pool->ReturnToPool(&police->object());
  EXPECT_EQ(w.manager->CurrentCopsVehicleCount(), 0);
  EXPECT_EQ(w.manager->CurrentVehicleCount(), 0);
  EXPECT_FALSE(w.manager->CheckCopsSpawn()) << "the cooldown runs from reaching the limit";
  w.world.seconds(1.1f);
  EXPECT_TRUE(w.manager->CheckCopsSpawn());
}

TEST(TrafficManager, SpawnsOutOfSightUpToTheCapAndNotMore) {
  TrafficWorld w({0, 2, 0});
  w.straightRoad(-300, 300, 30);
  w.start();
  w.manager->MaxCountVehicles = 3;
  for (int i = 0; i < 12; ++i) w.manager->SlowUpdate();
  EXPECT_EQ(w.manager->CurrentVehicleCount(), 3);
  EXPECT_EQ(static_cast<int>(w.manager->SpawnedVehicles().size()), 3);
  for (const auto& car : w.manager->SpawnedVehicles()) {
    const vg::Vec3 p = car->transform().position();
    EXPECT_GT(std::sqrt(p.x * p.x + p.z * p.z), 100.0f) << "beyond the inner circle";
  }
  // Lowered below the count: nothing more until enough have gone.
  w.manager->SetMaxCountVehicles(2);
  w.manager->SlowUpdate();
  EXPECT_EQ(w.manager->CurrentVehicleCount(), 3);
  w.pool->ReturnToPool(&w.manager->SpawnedVehicles().front()->object());
  w.pool->ReturnToPool(&w.manager->SpawnedVehicles().front()->object());
  EXPECT_EQ(w.manager->CurrentVehicleCount(), 1);
  w.manager->SlowUpdate();
  EXPECT_EQ(w.manager->CurrentVehicleCount(), 2);
}

TEST(TrafficManager, InsideTheInnerCircleNothingSpawns) {
  TrafficWorld w({0, 2, 0});
  w.straightRoad(-90, 90, 30);  // every point within 100 m of the viewer
  w.start();
  for (int i = 0; i < 5; ++i) w.manager->SlowUpdate();
  EXPECT_EQ(w.manager->CurrentVehicleCount(), 0);
}

TEST(TrafficManager, ABlockedLaneIsSkippedAndAllBlockedSpawnsNothing) {
  TrafficWorld w({0, 2, 0});
  w.straightRoad(150, 180, 30);  // one leg, both ends beyond the inner circle
  w.start();
  // A parked body on every lane start.
  std::vector<vg::SceneObject*> blockers;
  for (float x : {150.0f, 180.0f})
    for (float z : {-1.75f, 1.75f}) {
      vg::SceneObject* b = w.world.create("Blocker");
      b->setLayer(vg::layers::nameToLayer("BigDynamic"));
      b->transform().setPosition({x, 0.5f, z});
      b->addComponent<vg::BoxCollider>()->size = {1, 1, 1};
      blockers.push_back(b);
    }
  w.world.fixedSteps(1);
  for (int i = 0; i < 6; ++i) w.manager->SlowUpdate();
  EXPECT_EQ(w.manager->CurrentVehicleCount(), 0);
  for (vg::SceneObject* b : blockers) b->setActive(false);
  w.world.fixedSteps(1);
  w.manager->SlowUpdate();
  EXPECT_EQ(w.manager->CurrentVehicleCount(), 1);
}

// Roads run along sector edges: a lane start over the edge of the active block is no spot,
// so no car is placed there only to be taken back at its first sector check.
TEST(TrafficManager, ALaneStartingOutsideTheActiveSectorsIsNoSpawnSpot) {
  PoliceWorld w;
  w.camera->transform().setPosition({0, 2, 0});
  w.world.seconds(2.5f);  // the sectors follow the viewer: active z from -100 on
  // One leg on the edge z = -100: eastbound lanes lie south of it (outside), westbound north.
  w.straightRoad(150, 180, 30, 2, -100.0f);
  w.start();
  w.manager->MaxCountVehicles = 0;  // only this test's spawns, until the police part
  ASSERT_TRUE(w.sectors->IsInActiveSector({150, 0, -99}));
  ASSERT_FALSE(w.sectors->IsInActiveSector({150, 0, -101}));
  struct Case {
    int from;  // its one neighbour gives the way
    int spawned;
  } cases[] = {{0, 0}, {1, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(w.manager->SpawnVehicleAtPoint(-1, c.from), c.spawned) << c.from;
    w.world.fixedSteps(2);
    EXPECT_EQ(w.manager->CurrentVehicleCount(), c.spawned) << c.from;
    for (const auto& car : w.manager->SpawnedVehicles())
      EXPECT_TRUE(w.sectors->IsInActiveSector(car->transform().position()));
    while (!w.manager->SpawnedVehicles().empty())
      w.pool->ReturnToPool(&w.manager->SpawnedVehicles().front()->object());
  }
  // Wanted: the police car comes on the first tick that finds the westbound lane, and stays.
  w.wanted(-2.0f);
  w.manager->MaxCountVehicles = 5;
  for (int i = 0; i < 8 && w.manager->CurrentCopsVehicleCount() == 0; ++i) {
    w.manager->SlowUpdate();
    w.world.fixedSteps(2);
  }
  EXPECT_EQ(w.manager->CurrentCopsVehicleCount(), 1);
  w.world.seconds(1.0f);
  EXPECT_EQ(w.manager->CurrentCopsVehicleCount(), 1);
}

TEST(TrafficManager, CarsWithoutTheirPartsOrAnEmptyListAreErrorsOnce) {
  TrafficWorld w({0, 2, 0});
  w.straightRoad(150, 300, 30);
  w.start();
  vg::LogCapture log;
  w.manager->m_CitizenSpawnVehicles.m_VehicleList.m_Details.clear();
  for (int i = 0; i < 3; ++i) w.manager->SlowUpdate();
  EXPECT_EQ(log.count(vg::LogLevel::Error), 1);
  EXPECT_EQ(w.manager->CurrentVehicleCount(), 0);
}

TEST(TrafficManager, TheStoredCapsAreReadAtCreation) {
  vg::TestWorld world;
  QualityManager::SetCountVehicles(7);
  QualityManager::SetCountPedestrians(4);
  auto* m = world.add<TrafficManager>("TrafficManager");
  EXPECT_EQ(m->MaxCountVehicles, 7);
  EXPECT_EQ(m->MaxCountPedestrians, 4);
  QualityManager::SetCountVehicles(9);
  EXPECT_EQ(m->MaxCountVehicles, 9) << "and follows the settings afterwards";
  QualityManager::SetCountVehicles(5);
  QualityManager::SetCountPedestrians(5);
}

TEST(TrafficManager, AWeightObjectOfferingSomethingOtherThanPeopleLosesThatTemplate) {
  TrafficWorld w({0, 2, 0});
  // A sidewalk ring around the viewer's sector.
  RoadMap& walk = w.manager->PedestrianMap();
  const vg::Vec3 ring[] = {{20, 0, 20}, {80, 0, 20}, {80, 0, 80}, {20, 0, 80}};
  for (const vg::Vec3& p : ring) {
    walk.m_Details.push_back({});
    walk.m_Details.back().Point = p;
  }
  for (int i = 0; i < 4; ++i) {
    walk[i].links.push_back({(i + 1) % 4, 0.0f});
    walk[(i + 1) % 4].links.push_back({i, 0.0f});
  }
  vg::SceneObject* root = w.world.create("Weights");
  auto* weight = w.world.add<CivilianWeightObject>("Weight", root);
  weight->transform().setPosition({50, 0, 50});
  weight->Distribution.Chances = {{vg::TemplateRef("NpcCivilian"), 50.0f}, {vg::TemplateRef("MiniCar"), 50.0f}};
  w.manager->CiviliansWeightPoints = root;
  vg::LogCapture log;
  w.start();
  EXPECT_TRUE(log.containsAt(vg::LogLevel::Error, "Weight object 'Weight' contains not suitable prefab = MiniCar"));
  const PrefabDistribution* mix = w.manager->SectorMix(w.sectors->GetSector({50, 0, 50}));
  ASSERT_NE(mix, nullptr);
  ASSERT_EQ(mix->Chances.size(), 1u);
  EXPECT_EQ(mix->Chances[0].Prefab.name, "NpcCivilian");
}

}  // namespace
