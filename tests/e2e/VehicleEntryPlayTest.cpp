// Getting into a parked car of the demo city and out again in the real loop:
// new game, the G key walks the hero on the navigation mesh to the nearest
// car's door and into the seat (car panel, vehicle camera), W drives it up
// the gears, S brakes it to a stop and G puts him back on the street; G at
// speed throws him out as a ragdoll that gets up again.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>

#include "NewGame.h"
#include "controls_camera/CameraManager.h"
#include "controls_camera/CameraMode.h"
#include "controls_camera/ControlPanel.h"
#include "controls_camera/ControlsPanelManager.h"
#include "core/PoolManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "engine/render/Textures.h"
#include "engine/render/Window.h"
#include "engine/testing/TestWorld.h"
#include "player/DamageType.h"
#include "player/HitEntity.h"
#include "player/IDrivableVehicle.h"
#include "player/Player.h"
#include "player/PlayerInteractionsManager.h"
#include "vehicles/CarController.h"
#include "vehicles/DrivableCar.h"
#include "vehicles/TrafficManager.h"

namespace {

using Game::GlobalComponent::ControlsPanelManager;
using Game::GlobalComponent::ControlsType;
using Game::Vehicle::CarController;
using Game::Vehicle::DrivableCar;
using Game::Traffic::TrafficManager;

float horizontalDistance(vg::Vec3 a, vg::Vec3 b) {
  return std::hypot(a.x - b.x, a.z - b.z);
}

// The nearest parked car within 30 m of the hero with a free street ahead (facing south).
DrivableCar* CarWithAFreeStreet(vg::Engine& engine, vg::Vec3 from) {
  DrivableCar* best = nullptr;
  for (DrivableCar* car : engine.findObjectsOfType<DrivableCar>()) {
    if (!car->object().activeInHierarchy() || car->transform().forward().z > -0.9f) continue;
    if (car->CurrentDriver) continue;  // a traffic car passing by, not a parked one
    const float d = horizontalDistance(car->transform().position(), from);
    if (d < 30.0f && (!best || d < horizontalDistance(best->transform().position(), from)))
      best = car;
  }
  return best;
}

struct VehicleEntryPlay : ::testing::Test {
  vg::TestWorld world;
  Player* hero = nullptr;
  PlayerInteractionsManager* manager = nullptr;

  vg::Input& input() { return world.engine().service<vg::Input>(); }

  void StartNewGame() {
    ASSERT_NO_FATAL_FAILURE(e2e::StartNewGame(world, hero));
    manager = PlayerInteractionsManager::Instance();
    ASSERT_NE(manager, nullptr);
    // The walk needs the city's navigation mesh.
    ASSERT_NO_FATAL_FAILURE(e2e::WaitForNavMesh(world));
  }

  void tap(vg::Key key) {
    input().keyEvent(key, true);
    world.frames(2);
    input().keyEvent(key, false);
    world.frames(1);
  }

  // No more traffic cars, and those about go back to their pool.
  void ClearTheTraffic() {
    ASSERT_TRUE(TrafficManager::Exists());
    TrafficManager& traffic = TrafficManager::Instance();
    traffic.SetMaxCountVehicles(0);
    for (const auto& ref : std::vector<vg::Ref<Game::Vehicle::DrivableVehicle>>(traffic.SpawnedVehicles()))
      if (ref.get()) PoolManager::Instance().ReturnToPool(&ref.get()->object());
    EXPECT_EQ(traffic.CurrentVehicleCount(), 0);
  }

  // Runs frames until done() or the game-time limit; whether it came true.
  bool framesUntil(float seconds, const std::function<bool()>& done) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
      if (done()) return true;
      world.frames(1);
    }
    return done();
  }

  // How far the hero's hips are from the seat's (large when either is missing).
  float HipsOnTheSeat() const {
    vg::SceneObject* hips = manager->CharacterHips();
    vg::SceneObject* seat = manager->DriverHips();
    if (!hips || !seat) return 1000.0f;
    return vg::distance(hips->transform().position(), seat->transform().position());
  }

  // The hero steps onto the pavement beside that car and G walks him into it. Returns it, seated.
  DrivableCar* GetIntoTheNearestCar() {
    DrivableCar* parked = CarWithAFreeStreet(world.engine(), hero->transform().position());
    if (!parked) {
      ADD_FAILURE() << "no parked car beside the start";
      return nullptr;
    }
    const vg::Vec3 at = parked->transform().position();
    const vg::Vec3 kerb{at.x + (at.x < hero->transform().position().x ? 2.8f : -2.8f), 0.15f, at.z};
    EXPECT_TRUE(manager->TeleportPlayerToPosition(kerb));
    world.seconds(1.0f);
    EXPECT_LT(horizontalDistance(hero->transform().position(), kerb), 0.5f);
    EXPECT_TRUE(manager->GetInButtonShown());
    auto* car = dynamic_cast<DrivableCar*>(manager->LastDrivableVehicle());
    if (car != parked) {
      ADD_FAILURE() << "the get-in button does not act on the car beside the hero";
      return nullptr;
    }
    EXPECT_LT(horizontalDistance(car->transform().position(), hero->transform().position()),
              PlayerInteractionsManager::distanceForDisableGetIn);
    tap(vg::Key::G);
    EXPECT_TRUE(hero->MoveToCar || manager->IsInVehicle());
    if (!framesUntil(8.0f, [&] { return manager->IsInVehicle(); })) {
      ADD_FAILURE() << "the hero did not reach the door";
      return nullptr;
    }
    // The get-in clip ends bending him onto the seat.
    framesUntil(PlayerInteractionsManager::BendingTimeOut + 0.5f,
                [&] { return manager->SitInVehicle() && HipsOnTheSeat() < 0.2f; });
    return car;
  }
};

TEST_F(VehicleEntryPlay, GWalksTheHeroIntoTheNearestCarWhichDrivesBrakesAndLetsHimOut) {
  ASSERT_NO_FATAL_FAILURE(StartNewGame());
  DrivableCar* car = GetIntoTheNearestCar();
  ASSERT_NE(car, nullptr);
  // Seated: on the car, bent onto the seat, with the car panel and the vehicle camera.
  EXPECT_EQ(hero->transform().parent(), &car->transform());
  EXPECT_TRUE(manager->SitInVehicle());
  EXPECT_LT(HipsOnTheSeat(), 0.2f);
  EXPECT_NE(car->CurrentDriver.get(), nullptr);
  auto* controller = dynamic_cast<CarController*>(car->Controller());
  ASSERT_NE(controller, nullptr);
  ASSERT_NE(ControlsPanelManager::Instance(), nullptr);
  ASSERT_NE(ControlsPanelManager::Instance()->ActivePanel(), nullptr);
  EXPECT_EQ(ControlsPanelManager::Instance()->ActivePanel()->GetPanelType(), ControlsType::Car);
  auto* camera = Game::Character::CameraManager::Instance();
  ASSERT_NE(camera, nullptr);
  ASSERT_NE(camera->GetCurrentCameraMode(), nullptr);
  EXPECT_EQ(camera->GetCurrentCameraMode()->Type(),
            Game::Character::Modes::Type::ThirdPersonVehicle);
  EXPECT_EQ(camera->CameraTarget.get(), &car->object());

  const float startPitch = controller->EnginePitch();
  input().keyEvent(vg::Key::W, true);
  world.seconds(6.0f);
  input().keyEvent(vg::Key::W, false);
  EXPECT_GT(car->Speed(), 40.0f);
  EXPECT_GE(controller->CurrentGear(), 3);
  EXPECT_GT(controller->EnginePitch(), startPitch);
  // The hero rides along in his seat.
  EXPECT_EQ(hero->transform().parent(), &car->transform());
  EXPECT_LT(vg::distance(hero->transform().position(), car->transform().position()), 3.0f);
  EXPECT_LT(HipsOnTheSeat(), 0.2f);

  input().keyEvent(vg::Key::S, true);
  const bool stopped = framesUntil(10.0f, [&] { return car->Speed() < 1.0f; });
  input().keyEvent(vg::Key::S, false);
  EXPECT_TRUE(stopped);

  ASSERT_TRUE(framesUntil(1.0f, [&] { return manager->GetOutButtonShown(); }));
  tap(vg::Key::G);
  world.seconds(2.0f);
  EXPECT_FALSE(manager->IsInVehicle());
  EXPECT_EQ(hero->transform().parent(), nullptr);
  EXPECT_EQ(car->CurrentDriver.get(), nullptr);
  EXPECT_EQ(car->Controller(), nullptr);
  EXPECT_FALSE(car->HasPendingExit());
  EXPECT_EQ(hero->CurrentRagdoll(), nullptr);
  EXPECT_TRUE(hero->enabled());
  EXPECT_LT(horizontalDistance(hero->transform().position(), car->transform().position()), 4.0f);
  // Back on foot: the character panel and the hero's camera.
  EXPECT_EQ(ControlsPanelManager::Instance()->ActivePanel()->GetPanelType(),
            ControlsType::Character);
  EXPECT_EQ(camera->CameraTarget.get(), &hero->object());
  // The parked car can be taken again.
  EXPECT_TRUE(car->IsAbleToEnter());
}

TEST_F(VehicleEntryPlay, GAtSpeedThrowsTheHeroOutAsARagdollThatGetsUp) {
  ASSERT_NO_FATAL_FAILURE(StartNewGame());
  // The street to himself: a traffic car crossing ahead would stop him short of the speed.
  ClearTheTraffic();
  DrivableCar* car = GetIntoTheNearestCar();
  ASSERT_NE(car, nullptr);
  input().keyEvent(vg::Key::W, true);
  const bool fast = framesUntil(
      10.0f, [&] { return car->SpeedMs() >= PlayerInteractionsManager::DropFromSpeedCar + 1.0f; });
  ASSERT_TRUE(fast) << "the car reached only " << car->SpeedMs() << " m/s";
  ASSERT_TRUE(framesUntil(5.0f, [&] { return manager->GetOutButtonShown(); }));
  input().keyEvent(vg::Key::W, false);
  ASSERT_GE(car->SpeedMs(), PlayerInteractionsManager::DropFromSpeedCar);
  tap(vg::Key::G);
  EXPECT_FALSE(manager->IsInVehicle());
  EXPECT_TRUE(framesUntil(3.0f, [&] { return hero->CurrentRagdoll() != nullptr; }))
      << "no ragdoll after the jump";
  EXPECT_EQ(hero->transform().parent(), nullptr);
  EXPECT_EQ(car->CurrentDriver.get(), nullptr);
  // Up again, on foot, behind the car that rolled on.
  EXPECT_TRUE(framesUntil(12.0f, [&] {
    return hero->CurrentRagdoll() == nullptr && hero->enabled();
  })) << "the hero did not get up";
  EXPECT_FALSE(hero->Dead);
  EXPECT_FALSE(manager->IsInVehicle());
  EXPECT_EQ(car->Controller(), nullptr);
  EXPECT_EQ(ControlsPanelManager::Instance()->ActivePanel()->GetPanelType(),
            ControlsType::Character);
}

// Driving in a real window: the city from the chase camera behind the car, the
// car panel over it.
TEST(WindowSmokeDriving, TheChaseCameraFollowsTheCarDownTheStreetUnderTheCarPanel) {
  vg::log::setLevel(vg::LogLevel::Error);
  vg::TestWorld world(vg::TestWorld::shippedConfig(VIGIL_RESOURCE_DIR));
  if (!world.engine().service<vg::Window>().open(640, 360, "driving smoke"))
    GTEST_SKIP() << "no window or GL context here";
  auto& renderer =
      world.engine().service<vg::Renderer>();  // before the frames, so the UI reaches it
  ASSERT_TRUE(world.engine().scenes().loadScene("Game"));
  // Long frames: each one is drawn by the software rasteriser.
  world.seconds(1.0f, 0.1f);
  auto* manager = PlayerInteractionsManager::Instance();
  ASSERT_NE(manager, nullptr);
  auto* hero = world.engine().findObjectOfType<Player>();
  ASSERT_NE(hero, nullptr);
  DrivableCar* car = CarWithAFreeStreet(world.engine(), hero->transform().position());
  ASSERT_NE(car, nullptr) << "no parked car beside the start";
  manager->InstantEnterVehicle(*car, false);
  ASSERT_TRUE(manager->IsInVehicle());
  auto& input = world.engine().service<vg::Input>();
  input.keyEvent(vg::Key::W, true);
  world.seconds(2.5f, 0.1f);
  EXPECT_GT(car->Speed(), 15.0f);
  // The hero rides along, bent onto the seat.
  EXPECT_EQ(hero->transform().parent(), &car->transform());
  EXPECT_TRUE(manager->SitInVehicle());
  ASSERT_NE(manager->CharacterHips(), nullptr);
  ASSERT_NE(manager->DriverHips(), nullptr);
  EXPECT_LT(vg::distance(manager->CharacterHips()->transform().position(),
                         manager->DriverHips()->transform().position()),
            0.2f);
  EXPECT_EQ(ControlsPanelManager::Instance()->ActivePanel()->GetPanelType(), ControlsType::Car);
  vg::Image img;
  ASSERT_TRUE(renderer.capture(img, 1));
  input.keyEvent(vg::Key::W, false);
  const std::string shot = (std::filesystem::temp_directory_path() / "vigil-driving.png").string();
  vg::textures::writePng(img, shot);
  ASSERT_GT(img.width, 0);
  // Something drawn: not one flat colour over most of the picture.
  auto count = [&img](float x0, float x1, float y0, float y1, auto&& match) {
    int n = 0;
    for (int y = static_cast<int>(y0 * img.height); y < static_cast<int>(y1 * img.height); ++y)
      for (int x = static_cast<int>(x0 * img.width); x < static_cast<int>(x1 * img.width); ++x)
        n += match(&img.rgba[(static_cast<size_t>(y) * img.width + x) * 4]);
    return n;
  };
  const uint8_t* corner = &img.rgba[0];
  const int flat = count(0.0f, 1.0f, 0.0f, 1.0f, [corner](const uint8_t* px) {
    return std::abs(px[0] - corner[0]) < 8 && std::abs(px[1] - corner[1]) < 8 &&
           std::abs(px[2] - corner[2]) < 8;
  });
  EXPECT_LT(flat, img.width * img.height / 2) << shot;
  // The car panel's pedals at the bottom right (rows counted from the top): brake red, gas green.
  const int brake = count(0.81f, 0.88f, 0.6f, 0.9f, [](const uint8_t* px) {
    return px[0] > px[1] + 40 && px[0] > px[2] + 40;
  });
  const int gas = count(0.90f, 0.97f, 0.6f, 0.9f,
                        [](const uint8_t* px) { return px[1] > px[0] + 40 && px[1] > px[2] + 40; });
  EXPECT_GT(brake, 500) << "no brake pedal on " << shot;
  EXPECT_GT(gas, 500) << "no gas pedal on " << shot;
}

}  // namespace

namespace {

// A lethal hit while seated: out of the car as a final ragdoll, the death flow,
// and the hero stands at the hospital, in no seat, with the foot controls.
TEST_F(VehicleEntryPlay, AHeroKilledInTheDriversSeatIsResurrectedSeatedNowhere) {
  StartNewGame();
  DrivableCar* car = GetIntoTheNearestCar();
  ASSERT_NE(car, nullptr);
  ASSERT_TRUE(manager->IsInVehicle());
  HitEntity* seat = manager->DriverStatus();
  ASSERT_NE(seat, nullptr);
  vg::SceneObject* hospital = world.engine().find("City/Points/Hospital");
  ASSERT_NE(hospital, nullptr);
  seat->OnHit(DamageType::Bullet, nullptr, 1.0e6f, vg::Vec3::zero(), vg::Vec3::zero(), 0.0f);
  EXPECT_FALSE(manager->IsInVehicle()) << "out of the seat at once";
  ASSERT_TRUE(framesUntil(8.0f, [&] {
    return !hero->Dead && hero->object().activeSelf() &&
           horizontalDistance(hero->transform().position(), hospital->transform().position()) <
               1.0f;
  })) << "never resurrected at the hospital";
  world.seconds(0.5f);
  EXPECT_FALSE(manager->IsInVehicle());
  EXPECT_FALSE(manager->SitInVehicle());
  EXPECT_EQ(hero->CurrentRagdoll(), nullptr);
  EXPECT_FLOAT_EQ(hero->Health.Current, hero->Health.Max);
  EXPECT_GT(horizontalDistance(car->transform().position(), hero->transform().position()), 5.0f)
      << "not back at the car";
  ASSERT_NE(ControlsPanelManager::Instance()->ActivePanel(), nullptr);
  EXPECT_EQ(ControlsPanelManager::Instance()->ActivePanel()->GetPanelType(),
            ControlsType::Character);
}

}  // namespace
