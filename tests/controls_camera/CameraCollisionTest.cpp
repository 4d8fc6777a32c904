#include <gtest/gtest.h>

#include <memory>

#include "CameraRigFixture.h"
#include "controls_camera/CameraCollision.h"
#include "controls_camera/CollisionConfig.h"
#include "controls_camera/IgnoreCollision.h"
#include "controls_camera/TransparencyManager.h"
#include "controls_camera/TransparentCollision.h"
#include "engine/core/Reflect.h"
#include "engine/math/Quat.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"

using namespace Game::Character::CollisionSystem;
using Game::Character::Modes::CameraMode;
using ModeType = Game::Character::Modes::Type;
using CollisionClass = ViewCollision::CollisionClass;

namespace camfx_test {
// A mode that only answers a type, for the per-mode ignore rules.
class TypedMode : public CameraMode {
  VG_TYPE(TypedMode)
 public:
  ModeType type = ModeType::ThirdPerson;
  ModeType Type() const override { return type; }
};
}  // namespace camfx_test
void camfx_test::TypedMode::describe(vg::TypeBuilder<TypedMode>& b) {
  b.inherit<CameraMode>();
}
VG_REGISTER(camfx_test::TypedMode, "Game.Tests.TypedMode")

namespace {

using camfx_test::CameraRig;
using camfx_test::TypedMode;

// The orbit point at the origin, the camera looking along +z, so "behind"
// is -z.
struct CollisionRig : CameraRig {
  CameraCollision* collision = camera->object().addComponent<CameraCollision>();
  Game::Character::Config::CollisionConfig& config = *collision->Configuration();
  float target = -1, distance = -1;

  CollisionRig() { world.frames(1); }

  vg::BoxCollider* box(const std::string& name, vg::Vec3 position, vg::Vec3 size) {
    auto* b = world.add<vg::BoxCollider>(name);
    b->size = size;
    b->transform().setPosition(position);
    return b;
  }
  // A wall across the view whose near face is `behind` metres behind the origin.
  vg::BoxCollider* wallBehind(float behind, const std::string& name = "Wall") {
    return box(name, {0, 0, -behind - 0.05f}, {4, 4, 0.1f});
  }
  void process(float wanted, vg::Vec3 p = {}, vg::Vec3 head = {}, vg::Vec3 dir = {0, 0, 1}) {
    collision->ProcessCollision(p, head, dir, wanted, target, distance);
  }
};

TEST(CameraCollision, SimpleCastKeepsToleranceAndMinimum) {
  struct Case {
    float wallBehind, expected;
  } cases[] = {{1.0f, 0.5f}, {0.2f, 0.5f}, {3.0f, 2.5f}, {20.0f, 4.0f}};
  for (const Case& c : cases) {
    CollisionRig r;
    r.wallBehind(c.wallBehind);
    r.process(4);
    EXPECT_NEAR(r.distance, c.expected, 1e-3f) << c.wallBehind;
    EXPECT_EQ(r.target, 1.0f);
  }
}

TEST(CameraCollision, SphericalCastKeepsItsTolerance) {
  CollisionRig r;
  r.config.SetSelection("Default", "CollisionAlgorithm", std::string_view("Spherical"));
  r.world.frames(1);
  r.wallBehind(3);
  r.process(4);
  EXPECT_NEAR(r.distance, 2.5f, 1e-2f);
}

TEST(CameraCollision, DisabledKeepsTheWantedDistanceAndOrbitPoint) {
  CollisionRig r;
  r.wallBehind(1);
  r.collision->Enable(false);
  r.process(4);
  EXPECT_EQ(r.distance, 4.0f);
  EXPECT_EQ(r.target, 1.0f);
}

TEST(CameraCollision, WallNearTheHeadPutsTheOrbitPointOnTheHead) {
  CollisionRig r;
  // The orbit point 1 m right of the head, a wall 0.3 m from the head.
  r.box("Wall", {0.35f, 0, 0}, {0.1f, 4, 4});
  r.process(4, {1, 0, 0}, {0, 0, 0});
  EXPECT_EQ(r.target, 0.0f);
}

TEST(CameraCollision, TagsAndMarkersClassColliders) {
  CollisionRig r;
  auto* trigger = r.box("Trigger", {}, vg::Vec3::one());
  trigger->isTrigger = true;
  auto* player = r.box("Player", {}, vg::Vec3::one());
  player->object().setTag("Player");
  auto* glass = r.box("Glass", {}, vg::Vec3::one());
  glass->object().setTag("CameraTransparent");
  auto* marked = r.box("Marked", {}, vg::Vec3::one());
  marked->object().addComponent<TransparentCollision>();
  auto* ignored = r.box("Ignored", {}, vg::Vec3::one());
  ignored->object().addComponent<IgnoreCollision>();
  auto* wall = r.box("Wall", {}, vg::Vec3::one());
  struct Case {
    vg::Collider* collider;
    CollisionClass expected;
  } cases[] = {
      {trigger, CollisionClass::Trigger},         {player, CollisionClass::Ignore},
      {glass, CollisionClass::IgnoreTransparent}, {marked, CollisionClass::IgnoreTransparent},
      {ignored, CollisionClass::Ignore},          {wall, CollisionClass::Collision}};
  for (const Case& c : cases)
    EXPECT_EQ(r.collision->GetCollisionClass(*c.collider), c.expected)
        << c.collider->object().name();
}

TEST(CameraCollision, PlayerTaggedColliderNeverBlocks) {
  CollisionRig r;
  r.wallBehind(1)->object().setTag("Player");
  r.process(4);
  EXPECT_EQ(r.distance, 4.0f);
}

TEST(CameraCollision, IgnoreListedForVehicleModeOnlyIgnoresInThatMode) {
  CollisionRig r;
  auto* onFoot = r.addMode<TypedMode>("OnFoot");
  // Types are read at registration.
  auto* driving = r.world.add<TypedMode>("Driving", r.root);
  driving->type = ModeType::ThirdPersonVehicle;
  r.manager->RegisterMode(driving);
  auto* car = r.wallBehind(1);
  car->object().addComponent<IgnoreCollision>()->NeededCameraMods = {ModeType::ThirdPersonVehicle};
  r.use(driving);
  EXPECT_EQ(r.collision->GetCollisionClass(*car), CollisionClass::Ignore);
  r.process(4);
  EXPECT_EQ(r.distance, 4.0f);
  r.use(onFoot);
  EXPECT_EQ(r.collision->GetCollisionClass(*car), CollisionClass::Collision);
  r.process(4);
  EXPECT_NEAR(r.distance, 0.5f, 1e-3f);
}

TEST(CameraCollision, NearClipShrinksBelowTwoMetres) {
  struct Case {
    float wallBehind, nearClip;
  } cases[] = {{2.4f, 0.07f}, {2.5f, 0.01f}, {50.0f, 0.01f}};  // distances 1.9, 2.0, 4
  for (const Case& c : cases) {
    CollisionRig r;
    r.wallBehind(c.wallBehind);
    r.process(4);
    EXPECT_NEAR(r.camera->nearClipPlane, c.nearClip, 1e-6f) << c.wallBehind;
  }
}

TEST(CameraCollision, VolumetricRaysTurnWithTheView) {
  // A thin post beside the line of sight, in the view's own frame: the cone
  // must find it whatever the heading. Opposite the first ray only an even
  // number of rays reaches it, so the 4 set here must be the 4 cast.
  const float sides[2] = {1.0f, -1.0f};
  for (float sideSign : sides) {
    float results[2];
    const float headings[2] = {0.0f, 90.0f};
    for (int i = 0; i < 2; ++i) {
      CollisionRig r;
      r.config.SetSelection("Default", "CollisionAlgorithm", std::string_view("Volumetric"));
      r.config.SetFloat("Default", "ConeSegments", 4);
      r.world.seconds(0.3f);  // past the blend that runs from creation
      const vg::Quat turn = vg::Quat::angleAxis(headings[i], vg::Vec3::up());
      const vg::Vec3 dir = turn * vg::Vec3{0, 0, 1};
      const vg::Vec3 side = vg::cross(dir, vg::Vec3::up()).normalized() * sideSign;
      r.box("Post", side * 0.75f - dir * 2.5f, vg::Vec3{0.2f, 0.2f, 0.2f});
      r.process(5, {}, {}, dir);
      results[i] = r.distance;
    }
    EXPECT_LT(results[0], 5.0f) << sideSign;
    EXPECT_NEAR(results[0], results[1], 1e-3f) << sideSign;
  }
}

// The hero's form switches the set: its numbers glide over the set's
// transition (0.5 s in the packaged text) with one blend step a frame.
TEST(CameraCollision, SwitchedSetBlendsIntoTheNumbersRead) {
  CollisionRig r;
  ASSERT_FLOAT_EQ(*r.config.Transitions.Find("Transformer"), 0.5f);
  EXPECT_FLOAT_EQ(r.collision->GetHeadOffset(), 1.6f);
  r.collision->SetCollisionConfig("Transformer");
  EXPECT_EQ(r.config.GetCurrentMode(), "Transformer");
  r.world.frames(2, 0.125f);  // half way: ease-out weight 0.625
  EXPECT_NEAR(r.collision->GetHeadOffset(), 1.6f + 0.625f * (2.4f - 1.6f), 1e-4f);
  r.world.frames(2, 0.125f);
  EXPECT_FLOAT_EQ(r.collision->GetHeadOffset(), 2.4f);
  EXPECT_FLOAT_EQ(r.config.GetFloat("TargetSphereRadius"), 0.8f);

  // The casts read the blended set: the shortest distance is now 1 m.
  r.wallBehind(0.2f);
  r.process(4);
  EXPECT_NEAR(r.distance, 1.0f, 1e-3f);

  // An edit of the current set reaches the readers within a frame.
  r.config.SetFloat("Transformer", "ClipSpeed", 0.3f);
  r.world.frames(1);
  EXPECT_FLOAT_EQ(r.collision->GetClipSpeed(), 0.3f);
}

struct SeeThroughRig : CollisionRig {
  std::shared_ptr<vg::Material> glassMaterial = std::make_shared<vg::Material>();
  SeeThroughRig() { glassMaterial->setColor(vg::Color{1, 1, 1, 0.8f}); }
  vg::BoxCollider* pane(const std::string& name, float behind) {
    auto* b = wallBehind(behind, name);
    b->object().setTag("CameraTransparent");
    b->object().addComponent<vg::MeshRenderer>()->setSharedMaterial(glassMaterial);
    return b;
  }
  float alpha() const { return glassMaterial->color().a; }
};

TEST(CameraCollision, SeeThroughPaneFadesWhileReportedAndComesBack) {
  SeeThroughRig r;
  r.pane("Glass", 1);
  for (int i = 0; i < 60; ++i) {
    r.process(4);
    r.world.frames(1);
  }
  EXPECT_EQ(r.distance, 4.0f);  // it never blocks
  EXPECT_NEAR(r.alpha(), 0.5f, 1e-3f);
  r.world.frames(5);  // under 0.1 s unreported: still held
  EXPECT_NEAR(r.alpha(), 0.5f, 1e-2f);
  r.world.seconds(3);
  EXPECT_EQ(r.alpha(), 0.8f);
  EXPECT_TRUE(TransparencyManager::Instance()->Objects().empty());
}

TEST(CameraCollision, PanesSharingAMaterialComeBackToItsOwnAlpha) {
  SeeThroughRig r;
  auto* near = r.pane("Near", 1);
  r.pane("Far", 2);
  // Only the near pane is on the line of sight at first...
  for (int i = 0; i < 30; ++i) {
    TransparencyManager::Instance()->UpdateObject(near->object());
    r.world.frames(1);
  }
  ASSERT_NEAR(r.alpha(), 0.5f, 1e-2f);
  // ...then both, already faded through the shared material.
  for (int i = 0; i < 30; ++i) {
    r.process(4);
    r.world.frames(1);
  }
  r.world.seconds(4);
  EXPECT_EQ(r.alpha(), 0.8f);
  EXPECT_TRUE(TransparencyManager::Instance()->Objects().empty());
}

}  // namespace
