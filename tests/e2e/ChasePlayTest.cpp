// A police chase in the demo city, in the real loop: a wanted hero standing at
// a crossing brings a police car that drives to him over the navigation mesh
// from wherever it came in, stops close by and lets an officer out; once the
// hero is forgotten the car leaves out of sight. A real frame shows the police car by the hero.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "controls_camera/ThirdPersonCameraMode.h"
#include "core/PoolManager.h"
#include "core/SectorManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Textures.h"
#include "engine/testing/TestWorld.h"
#include "npc/FactionsManager.h"
#include "player/HitEntity.h"
#include "player/Player.h"
#include "tests/e2e/NewGame.h"
#include "tests/e2e/Wanted.h"
#include "vehicles/Autopilot.h"
#include "vehicles/DrivableVehicle.h"
#include "vehicles/RoadMapPoint.h"
#include "vehicles/TrafficManager.h"
#include "tests/e2e/FrameShot.h"

namespace {

using Game::Factions::Faction;
using Game::Factions::FactionsManager;
using Game::Traffic::Autopilot;
using Game::Traffic::TrafficManager;
using Game::Vehicle::DrivableVehicle;

using e2e::flatDistance;

// The first police car out with its autopilot, or null.
DrivableVehicle* PoliceCar(Autopilot*& pilot) {
  for (const auto& car : TrafficManager::Instance().SpawnedVehicles())
    if (car)
      if (auto* a = car->object().getComponentInChildren<Autopilot>()) {
        pilot = a;
        return car.get();
      }
  return nullptr;
}

struct ChasePlay : ::testing::Test {
  vg::TestWorld world{vg::TestWorld::shippedConfig(VIGIL_RESOURCE_DIR)};
  Player* hero = nullptr;

  // A new game, the hero standing at crossing (0, 0), the traffic started at once.
  void StartAtTheCrossing() {
    e2e::StartNewGame(world, hero, 0.2f);
    if (HasFatalFailure()) return;
    e2e::SetHeroAt(*hero, {0.0f, 0.1f, 0.0f});
    // Traffic starts once the navigation mesh is in (it builds on worker threads at load).
    TrafficManager& traffic = TrafficManager::Instance();
    traffic.cancelInvoke("AwakeDeferred");
    ASSERT_NO_FATAL_FAILURE(e2e::WaitForNavMesh(world));
    if (!traffic.Awaked()) traffic.AwakeDeferred();
  }
  // Two crimes: one star.
  static void Wanted() {
    FactionsManager& factions = FactionsManager::Instance();
    factions.CommitedACrime();
    factions.CommitedACrime();
  }
  // The first police car out within 5 s, its autopilot in pilot.
  DrivableVehicle* NextPoliceCar(Autopilot*& pilot) {
    DrivableVehicle* car = nullptr;
    for (int tick = 0; tick < 20 && !car; ++tick) {
      world.seconds(0.25f);
      e2e::StayWanted();
      car = PoliceCar(pilot);
    }
    return car;
  }
};

TEST_F(ChasePlay, AWantedHeroIsCaughtAnOfficerStepsOutAndTheCarLeavesOnceHeIsForgotten) {
  StartAtTheCrossing();
  if (HasFatalFailure()) return;
  Wanted();
  FactionsManager& factions = FactionsManager::Instance();
  ASSERT_LE(factions.GetPlayerRelationsValue(Faction::Police), -2.0f);

  Autopilot* pilot = nullptr;
  DrivableVehicle* car = NextPoliceCar(pilot);
  ASSERT_NE(car, nullptr) << "no police car came";
  EXPECT_TRUE(pilot->IsWorking()) << "it chases";
  EXPECT_TRUE(car->HasLiveDummyDriver()) << "an officer at the wheel";
  // The hero stands where he is, wherever in the active sectors the car came in.
  const vg::Vec3 standAt = hero->transform().position();
  const float startDistance = flatDistance(car->transform().position(), standAt);

  // A car may be lost on the way: wrecked in a crash at chase speed, or driven out of the
  // active sectors and despawned. The next one out takes up the chase.
  struct Lost {
    std::string why;
    vg::Vec3 at;
  };
  auto lost = std::make_shared<Lost>();  // outlives the test for a car still out at its end
  auto watch = [&] {
    lost->why.clear();
    PoolManager::Instance().AddBeforeReturnEvent(&car->object(), {[lost](vg::SceneObject& o) {
      lost->at = o.transform().position();
      const HitEntity* status = o.getComponentInChildren<HitEntity>();
      if (status && status->IsDead()) lost->why = "wrecked";
      else if (SectorManager::Exists() && !SectorManager::Instance().IsInActiveSector(lost->at))
        lost->why = "out of the active sectors";
      else lost->why = "sent back";
    }});
  };
  watch();
  int carsLost = 0;

  // It closes in on the standing hero and its crew steps out near him.
  float nearest = startDistance;
  for (int tick = 0; tick < 240 && !pilot->DriverExit; ++tick) {  // within 60 s
    world.seconds(0.25f);
    e2e::StayWanted();
    if (!PoolManager::Instance().IsTaken(&car->object())) {
      ASSERT_NE(lost->why, "sent back") << "the police car went away mid-chase";
      ASSERT_LT(++carsLost, 3) << "police car after police car lost";
      std::printf("a police car was lost, %s, %.0f m from the hero\n", lost->why.c_str(),
                  flatDistance(lost->at, standAt));
      tick = 0;
      car = NextPoliceCar(pilot);
      ASSERT_NE(car, nullptr) << "no police car came after the one lost";
      watch();
      continue;
    }
    nearest = std::min(nearest, flatDistance(car->transform().position(), hero->transform().position()));
    if (std::getenv("VIGIL_CHASE_TRACE"))
      std::printf("t %d car (%.1f %.1f %.1f) v %.1f working %d stuck %d thr %.2f steer %.2f paths %d\n", tick,
                  car->transform().position().x, car->transform().position().y, car->transform().position().z,
                  car->MainRigidbody()->velocity().length(), pilot->IsWorking(), pilot->IsStacked(),
                  pilot->LastThrottle(), pilot->LastSteer(), pilot->PathRequests());
  }
  std::printf("police car came from %.0f m; nearest %.1f m\n", startDistance, nearest);
  ASSERT_TRUE(pilot->DriverExit) << "the crew never stepped out; nearest " << nearest << " m";
  EXPECT_LT(flatDistance(car->transform().position(), hero->transform().position()), 20.0f);
  EXPECT_NE(pilot->InstanceDriver(), nullptr) << "an officer stepped out";
  EXPECT_EQ(TrafficManager::Instance().CurrentCopsVehicleCount(), 1);

  // Forgotten: the stars go, and the police car leaves once it is out of the camera's view
  // (the hero walks off up the road, his back to it).
  factions.ChangePlayerRelations(Faction::Police, -factions.GetPlayerRelationsValue(Faction::Police));
  world.seconds(0.5f);
  const vg::Vec3 carAt = car->transform().position();
  const vg::Vec3 heroAt = hero->transform().position();
  const vg::Vec3 fromCar{heroAt.x - carAt.x, 0.0f, heroAt.z - carAt.z};
  const vg::Vec3 away = fromCar.sqrLength() > 1.0f ? fromCar.normalized() : vg::Vec3{0, 0, 1};
  vg::Rigidbody* body = hero->MainRigidbody();
  const vg::Vec3 walkTo = heroAt + away * 40.0f;
  body->setPosition(walkTo);
  body->setRotation(vg::Quat::lookRotation(away));
  hero->transform().setPosition(walkTo);
  hero->transform().setRotation(vg::Quat::lookRotation(away));
  world.frames(1);
  if (auto* follow = world.engine().findObjectOfType<Game::Character::Modes::ThirdPersonCameraMode>())
    follow->PlaceAtFollowPose();
  // The follow camera keeps the turn it finds on itself: it looks up the road, away from the car.
  for (int i = 0; i < 4; ++i) {
    if (vg::Camera* cam = vg::Camera::main()) cam->transform().lookAt(walkTo + away * 50.0f);
    world.frames(1);
  }
  bool gone = false;
  for (int tick = 0; tick < 20 && !gone; ++tick) {  // within 5 s
    if (vg::Camera* cam = vg::Camera::main()) cam->transform().lookAt(walkTo + away * 50.0f);
    world.seconds(0.25f);
    gone = !PoolManager::Instance().IsTaken(&car->object());
  }
  EXPECT_TRUE(gone) << "the police car stayed";
  EXPECT_LE(TrafficManager::Instance().CurrentCopsVehicleCount(), 1) << "only the officer on foot, if still about";
}

// In a window: a police car drives up to the standing hero with its lights flashing.
TEST(WindowSmokeChase, APoliceCarPullsUpByTheHeroWithItsLightsFlashing) {
  vg::TestWorld world(vg::TestWorld::shippedConfig(VIGIL_RESOURCE_DIR));
  if (!e2e::openWindow(world, "police chase")) GTEST_SKIP() << "no window or GL context here";
  auto& renderer = world.engine().service<vg::Renderer>();
  Player* hero = e2e::loadGameInWindow(world);
  ASSERT_NE(hero, nullptr);
  ASSERT_TRUE(TrafficManager::Exists());
  TrafficManager& traffic = TrafficManager::Instance();
  traffic.cancelInvoke("AwakeDeferred");
  traffic.AwakeDeferred();
  FactionsManager& factions = FactionsManager::Instance();
  factions.CommitedACrime();
  factions.CommitedACrime();
  ASSERT_TRUE(traffic.CheckCopsSpawn());
  // A police car on the road ahead of the hero, coming for him.
  const vg::Vec3 heroAt = hero->transform().position();
  const vg::Vec3 ahead = heroAt + hero->transform().forward() * 45.0f;
  RoadMap& map = traffic.CarMap();
  RoadMapPoint* from = traffic.FindClosestRoadPointFullSearch(ahead);
  ASSERT_NE(from, nullptr);
  RoadMapPoint* to = nullptr;
  for (const RoadMapLink& l : from->links)
    if (!to || vg::distance(map[l.index].Point, heroAt) < vg::distance(to->Point, heroAt)) to = &map[l.index];
  ASSERT_NE(to, nullptr);
  DrivableVehicle* car = traffic.PlaceVehicle(*world.engine().templates().get("PoliceCar"),
                                              *world.engine().templates().get("Autopilot"), true, *from, *to, 1);
  ASSERT_NE(car, nullptr);
  Autopilot* pilot = car->object().getComponentInChildren<Autopilot>();
  ASSERT_NE(pilot, nullptr);
  // Until it pulls up (its lights flash while the officer is at the wheel).
  for (int i = 0; i < 150; ++i) {
    world.seconds(0.1f, 0.1f);
    if (flatDistance(car->transform().position(), heroAt) < 14.0f || pilot->DriverExit) break;
  }
  // The follow camera keeps the turn it finds on itself: the player looks at the car.
  for (int i = 0; i < 4; ++i) {
    if (vg::Camera* cam = vg::Camera::main()) cam->transform().lookAt(car->transform().position());
    world.frames(1);
  }
  vg::Image img;
  const std::string shot = e2e::captureFrame(renderer, "vigil-chase.png", img);
  ASSERT_FALSE(shot.empty());
  ASSERT_GT(img.width, 0);
  // The blue lamps of the light bar in the street (below the HUD's police bar, left of its
  // buttons; the sky is paler, the car's paint darker).
  const int lamps = e2e::countPixels(img, 0.1f, 0.62f, 0.25f, 0.85f, [](const uint8_t* px) {
    return px[2] > 200 && px[0] < 110 && px[1] < 170;
  });
  std::printf("police car %.1f m from the hero; lamp pixels: %d\n", flatDistance(car->transform().position(), heroAt),
              lamps);
  EXPECT_GT(lamps, 6) << "no police lights in " << shot;
  EXPECT_LT(flatDistance(car->transform().position(), heroAt), 20.0f) << "it pulled up by the hero";
}

}  // namespace
