// Traffic in the demo city, in the real loop: ten seconds into a new game cars
// come out of sight up to the cap, keep their lanes, never touch one another
// and stop at red; people walk the sidewalks; a wanted hero brings a police
// car after him. A real frame shows the street with its traffic.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/PoolManager.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/TestWorld.h"
#include "npc/BaseNPC.h"
#include "npc/FactionsManager.h"
#include "player/Player.h"
#include "tests/e2e/GameBinary.h"
#include "tests/e2e/NewGame.h"
#include "vehicles/Autopilot.h"
#include "vehicles/DrivableVehicle.h"
#include "vehicles/TrafficDriver.h"
#include "vehicles/TrafficLight.h"
#include "vehicles/TrafficManager.h"

namespace {

using Game::Traffic::TrafficDriver;
using Game::Traffic::TrafficLight;
using Game::Traffic::TrafficManager;
using Game::Vehicle::DrivableVehicle;

// Rides on every traffic car of a run and counts its body touching another traffic car's.
class CarContactProbe : public vg::Component {
  VG_TYPE(CarContactProbe)
 public:
  static inline int touches = 0;
  static inline std::string first;
  void onCollisionEnter(const vg::Collision& c) override { note(c); }
  void onCollisionStay(const vg::Collision& c) override { note(c); }

 private:
  void note(const vg::Collision& c) {
    vg::SceneObject* other = c.rigidbody ? &c.rigidbody->object() : nullptr;
    if (!other || other == &object() || !other->getComponent<CarContactProbe>()) return;
    if (!other->activeInHierarchy() || !object().activeInHierarchy()) return;
    if (touches++ == 0) {
      char where[160];
      const vg::Vec3 p = transform().position();
      std::snprintf(where, sizeof where, " at (%.1f, %.1f) at %.1f s", p.x, p.z, vg::Time::time());
      first = object().name();
      first += " touched ";
      first += other->name();
      first += where;
    }
  }
};
void CarContactProbe::describe(vg::TypeBuilder<CarContactProbe>&) {}
VG_REGISTER(CarContactProbe, "Tests.CarContactProbe")

struct TrafficPlay : ::testing::Test {
  vg::TestWorld world{vg::TestWorld::shippedConfig(VIGIL_RESOURCE_DIR)};
  Player* hero = nullptr;

  void StartAtTheCrossing() {
    e2e::StartNewGame(world, hero, 0.2f);
    vg::Rigidbody* body = hero->MainRigidbody();
    const vg::Vec3 at{0.0f, 0.1f, 0.0f};
    body->setPosition(at);
    body->setVelocity(vg::Vec3::zero());
    hero->transform().setPosition(at);
  }
  TrafficManager& manager() { return TrafficManager::Instance(); }
  // Horizontal distance from p to the nearest edge of a map.
  static float distanceToMap(RoadMap& map, vg::Vec3 p) {
    float best = 1e9f;
    for (int i = 0; i < map.Count(); ++i)
      for (const RoadMapLink& l : map[i].links) {
        const vg::Vec3 a = map[i].Point, b = map[l.index].Point;
        const vg::Vec3 ab{b.x - a.x, 0, b.z - a.z}, ap{p.x - a.x, 0, p.z - a.z};
        const float t = std::clamp(vg::dot(ap, ab) / std::max(ab.sqrLength(), 1e-6f), 0.0f, 1.0f);
        best = std::min(best, (ap - ab * t).length());
      }
    return best;
  }
  static float distanceToLane(TrafficDriver& d, vg::Vec3 p, float& along) {
    const vg::Vec3 lane = d.Target() - d.StartLine();
    const vg::Vec3 off = p - d.StartLine();
    along = vg::dot(off, lane) / lane.sqrLength();
    vg::Vec3 flat = vg::cross(off, lane.normalized());
    return flat.length();
  }
};

TEST_F(TrafficPlay, CarsComeUpToTheCapKeepTheirLanesAndTheCapsHold) {
  StartAtTheCrossing();
  ASSERT_TRUE(TrafficManager::Exists());
  EXPECT_FALSE(manager().Awaked());
  world.seconds(10.0f);
  ASSERT_TRUE(manager().Awaked());
  const int cap = manager().MaxCountVehicles;
  EXPECT_EQ(cap, 5);
  int most = 0;
  float worstMidLeg = 0.0f;
  int midLegSamples = 0;
  int carsWithoutFigure = 0;
  CarContactProbe::touches = 0;
  for (int tick = 0; tick < 120; ++tick) {  // 60 s
    // Frame by frame, so every car carries its probe from its first physics steps.
    const float tickEnd = vg::Time::time() + 0.5f;
    while (vg::Time::time() < tickEnd) {
      world.frames(1);
      for (const auto& car : manager().SpawnedVehicles())
        if (car && !car->getComponent<CarContactProbe>()) car->object().addComponent<CarContactProbe>();
    }
    ASSERT_LE(manager().CurrentVehicleCount(), cap);
    ASSERT_LE(manager().CurrentPedestrianCount(), manager().MaxCountPedestrians);
    most = std::max(most, manager().CurrentVehicleCount());
    for (const auto& car : manager().SpawnedVehicles()) {
      // Every traffic car has somebody at the wheel.
      if (!car->HasLiveDummyDriver()) ++carsWithoutFigure;
      TrafficDriver* d = car->object().getComponentInChildren<TrafficDriver>();
      if (!d || !d->IsControlled || d->CalculatingStartSpeed()) continue;
      float along = 0.0f;
      const float off = distanceToLane(*d, car->MainRigidbody()->position(), along);
      if (along > 0.3f && along < 0.7f) {
        worstMidLeg = std::max(worstMidLeg, off);
        ++midLegSamples;
      }
    }
  }
  EXPECT_EQ(most, cap);
  EXPECT_EQ(CarContactProbe::touches, 0) << "no two traffic cars touch: " << CarContactProbe::first;
  EXPECT_EQ(carsWithoutFigure, 0);
  EXPECT_GT(midLegSamples, 20);
  EXPECT_LT(worstMidLeg, 1.0f);
  // People from the mixes walk the sidewalks.
  EXPECT_GT(manager().CurrentPedestrianCount(), 0);
  for (const auto& npc : manager().SpawnedNpcs()) {
    EXPECT_EQ(npc->CurrentControllerType(), BaseNPC::NPCControllerType::Pedestrian);
    EXPECT_LT(distanceToMap(manager().PedestrianMap(), npc->transform().position()), 3.0f)
        << "a walker off the sidewalks and zebras";
  }
}

TEST_F(TrafficPlay, ACarAtARedLightWaitsBehindTheStopBoxAndGoesOnGreen) {
  StartAtTheCrossing();
  world.seconds(10.0f);
  ASSERT_TRUE(manager().Awaked());
  // The east-west light of the crossing at (100, 0), and a car sent east toward it.
  TrafficLight* light = nullptr;
  for (TrafficLight* l : world.engine().findObjectsOfType<TrafficLight>())
    if (l->object().name() == "LightX_4_3") light = l;
  ASSERT_NE(light, nullptr);
  using Color = TrafficLight::TrafficLightColor;
  // Just turned red: 10 s of red ahead (its two halves join across the cycle's end).
  Color before = light->CurrentColor();
  for (int i = 0; i < 400; ++i) {
    world.seconds(0.1f);
    if (before == Color::Yellow && light->CurrentColor() == Color::Red) break;
    before = light->CurrentColor();
  }
  ASSERT_EQ(light->CurrentColor(), Color::Red);
  RoadMap& map = manager().CarMap();
  RoadMapPoint* crossing = manager().FindClosestRoadPointFullSearch({100, 0, 0});
  RoadMapPoint* approach = manager().FindClosestRoadPointFullSearch({66.7f, 0, 0});
  ASSERT_NE(crossing, nullptr);
  ASSERT_NE(approach, nullptr);
  vg::SceneObject* carTemplate = world.engine().templates().get("MiniCar");
  vg::SceneObject* driverTemplate = world.engine().templates().get("TrafficDriver");
  DrivableVehicle* car = manager().PlaceVehicle(*carTemplate, *driverTemplate, false, *approach, *crossing, 1);
  ASSERT_NE(car, nullptr);
  (void)map;
  vg::Rigidbody* body = car->MainRigidbody();
  const float halfLength = 3.7f / 2;
  // Red (and yellow after it): it waits with its nose behind the stop box (x 88 to 89).
  while (light->CurrentColor() != Color::Green) {
    world.seconds(0.1f);
    ASSERT_LT(body->position().x + halfLength, 88.2f) << "passed a lit stop box";
  }
  EXPECT_LT(body->velocity().length(), 0.5f) << "standing at the light";
  EXPECT_GT(body->position().x, 66.7f + 5.0f) << "it drove up to the light";
  const float stoppedAt = body->position().x;
  world.seconds(10.0f);
  EXPECT_GT(vg::distance(body->position(), {stoppedAt, body->position().y, -1.75f}), 3.0f)
      << "and went on at green";
}

TEST_F(TrafficPlay, TwoCrimesBringAPoliceCarThatChasesTheHero) {
  StartAtTheCrossing();
  world.seconds(10.0f);
  auto& factions = Game::Factions::FactionsManager::Instance();
  factions.CommitedACrime();
  factions.CommitedACrime();
  ASSERT_LE(factions.GetPlayerRelationsValue(Game::Factions::Faction::Police), -2.0f);
  bool police = false;
  for (int tick = 0; tick < 20 && !police; ++tick) {  // within 10 s
    world.seconds(0.5f);
    police = manager().CurrentCopsVehicleCount() > 0;
  }
  EXPECT_TRUE(police);
  EXPECT_LE(manager().CurrentCopsVehicleCount(), 1) << "one star, one police car";
  int chasers = 0;
  for (const auto& car : manager().SpawnedVehicles())
    if (car->object().name().rfind("PoliceCar", 0) == 0) {
      ++chasers;
      EXPECT_EQ(car->object().getComponentInChildren<TrafficDriver>(), nullptr) << "police leave the lanes";
      Game::Traffic::Autopilot* a = car->object().getComponentInChildren<Game::Traffic::Autopilot>();
      ASSERT_NE(a, nullptr);
      EXPECT_TRUE(a->IsWorking()) << "it chases the hero";
      EXPECT_TRUE(car->HasLiveDummyDriver()) << "an officer at the wheel";
    }
  EXPECT_EQ(chasers, manager().CurrentCopsVehicleCount());
}

// A real frame up the street from the start, the traffic out: the lights of the
// crossing ahead show their lamps (the HUD's own red and green stay out of the band).
TEST(WindowSmokeTraffic, AFrameOfTheStreetShowsItsTrafficLights) {
  const e2e::WindowShot run = e2e::gameSceneShot("traffic-window", 240);
  if (run.noWindow) GTEST_SKIP() << "no window here: " << run.output;
  ASSERT_TRUE(run.ok) << run.output;
  const vg::Image& img = run.image;
  int lamps = 0;
  // The street between the buildings, above the parked cars, below the HUD bars.
  for (int y = img.height * 30 / 100; y < img.height * 55 / 100; ++y)
    for (int x = img.width * 35 / 100; x < img.width * 55 / 100; ++x) {
      const uint8_t* px = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
      const bool red = px[0] > 180 && px[1] < 80 && px[2] < 80;
      const bool green = px[1] > 170 && px[0] < 110 && px[2] < 130;
      lamps += red || green;
    }
  EXPECT_GT(lamps, 4) << "no lit traffic light in " << run.shot;
  std::filesystem::copy_file(run.shot, std::filesystem::temp_directory_path() / "vigil-traffic-last.png",
                             std::filesystem::copy_options::overwrite_existing);
}

}  // namespace
