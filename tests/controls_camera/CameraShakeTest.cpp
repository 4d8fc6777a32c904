/*
 * Steps camera effects with a fixed frame time and checks their timeline, their creation by type
 * and what they do to the view. ShakeRig pins the camera with a mode and adds an EffectManager; a
 * test creates an effect, sets its fields, calls Play and then runs frames. The mode rewrites the
 * position every frame but not the rotation, so a turned view stays turned unless the effect takes
 * it back. ProbeEffect records the fade states, while the real shakes are mostly judged by the
 * camera transform.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "CameraRigFixture.h"
#include "controls_camera/EffectManager.h"
#include "controls_camera/Earthquake.h"
#include "controls_camera/ExplosionCFX.h"
#include "controls_camera/Fall.h"
#include "controls_camera/FireKick.h"
#include "controls_camera/No.h"
#include "controls_camera/Spring.h"
#include "controls_camera/SprintShake.h"
#include "controls_camera/Stomp.h"
#include "controls_camera/Yes.h"
#include "engine/core/Reflect.h"

using namespace Game::Character::CameraEffects;
using Game::Character::Modes::CameraMode;
using ModeType = Game::Character::Modes::Type;

namespace camfx_test {

// Puts the camera back at a fixed position every frame, as a mode does;
// leaves the rotation, as the orbit modes do.
class PinnedMode : public CameraMode {
  VG_TYPE(PinnedMode)
 public:
  vg::Vec3 position{0, 2, -5};
  ModeType Type() const override { return ModeType::None; }
  void PostUpdate() override { ViewCamera->transform().setPosition(position); }
};

// Records the timeline as the effect sees it.
class ProbeEffect : public CameraEffect {
  VG_TYPE(ProbeEffect)
 public:
  std::vector<FadeState> states;
  int stops = 0;
  void OnStop() override { ++stops; }
  // One entry per update, so the size of states also counts the frames the effect ran.
  void OnUpdate() override { states.push_back(fadeState); }
};

}  // namespace camfx_test

void camfx_test::PinnedMode::describe(vg::TypeBuilder<PinnedMode>& b) { b.inherit<CameraMode>(); }
VG_REGISTER(camfx_test::PinnedMode, "Game.Tests.PinnedMode")
void camfx_test::ProbeEffect::describe(vg::TypeBuilder<ProbeEffect>& b) { b.inherit<CameraEffect>(); }
VG_REGISTER(camfx_test::ProbeEffect, "Game.Tests.ProbeEffect")

namespace {

using camfx_test::CameraRig;
using camfx_test::PinnedMode;
using camfx_test::ProbeEffect;
using FadeState = CameraEffect::FadeState;

constexpr float kDt = 0.125f;  // exact in binary, so timelines land on their marks

// The mode and the effects are created after the base rig. The constructor then runs one frame
// with the mode current, so tests start from a camera the mode has already placed.
struct ShakeRig : CameraRig {
  PinnedMode* mode = addMode<PinnedMode>("Pinned");
  EffectManager* effects = world.add<EffectManager>("Effects");
  ShakeRig() {
    use(mode);
    world.frames(1, kDt);
  }
  // Positive when the camera is below the pinned height.
  float dip() { return mode->position.y - cam().position().y; }
};

TEST(CameraShake, FadeOutWinsOverAnUnfinishedFadeIn) {
  ShakeRig r;
  auto* probe = r.effects->Create<ProbeEffect>();
  probe->Length = 1;
  probe->FadeIn = 0.75f;
  probe->FadeOut = 0.5f;
  probe->Play();
  // Fade-out begins at 1 - 0.5 = 0.5 while fade-in would last until 0.75. The frame at exactly 0.5
  // still counts as fade-in, so the first four states are FadeIn and the overlap from 0.625 on is
  // FadeOut.
  r.world.frames(8, kDt);  // timeout 0.125 .. 1.0
  const std::vector<FadeState> expected{FadeState::FadeIn, FadeState::FadeIn,  FadeState::FadeIn,
                                        FadeState::FadeIn, FadeState::FadeOut, FadeState::FadeOut,
                                        FadeState::FadeOut, FadeState::FadeOut};
  EXPECT_EQ(probe->states, expected);
}

TEST(CameraShake, FadesLongerThanTheEffectAreClampedAtPlay) {
  ShakeRig r;
  auto* probe = r.effects->Create<ProbeEffect>();
  probe->Length = 0.5f;
  probe->FadeIn = 3;
  probe->FadeOut = 2;
  probe->Play();
  // Play writes the clamped values back into the fields, so they can be read without running a
  // frame.
  EXPECT_EQ(probe->FadeIn, 0.5f);
  EXPECT_EQ(probe->FadeOut, 0.5f);
}

TEST(CameraShake, OneShotStopsAfterItsLengthAndUpdatesInTheLastFrame) {
  ShakeRig r;
  auto* probe = r.effects->Create<ProbeEffect>();
  probe->Length = 0.5f;
  probe->Play();
  // Ten frames are 1.25 seconds. The frame at exactly 0.5 does not end the effect; the one at
  // 0.625 does, and the other five must not reach it.
  r.world.frames(10, kDt);
  EXPECT_FALSE(probe->Playing());
  EXPECT_EQ(probe->stops, 1);
  EXPECT_EQ(probe->states.size(), 5u);  // 0.125 .. 0.625, the last one ends it
}

TEST(CameraShake, LoopRestartsInsteadOfStopping) {
  ShakeRig r;
  auto* probe = r.effects->Create<ProbeEffect>();
  probe->Length = 0.5f;
  probe->Loop = true;
  probe->Play();
  r.world.frames(20, kDt);
  EXPECT_TRUE(probe->Playing());
  EXPECT_EQ(probe->stops, 0);
  // After 2.5 seconds, five times the length, the clock must have been wound back rather than left
  // to grow.
  EXPECT_LE(probe->timeout, 0.5f);
}

TEST(CameraShake, CreateByTypeMakesEachShakeOnceAndNothingOutsideTheRange) {
  ShakeRig r;
  struct Case {
    Type type;
    // Lambdas without captures convert to plain function pointers, which lets the table hold a
    // type check for each case.
    bool (*is)(CameraEffect*);
  } cases[] = {
      {Type::Explosion, [](CameraEffect* e) { return dynamic_cast<ExplosionCFX*>(e) != nullptr; }},
      {Type::Stomp, [](CameraEffect* e) { return dynamic_cast<Stomp*>(e) != nullptr; }},
      {Type::Earthquake, [](CameraEffect* e) { return dynamic_cast<Earthquake*>(e) != nullptr; }},
      {Type::Yes, [](CameraEffect* e) { return dynamic_cast<Yes*>(e) != nullptr; }},
      {Type::No, [](CameraEffect* e) { return dynamic_cast<No*>(e) != nullptr; }},
      {Type::FireKick, [](CameraEffect* e) { return dynamic_cast<FireKick*>(e) != nullptr; }},
      {Type::SprintShake, [](CameraEffect* e) { return dynamic_cast<SprintShake*>(e) != nullptr; }},
  };
  for (const Case& c : cases) {
    CameraEffect* first = r.effects->Create(c.type);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(c.is(first)) << static_cast<int>(c.type);
    // A second request for the same type returns the existing effect, so fourteen calls leave
    // seven entries.
    EXPECT_EQ(r.effects->Create(c.type), first);
  }
  EXPECT_EQ(r.effects->Effects().size(), 7u);
  // Counted before the bad requests, to show that a refused Create leaves no stray component on
  // the object either.
  const size_t components = r.effects->object().components().size();
  EXPECT_EQ(r.effects->Create(static_cast<Type>(7)), nullptr);
  EXPECT_EQ(r.effects->Create(static_cast<Type>(-1)), nullptr);
  EXPECT_EQ(r.effects->object().components().size(), components);
  EXPECT_EQ(r.effects->Effects().size(), 7u);
}

TEST(CameraShake, FallDipIsBoundedByTheImpactSpeed) {
  struct Case {
    // The limit is a fifth of the impact speed, capped at 2: 5 gives 1, 10 gives 2 and 20 still
    // gives 2. Without an impact there is no dip.
    float impact, limit;
  } cases[] = {{5, 1}, {10, 2}, {20, 2}, {0, 0}};
  for (const Case& c : cases) {
    ShakeRig r;
    auto* fall = r.effects->Create<Fall>();
    fall->Mass = 1;
    fall->Strength = 20;
    fall->Damping = 1;
    fall->Force = 10;
    fall->ForceFrames = 5;
    fall->FadeIn = 0;
    fall->FadeOut = 0.25f;
    fall->Length = 2;
    fall->ImpactVelocity = c.impact;
    fall->Play();
    float deepest = 0;
    // Twenty frames are 2.5 seconds, which covers the whole 2 second effect.
    for (int i = 0; i < 20; ++i) {
      r.world.frames(1, kDt);
      deepest = std::max(deepest, r.dip());
    }
    // The two bounds together pin the deepest point to the limit; the upper one alone would also
    // pass for a spring that never moved.
    EXPECT_LE(deepest, c.limit + 1e-4f) << c.impact;
    EXPECT_GE(deepest, c.limit - 1e-4f) << c.impact;  // the spring reaches the limit
  }
}

TEST(CameraShake, FireKickAsLongAsItsEffectTipsUpAndComesBack) {
  ShakeRig r;
  const float startPitch = r.cam().eulerAngles().x;
  auto* kick = r.effects->Create<FireKick>();
  kick->Length = 0.5f;
  // With KickTime equal to Length the way back lasts 0 seconds. Dividing by that time would put a
  // non-finite value into the rotation, hence the check in every frame.
  kick->KickTime = 0.5f;
  kick->KickAngle = 10;
  kick->FadeIn = kick->FadeOut = 0;
  kick->Play();
  for (int i = 0; i < 6; ++i) {
    r.world.frames(1, kDt);
    const vg::Quat q = r.cam().rotation();
    ASSERT_TRUE(std::isfinite(q.x) && std::isfinite(q.w)) << i;
  }
  EXPECT_FALSE(kick->Playing());
  // deltaAngle compares across the 0/360 wrap, so 359.999 and 0 count as close.
  EXPECT_NEAR(vg::math::deltaAngle(startPitch, r.cam().eulerAngles().x), 0.0f, 1e-3f);
}

TEST(CameraShake, FireKickCurve) {
  ShakeRig r;
  auto* kick = r.effects->Create<FireKick>();
  kick->Length = 1;
  kick->KickTime = 0.25f;
  kick->KickAngle = 10;
  kick->Play();
  struct Case {
    // Halfway through the rise the kick is already at 10 * (0.5 + 0.25 - 0.125) = 6.25. The way
    // back runs from 0.25 to 1, so 0.625 is its middle and gives 5. Past the end the angle stays
    // 0.
    float t, angle;
  } cases[] = {{0, 0}, {0.125f, 6.25f}, {0.25f, 10}, {0.625f, 5}, {1, 0}, {1.125f, 0}};
  for (const Case& c : cases) EXPECT_NEAR(kick->KickAt(c.t), c.angle, 1e-4f) << c.t;
  kick->KickTime = 1;
  kick->Play();
  // Time 1 is now both the peak and the end, and the end wins: 0, not 10.
  EXPECT_EQ(kick->KickAt(1), 0.0f);
  EXPECT_EQ(kick->KickAt(1.125f), 0.0f);
}

TEST(CameraShake, ClearingPlayingLeavesTheLastSprintOffset) {
  ShakeRig r;
  const vg::Quat start = r.cam().rotation();
  auto* sprint = r.effects->Create<SprintShake>();
  sprint->Loop = true;
  sprint->Size = 5;
  sprint->Play();
  r.world.frames(24, kDt);  // three times its length
  EXPECT_TRUE(sprint->Playing());
  // Clears the flag directly instead of letting the effect finish, so the offset of the last frame
  // remains in the rotation.
  sprint->SetPlaying(false);
  r.world.frames(1, kDt);
  const vg::Quat left = r.cam().rotation();
  EXPECT_GT(vg::Quat::angle(start, left), 1e-3f);
  r.world.frames(5, kDt);
  // Neither the cleared effect nor the mode writes the rotation any more, so five further frames
  // leave it alone.
  EXPECT_LT(vg::Quat::angle(left, r.cam().rotation()), 1e-4f);
}

TEST(CameraShake, FinishedEarthquakeLeavesTheViewWhereItWas) {
  ShakeRig r;
  const vg::Quat start = r.cam().rotation();
  auto* quake = r.effects->Create<Earthquake>();
  quake->Size = 5;
  quake->Play();
  bool moved = false;
  for (int i = 0; i < 10; ++i) {
    r.world.frames(1, kDt);
    moved = moved || vg::Quat::angle(start, r.cam().rotation()) > 0.01f;
  }
  // Without this check a quake that never touched the camera would pass the comparison below.
  EXPECT_TRUE(moved);
  EXPECT_FALSE(quake->Playing());
  EXPECT_LT(vg::Quat::angle(start, r.cam().rotation()), 0.05f);
}

TEST(CameraShake, NodHoldsThePositionAndHandsItBackToTheMode) {
  ShakeRig r;
  auto* nod = r.effects->Create<Yes>();
  nod->FadeIn = 0;
  nod->FadeOut = 0.25f;
  nod->Play();
  const vg::Vec3 held = r.cam().position();
  // Changed after Play, so the held position and the mode's position are 3 units apart and cannot
  // be confused.
  r.mode->position = {3, 2, -5};  // the mode moves on meanwhile
  r.world.frames(4, kDt);
  EXPECT_TRUE(vg::approxEqual(r.cam().position(), held, 1e-5f));
  // Ten frames in all, 1.25 seconds, by which time the nod and its fade-out must be over.
  r.world.frames(6, kDt);
  EXPECT_FALSE(nod->Playing());
  EXPECT_TRUE(vg::approxEqual(r.cam().position(), r.mode->position, 1e-3f));
}

TEST(CameraShake, SpringStepIsSemiImplicitEuler) {
  Spring s;
  // As the arithmetic below shows, the arguments are mass 2, position 1, stiffness 8 and damping
  // 0.5. AddForce(1) adds 1 to the velocity without dividing by the mass.
  s.Setup(2, 1, 8, 0.5f);
  s.AddForce(1);
  const float d = s.Calculate(0.5f);
  // force = -8*1 - 1*0.5 = -8.5, a = -4.25, v = 1 - 2.125, x = 1 + v*0.5
  EXPECT_FLOAT_EQ(s.velocity, -1.125f);
  // The position moves with the new velocity: 1 - 1.125 * 0.5 = 0.4375. Using the old velocity of
  // 1 would give 1.5.
  EXPECT_FLOAT_EQ(d, 1 - 0.5625f);
}

}  // namespace
