// Police chases across the demo city, in the real loop: a police car put on a
// road 150-220 m from a wanted hero standing on a sidewalk (a route of 200-300 m
// round the blocks, some starting away from him) reaches him and lets its
// officer out. Two starts run by default; VIGIL_CHASE_ALL=1 runs all eight.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "controls_camera/ThirdPersonCameraMode.h"
#include "core/PoolManager.h"
#include "core/SectorManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Templates.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/TestWorld.h"
#include "npc/FactionsManager.h"
#include "player/Player.h"
#include "tests/e2e/NewGame.h"
#include "tests/e2e/Wanted.h"
#include "vehicles/Autopilot.h"
#include "vehicles/DrivableVehicle.h"
#include "vehicles/RoadMapPoint.h"
#include "vehicles/TrafficManager.h"

namespace {

using Game::Factions::Faction;
using Game::Factions::FactionsManager;
using Game::Traffic::Autopilot;
using Game::Traffic::TrafficManager;
using Game::Vehicle::DrivableVehicle;

using e2e::flatDistance;

struct Start {
  vg::Vec3 hero;  // on a sidewalk
  int pick;       // which of the far road points, farthest first
  bool away;      // the car starts heading away from him
};

// Road points inside the active sectors (clear of their edge) more than 140 m from at, farthest first.
std::vector<RoadMapPoint*> FarRoadPoints(TrafficManager& traffic, vg::Vec3 at) {
  SectorManager& sectors = SectorManager::Instance();
  const std::vector<int>& active = sectors.ActiveSectors();
  auto inside = [&](vg::Vec3 p) { return std::find(active.begin(), active.end(), sectors.GetSector(p)) != active.end(); };
  RoadMap& map = traffic.CarMap();
  std::vector<RoadMapPoint*> far;
  for (int i = 0; i < map.Count(); ++i) {
    const vg::Vec3 p = map[i].Point;
    if (flatDistance(p, at) <= 140.0f) continue;
    if (inside(p + vg::Vec3{15, 0, 0}) && inside(p - vg::Vec3{15, 0, 0}) && inside(p + vg::Vec3{0, 0, 15}) &&
        inside(p - vg::Vec3{0, 0, 15}))
      far.push_back(&map[i]);
  }
  std::sort(far.begin(), far.end(),
            [&](RoadMapPoint* a, RoadMapPoint* b) { return flatDistance(a->Point, at) > flatDistance(b->Point, at); });
  return far;
}

// Runs one chase; caught when the crew stepped out near the hero within 60 s of game time.
void Chase(const Start& start, int index, bool& caught) {
  caught = false;
  vg::TestWorld world{vg::TestWorld::shippedConfig(VIGIL_RESOURCE_DIR)};
  Player* hero = nullptr;
  e2e::StartNewGame(world, hero, 0.2f);
  ASSERT_NE(hero, nullptr);
  e2e::SetHeroAt(*hero, start.hero);
  world.frames(1);
  if (auto* follow = world.engine().findObjectOfType<Game::Character::Modes::ThirdPersonCameraMode>())
    follow->PlaceAtFollowPose();
  TrafficManager& traffic = TrafficManager::Instance();
  traffic.cancelInvoke("AwakeDeferred");
  ASSERT_NO_FATAL_FAILURE(e2e::WaitForNavMesh(world));
  // Only the one police car about.
  traffic.MaxCountVehicles = 0;
  traffic.MaxCountPedestrians = 0;
  if (!traffic.Awaked()) traffic.AwakeDeferred();
  world.seconds(2.5f);  // the sectors follow the viewer to the hero
  SectorManager& sectors = SectorManager::Instance();
  ASSERT_EQ(sectors.ViewerSector(), sectors.GetSector(start.hero));
  FactionsManager& factions = FactionsManager::Instance();
  factions.CommitedACrime();
  factions.CommitedACrime();
  ASSERT_TRUE(traffic.CheckCopsSpawn());
  traffic.CopsSpawnCooldown = 1e9f;

  const std::vector<RoadMapPoint*> far = FarRoadPoints(traffic, start.hero);
  ASSERT_FALSE(far.empty());
  RoadMapPoint* from = far[static_cast<size_t>(start.pick) % far.size()];
  RoadMap& map = traffic.CarMap();
  RoadMapPoint* to = nullptr;
  for (const RoadMapLink& l : from->links) {
    RoadMapPoint* p = &map[l.index];
    const float d = flatDistance(p->Point, start.hero);
    if (!to || (start.away ? d > flatDistance(to->Point, start.hero) : d < flatDistance(to->Point, start.hero))) to = p;
  }
  ASSERT_NE(to, nullptr);
  DrivableVehicle* car = traffic.PlaceVehicle(*world.engine().templates().get("PoliceCar"),
                                              *world.engine().templates().get("Autopilot"), true, *from, *to, 1);
  ASSERT_NE(car, nullptr);
  Autopilot* pilot = car->object().getComponentInChildren<Autopilot>();
  ASSERT_NE(pilot, nullptr);
  const float startDistance = flatDistance(car->transform().position(), start.hero);
  int stuck = 0;
  bool wasStuck = false;
  float t = 0.0f;
  for (; t < 60.0f && !pilot->DriverExit; t += 0.25f) {
    world.seconds(0.25f);
    e2e::StayWanted();
    ASSERT_TRUE(PoolManager::Instance().IsTaken(&car->object())) << "the police car went away mid-chase";
    stuck += pilot->IsStacked() && !wasStuck;
    wasStuck = pilot->IsStacked();
  }
  std::printf("start %d: from (%.0f %.0f), %.0f m off: %s after %.1f s, %d times stuck\n", index, from->Point.x,
              from->Point.z, startDistance, pilot->DriverExit ? "caught" : "not caught", t, stuck);
  caught = pilot->DriverExit;
  if (caught) {
    EXPECT_LT(flatDistance(car->transform().position(), hero->transform().position()), 20.0f);
    EXPECT_NE(pilot->InstanceDriver(), nullptr) << "an officer stepped out";
  }
}

TEST(LongChasePlay, APoliceCarFromAcrossTheCityReachesTheStandingHero) {
  const Start starts[] = {
      {{150, 0.15f, -91}, 5, false}, {{-191, 0.15f, -150}, 6, true}, {{9, 0.15f, 50}, 0, true},
      {{9, 0.15f, 50}, 3, false},         {{-50, 0.15f, 9}, 1, true},     {{-50, 0.15f, 9}, 4, false},
      {{150, 0.15f, -91}, 2, true},       {{-191, 0.15f, -150}, 0, false},
  };
  const int runs = std::getenv("VIGIL_CHASE_ALL") ? 8 : 2;
  int caught = 0;
  for (int i = 0; i < runs; ++i) {
    bool ok = false;
    Chase(starts[i], i, ok);
    if (HasFatalFailure()) return;
    caught += ok;
  }
  std::printf("caught in %d of %d chases\n", caught, runs);
  EXPECT_EQ(caught, runs);
}

}  // namespace
