/*
 * Drives a SpeedEffect by giving a rigidbody a velocity and stepping one frame, then reads back
 * what happened to the line root, the single line and the camera. Lines wires that whole scene by
 * hand, and each tested speed gets its own copy, so no state carries over. The checks only mean
 * something after Lines::at, because the effect reacts to the speed during that frame.
 */
#include <gtest/gtest.h>

#include "combat/SpeedEffect.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestWorld.h"

namespace {

struct Lines {
  vg::TestWorld world;
  SpeedEffect* fx = nullptr;
  vg::Rigidbody* body = nullptr;
  vg::SceneObject* root = nullptr;
  vg::SceneObject* line = nullptr;
  vg::Camera* cam = nullptr;

  Lines() {
    auto* hero = world.create("Hero");
    hero->addComponent<vg::SphereCollider>();
    body = hero->addComponent<vg::Rigidbody>();
    // Gravity would add to the velocity during the frame and blur the exact speeds the cases rely
    // on.
    body->useGravity = false;
    root = world.create("Root");
    root->transform().setLocalPosition({1, 2, 0});
    line = world.create("Line", root);
    line->transform().setLocalPosition({0.5f, 0.25f, 0});
    cam = world.add<vg::Camera>("LinesCamera");
    fx = world.add<SpeedEffect>("SpeedEffect");
    fx->m_RootLines = root;
    fx->m_SpeedEffectCamera = cam;
    fx->lines.emplace_back(line);
    fx->Body = body;
  }
  void at(float speed) {
    body->setVelocity({0, 0, speed});
    world.frames(1);
  }
};

// The threshold is strict, so exactly 5 m/s still hides the lines. At 12.5 m/s the share is
// (156.25 - 25) / 375 = 0.35, which puts the root at -8 + 4 * 0.35 = -6.6. Above 20 m/s the depth
// stays at -4.
TEST(SpeedEffect, LinesShowAboveTheEnableSpeedAndCloseInWithTheSquaredSpeed) {
  struct Case {
    float speed;
    bool shown;
    float rootZ;
  };
  // Between 5 and 20 m/s the lines move by the squares: 12.5 m/s is a third of the way.
  for (const Case c : {Case{4, false, 0}, Case{5, false, 0},
                       Case{12.5f, true, -8 + 4 * (12.5f * 12.5f - 25) / 375}, Case{20, true, -4},
                       Case{35, true, -4}}) {
    Lines l;
    l.at(c.speed);
    EXPECT_EQ(l.root->activeSelf(), c.shown) << c.speed;
    EXPECT_EQ(l.cam->enabled(), c.shown) << c.speed;
    if (!c.shown) continue;
    const vg::Vec3 p = l.root->transform().localPosition();
    EXPECT_NEAR(p.z, c.rootZ, 1e-3f) << c.speed;
    EXPECT_FLOAT_EQ(p.x, 1.0f);
    EXPECT_LE(vg::Quat::angle(l.root->transform().rotation(), vg::Quat::identity()), 0.5f + 1e-3f);
    const vg::Vec3 q = l.line->transform().localPosition();
    // The line was placed at z = 0, so a depth near 10 comes from the effect, with up to 0.5 of
    // play, while x keeps its placed value.
    EXPECT_NEAR(q.z, 10.0f, 0.5f + 1e-4f);
    EXPECT_FLOAT_EQ(q.x, 0.5f);
  }
}

TEST(SpeedEffect, AMaximumNotAboveTheEnableSpeedWarnsAndShowsFullLines) {
  Lines l;
  // This equals the enabling speed, so the range of squares is 25 - 25 = 0 and cannot be divided
  // by; the root must land on the full depth of -4 instead.
  l.fx->velocityForMaxEffect = 5.0f;
  l.at(6.0f);
  EXPECT_TRUE(l.world.log().containsAt(vg::LogLevel::Warning, "velocityForMaxEffect"));
  EXPECT_TRUE(l.root->activeSelf());
  EXPECT_NEAR(l.root->transform().localPosition().z, -4.0f, 1e-4f);
}

}  // namespace
