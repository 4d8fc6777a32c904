// Getting into a vehicle and out again in the real loop: new game, a parked
// stand-in car beside the hero, the G key walks him on the navigation mesh to
// the door and into the seat, and G again (once the get-out button shows) puts
// him back on the street by the door.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "core/BaseProfile.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptRunner.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/TestWorld.h"
#include "player/IDrivableVehicle.h"
#include "player/Player.h"
#include "player/PlayerInteractionsManager.h"

namespace EntryPlay {
// A parked car as far as getting in and out goes: a body on "BigDynamic" the
// hero's sensor finds, the right-hand door point beside it, no clips.
class StandInCar : public vg::Component, public IDrivableVehicle {
  VG_TYPE(StandInCar)
 public:
  vg::Ref<vg::SceneObject> door;
  int drives = 0;
  HitEntity* driver = nullptr;

  Game::Vehicle::VehicleType GetVehicleType() const override {
    return Game::Vehicle::VehicleType::Car;
  }
  bool IsAbleToEnter() override { return true; }
  vg::SceneObject* EnterFromPosition(int) override { return door.get(); }
  vg::Vec3 GetExitPosition(bool) override {
    return door ? door->transform().position() : vg::Vec3{};
  }
  bool IsDoorBlockedOffset(uint32_t, vg::SceneObject*, vg::Vec3& offset, bool) override {
    offset = door ? door->transform().position() - transform().position() : vg::Vec3{};
    return false;
  }
  void Drive(Player*) override { ++drives; }
  HitEntity* GetCurrentDriver() override { return driver; }
  void SetCurrentDriver(HitEntity* d) override { driver = d; }
};
}  // namespace EntryPlay

void EntryPlay::StandInCar::describe(vg::TypeBuilder<StandInCar>&) {}
VG_REGISTER(EntryPlay::StandInCar, "Tests.EntryPlayStandInCar")

namespace {

float horizontalDistance(vg::Vec3 a, vg::Vec3 b) {
  return std::hypot(a.x - b.x, a.z - b.z);
}

TEST(VehicleEntryPlay, GKeyWalksTheHeroIntoAParkedCarAndOutAgain) {
  vg::TestWorld world;
  vg::log::setLevel(vg::LogLevel::Warning);
  BaseProfile::StoreValue(true, "PerformanceDetected");
  auto& scenes = world.engine().scenes();
  ASSERT_TRUE(scenes.loadScene(scenes.firstScene()));
  std::string error;
  auto script = vg::InputScript::parse(
      "0.5 press UI/AcceptButton\n"
      "+0.5s press UI/MainPanel/NewGameButton\n"
      "+0.2s press UniversalYesNoPanel/Content/Box/YesButton\n",
      error);
  ASSERT_TRUE(script) << error;
  auto& runner = world.engine().service<vg::InputScriptRunner>();
  runner.start(std::move(*script));
  world.seconds(2.5f);
  ASSERT_FALSE(runner.failed()) << runner.failure();
  ASSERT_EQ(scenes.activeScene()->name(), "Game");
  auto* hero = world.engine().findObjectOfType<Player>();
  auto* manager = PlayerInteractionsManager::Instance();
  ASSERT_NE(hero, nullptr);
  ASSERT_NE(manager, nullptr);
  world.seconds(1.0f);
  // The walk needs the city's navigation mesh, built on worker threads at load.
  auto& nav = world.engine().service<vg::NavMesh>();
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!nav.ready() && std::chrono::steady_clock::now() < until) world.frames(1);
  ASSERT_TRUE(nav.ready());
  ASSERT_NE(manager->GetInVehicleButton.get(), nullptr);
  EXPECT_FALSE(manager->GetInVehicleButton->activeSelf());  // nothing to get into yet

  // The car stands 3 m ahead of the hero along the pavement; its door 1.5 m to the side.
  const vg::Vec3 start = hero->transform().position();
  vg::SceneObject* carObject = scenes.activeScene()->createObject("StandInCar");
  carObject->setLayer(vg::layers::nameToLayer("BigDynamic"));
  carObject->transform().setPosition(start + vg::Vec3{0.0f, 0.75f, 3.5f});
  auto* box = carObject->addComponent<vg::BoxCollider>();
  box->size = {1.6f, 1.4f, 3.6f};
  carObject->addComponent<vg::Rigidbody>()->isKinematic = true;
  auto* car = carObject->addComponent<EntryPlay::StandInCar>();
  vg::SceneObject* door = scenes.activeScene()->createObject("Door");
  door->transform().setParent(&carObject->transform(), false);
  door->transform().setLocalPosition({-1.5f, -0.6f, 0.0f});
  car->door = door;
  world.seconds(0.5f);
  EXPECT_TRUE(manager->GetInButtonShown());
  EXPECT_TRUE(manager->GetInVehicleButton->activeSelf());

  auto& input = world.engine().service<vg::Input>();
  auto tap = [&](vg::Key key) {
    input.keyEvent(key, true);
    world.frames(2);
    input.keyEvent(key, false);
    world.frames(1);
  };
  tap(vg::Key::G);
  EXPECT_TRUE(hero->MoveToCar || manager->IsInVehicle());
  world.seconds(4.0f);
  ASSERT_TRUE(manager->IsInVehicle()) << "the hero did not reach the door";
  EXPECT_EQ(car->drives, 1);
  EXPECT_EQ(hero->transform().parent(), &carObject->transform());
  EXPECT_NE(car->driver, nullptr);

  world.seconds(PlayerInteractionsManager::waitingTimeForVehicleButtons);
  ASSERT_TRUE(manager->GetOutButtonShown());
  tap(vg::Key::G);
  world.seconds(1.0f);
  EXPECT_FALSE(manager->IsInVehicle());
  EXPECT_EQ(hero->transform().parent(), nullptr);
  EXPECT_EQ(car->driver, nullptr);
  EXPECT_LT(horizontalDistance(hero->transform().position(), door->transform().position()), 1.0f);
  EXPECT_TRUE(hero->enabled());
}

}  // namespace
