/*
 * Drives two camera effects and checks the state they leave behind. WaterRig reports a surface
 * height and runs a frame, after which the tests read the fog, the clear flags and the enabled
 * state. The crosshatch test calls RenderFrame() by hand, since no image effects run headless.
 */
#include <gtest/gtest.h>

#include "CameraRigFixture.h"
#include "controls_camera/PostEffectDrawingCrosshatch.h"
#include "controls_camera/UnderwaterEffect.h"
#include "engine/render/RenderSettings.h"

using Game::GlobalComponent::UnderwaterEffect;
using Game::PostEffect::PostEffectDrawingCrosshatch;

namespace {

struct WaterRig : camfx_test::CameraRig {
  vg::Color normalFog{0.6f, 0.65f, 0.7f, 1};
  UnderwaterEffect* water = nullptr;
  WaterRig() {
    // Set before the effect exists, so this is the scene colour that DisableEffect() has to bring
    // back.
    vg::RenderSettings::get().fogColor = normalFog;
    water = world.add<UnderwaterEffect>("Water");
    water->FogColor = {0, 0.2f, 0.3f, 1};
    world.frames(1);
  }
  // The sensor reports the surface, then one frame runs.
  bool frameWithSurface(float depth) {
    water->SetDepth(depth);
    world.frames(1);
    return water->EffectEnabled();
  }
};

TEST(UnderwaterEffect, OnOnlyWithTheSurfaceATenthAboveTheCamera) {
  struct Case {
    float surface;
    bool murky;
  } cases[] = {{0.1f, true}, {2, true}, {0.09f, false}, {0, false}, {-3, false}};
  // The limit is inclusive: 0.1 switches the effect on, 0.09 does not. A new rig for each row
  // keeps an earlier report from leaking in.
  for (const Case& c : cases) {
    WaterRig r;  // camera at height 0
    EXPECT_EQ(r.frameWithSurface(c.surface), c.murky) << c.surface;
  }
}

TEST(UnderwaterEffect, ForgetsTheSurfaceOnceTheCameraIsAbove) {
  WaterRig r;
  ASSERT_TRUE(r.frameWithSurface(1));
  EXPECT_EQ(r.camera->clearFlags, vg::CameraClearFlags::SolidColor);
  // Height 2 is above the surface reported at 1, which ends the effect and drops the report.
  r.cam().setPosition({0, 2, 0});
  r.world.frames(1);
  EXPECT_FALSE(r.water->EffectEnabled());
  r.cam().setPosition({0, 0, 0});  // back down, but nothing reported since
  r.world.frames(1);
  EXPECT_FALSE(r.water->EffectEnabled());
  EXPECT_EQ(r.camera->clearFlags, vg::CameraClearFlags::Skybox);
}

TEST(UnderwaterEffect, SwitchingOnTwiceStillRestoresTheSceneFog) {
  WaterRig r;
  r.water->EnableEffect();
  // If the second call saved the fog again, it would store the underwater colour as the scene's
  // own.
  r.water->EnableEffect();
  EXPECT_EQ(vg::RenderSettings::get().fogColor, r.water->FogColor);
  r.water->DisableEffect();
  EXPECT_EQ(vg::RenderSettings::get().fogColor, r.normalFog);
}

TEST(Crosshatch, TimeRunsToAHundredThenRestarts) {
  vg::TestWorld world;
  auto* cam = world.add<vg::Camera>("Camera");
  auto* hatch = cam->object().addComponent<PostEffectDrawingCrosshatch>();
  world.frames(1);  // headless: no image effects, it switches itself off
  EXPECT_FALSE(hatch->enabled());
  hatch->Width = 3;
  float seen[11];
  for (float& t : seen) {
    ASSERT_TRUE(hatch->RenderFrame(10, 640, 360));
    t = hatch->TimeX();
  }
  // The time starts at 1 and grows by the 10 passed in: 11 first, 91 at the ninth call.
  EXPECT_FLOAT_EQ(seen[0], 11);
  EXPECT_FLOAT_EQ(seen[8], 91);
  EXPECT_FLOAT_EQ(seen[9], 0);  // 101 wraps
  EXPECT_FLOAT_EQ(seen[10], 10);
  const vg::Material& m = *hatch->Material();
  EXPECT_FLOAT_EQ(m.getFloat("_TimeX"), 10);
  EXPECT_FLOAT_EQ(m.getFloat("_Distortion"), 3);
  EXPECT_EQ(m.getVector("_ScreenResolution"), (vg::Vec4{640, 360, 0, 0}));
  hatch->setEnabled(true);
  hatch->setEnabled(false);
  EXPECT_EQ(hatch->Material(), nullptr);  // destroyed at once when disabled
}

}  // namespace
