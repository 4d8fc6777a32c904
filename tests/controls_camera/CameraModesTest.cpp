/*
 * Runs the vehicle, dead, first-person and shop camera modes in a headless world and checks where
 * the camera ends up. The rig creates the scene, the test adjusts the config or camera position,
 * and only then makes the mode current. World frames or seconds are then stepped, and the
 * expectations read the mode and the camera transform. The vehicle tests move the hero with Mover,
 * so the mode has a travelling target to react to.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "CameraRigFixture.h"
#include "controls_camera/CameraCollision.h"
#include "controls_camera/CarConfig.h"
#include "controls_camera/DeadCameraMode.h"
#include "controls_camera/DeadConfig.h"
#include "controls_camera/FPSCameraMode.h"
#include "controls_camera/FPSConfig.h"
#include "controls_camera/ShopCameraMode.h"
#include "controls_camera/VehicleCameraMode.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"

using namespace Game::Character::Modes;
using Game::Character::Config::CarConfig;
using Game::Character::Config::DeadConfig;
using Game::Character::Config::FPSConfig;

namespace camfx_test {

// Drives the hero at a fixed velocity in the physics step, as a vehicle body does.
class Mover : public vg::Component {
  VG_TYPE(Mover)
 public:
  vg::Vec3 velocity;
  void fixedUpdate() override { transform().setPosition(transform().position() + velocity * vg::Time::deltaTime()); }
};

class IdleMode : public CameraMode {
  VG_TYPE(IdleMode)
 public:
  // The return type is spelled in full because the function has the enum's name. In the body,
  // lookup before :: skips functions, so Type::Debug still finds the enum.
  Game::Character::Modes::Type Type() const override { return Type::Debug; }
};

}  // namespace camfx_test

void camfx_test::Mover::describe(vg::TypeBuilder<Mover>&) {}
VG_REGISTER(camfx_test::Mover, "Game.Tests.Mover")
void camfx_test::IdleMode::describe(vg::TypeBuilder<IdleMode>& b) { b.inherit<CameraMode>(); }
VG_REGISTER(camfx_test::IdleMode, "Game.Tests.IdleMode")

namespace {

using camfx_test::CameraRig;
using camfx_test::IdleMode;
using camfx_test::Mover;

template <class ModeT, class ConfigT>
struct ModeRig : CameraRig {
  ModeT* mode = nullptr;
  ConfigT* config = nullptr;
  // Initialised after the CameraRig base, so hero already exists here.
  Mover* mover = hero->addComponent<Mover>();
  explicit ModeRig(vg::Vec3 velocity = {}) {
    camera->object().addComponent<Game::Character::CollisionSystem::CameraCollision>();
    mode = world.add<ModeT>("Mode", root);
    // The config sits on the mode's own object and is in place before RegisterMode runs.
    config = mode->object().template addComponent<ConfigT>();
    manager->RegisterMode(mode);
    mover->velocity = velocity;
  }
  void start() { use(mode); }
  float distance() { return (cam().position() - mode->CameraTargetPos()).length(); }
};
using VehicleRig = ModeRig<VehicleCameraMode, CarConfig>;

TEST(VehicleCamera, SpeedIsTheVehiclesWithAndWithoutDeadZone) {
  const vg::Vec2 zones[] = {{0, 0}, {1, 1}, {3, 0.5f}};
  for (vg::Vec2 dz : zones) {
    VehicleRig r({0, 0, 10});
    r.config->SetVector2("Default", "DeadZone", dz);
    r.start();
    r.world.seconds(1);
    EXPECT_NEAR(r.mode->TargetVelocity().length(), 10.0f, 0.5f) << dz.x;
  }
}

TEST(VehicleCamera, PullsBackWithSpeed) {
  struct Case {
    // Speed 10 gives 7.8. Growing on at that rate, 3 percent per unit of speed, 40 would give 6 *
    // 2.2 = 13.2, so the expected 12 shows that the growth does not stay linear.
    float speed, distance;
  } cases[] = {{0, 6}, {10, 6 * 1.3f}, {40, 12}};
  for (const Case& c : cases) {
    VehicleRig r({0, 0, c.speed});
    r.start();
    r.world.seconds(3);
    EXPECT_NEAR(r.distance(), c.distance, 0.15f) << c.speed;
  }
}

TEST(VehicleCamera, SwingsBehindTheTravelDirectionAcceleratingToItsLimit) {
  // Almost straight back but slightly towards +x, so the target yaw is about 169 degrees and the
  // shorter way round is unambiguous.
  const vg::Vec3 travel = vg::Vec3{0.2f, 0, -1}.normalized();
  VehicleRig r(travel * 10);  // 36 km/h, the hero facing +z
  r.start();
  std::vector<float> speeds;
  for (int i = 0; i < 600; ++i) {
    r.world.frames(1);
    speeds.push_back(r.mode->AutoRotSpeed());
  }
  // Skips the frames of waiting, before the automatic turn has any speed.
  size_t first = 0;
  while (first < speeds.size() && speeds[first] < 5.0f) ++first;
  ASSERT_LT(first + 5, speeds.size());
  EXPECT_NEAR(speeds[first], 5.0f, 1e-4f);
  // Each frame multiplies the speed by 1.1: 5, 5.5, 6.05, 6.655 and so on.
  for (size_t k = first; k < first + 4; ++k) EXPECT_NEAR(speeds[k + 1] / speeds[k], 1.1f, 1e-3f) << k;
  EXPECT_LE(*std::max_element(speeds.begin(), speeds.end()), 180.0f);
  EXPECT_NEAR(r.mode->Yaw(), std::atan2(travel.x, travel.z), 0.02f);
}

TEST(VehicleCamera, CrawlingVehicleDoesNotSwing) {
  VehicleRig r({0.3f, 0, 0});  // about 1 km/h sideways
  r.start();
  // Longer than the 2.5 seconds after which the next test finds a fast vehicle's camera turning.
  r.world.seconds(4);
  EXPECT_NEAR(r.mode->Yaw(), 0.0f, 1e-3f);
  EXPECT_FALSE(r.mode->AutoTurning());
}

TEST(VehicleCamera, LookInputRestartsTheWaitAndTheTurnSpeed) {
  VehicleRig r({10, 0, 0});
  r.start();
  r.world.seconds(2.5f);
  ASSERT_TRUE(r.mode->AutoTurning());
  const float yaw = r.mode->Yaw();
  // The input is tiny, so the yaw check half a second later sees only whether the automatic turn
  // went on.
  r.mode->RotateCamera({1e-3f, 0});
  EXPECT_EQ(r.mode->AutoRotSpeed(), 5.0f);
  r.world.seconds(0.5f);
  EXPECT_NEAR(r.mode->Yaw(), yaw, 1e-3f);
  EXPECT_FALSE(r.mode->AutoTurning());
}

TEST(DeadCamera, WithoutCollisionKeepsItsStartingDistanceWhileCircling) {
  ModeRig<DeadCameraMode, DeadConfig> r;
  r.config->SetBool("Default", "Collision", false);
  // Set before start(), since the distance at activation is the one kept.
  r.cam().setPosition({0, 0, -3});
  r.start();
  const float startYaw = r.mode->Yaw();
  r.world.seconds(2);
  EXPECT_NEAR(r.distance(), 3.0f, 1e-3f);
  EXPECT_NEAR(r.mode->Yaw() - startYaw, 1.0f, 0.05f);  // 0.5 rad/s
  EXPECT_NEAR(r.cam().eulerAngles().x, 50.0f, 0.1f);  // looking 50 degrees down
}

TEST(FPSCamera, HidesTheBodyOnlyAfterASecondAndShowsItOnLeaving) {
  ModeRig<FPSCameraMode, FPSConfig> r;
  auto* other = r.addMode<IdleMode>("Other");
  auto* body = r.world.add<vg::MeshRenderer>("Body", r.hero);
  r.start();
  r.world.seconds(0.5f);
  EXPECT_TRUE(body->enabled());
  r.world.seconds(0.7f);
  EXPECT_FALSE(body->enabled());
  // The body must be back at once, with no frame run after the switch.
  r.use(other);
  EXPECT_TRUE(body->enabled());
}

TEST(ShopCamera, ApproachesItsViewpointByOnePercentAFrame) {
  CameraRig r;
  auto* shop = r.addMode<ShopCameraMode>("Shop");
  r.cam().setPosition({5, 5, 5});
  r.use(shop);
  const vg::Vec3 view = shop->PositionFinder()->transform().position();
  EXPECT_TRUE(vg::approxEqual(view, {-2, 0, 0}));
  const float before = (r.cam().position() - view).length();
  r.world.frames(1);
  // From (5, 5, 5) the distance is sqrt(99), about 9.95, and one frame leaves about 9.85.
  EXPECT_NEAR((r.cam().position() - view).length(), before * 0.99f, 1e-4f);
}

}  // namespace
