// The packaged "Game" scene carries the aiming service with its crosshair and
// auto-aim switch, and one hit emitter of each kind.
#include <gtest/gtest.h>

#include "combat/BloodHitEffect.h"
#include "combat/SparksHitEffect.h"
#include "combat/TargetManager.h"
#include "core/BaseProfile.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"
#include "player/IHitEffect.h"

namespace {

// The load is followed by three frames and a check for logged errors before anything is looked up,
// so a scene that loads with errors is reported here as well as by the later checks.
TEST(GameSceneAiming, TheCrosshairRestsMidScreenAndTheSwitchIsStored) {
  vg::log::setLevel(vg::LogLevel::Warning);
  vg::TestWorld world;
  world.engine().platform().setScreenSize(1280, 720);
  // Written before loadScene, so the flag is already in the profile when the scene starts.
  BaseProfile::StoreValue(true, "PerformanceDetected");
  ASSERT_TRUE(world.engine().scenes().loadScene("Game"));
  world.frames(3);
  EXPECT_EQ(world.log().count(vg::LogLevel::Error), 0);

  TargetManager* aim = TargetManager::Instance();
  ASSERT_NE(aim, nullptr);
  // These must be asserted, not just expected, because the lines below dereference the toggle.
  ASSERT_TRUE(aim->CrosshairImage && aim->CrosshairStart && aim->AutoAimToggle);
  EXPECT_NE(aim->camera.get(), nullptr);
  EXPECT_TRUE(aim->UseAutoAim());
  const vg::Vec3 rest = aim->CrosshairStartPosition();
  // Half of the 1280 by 720 screen set above is 640 by 360, with one pixel of tolerance.
  EXPECT_NEAR(rest.x, 640.0f, 1.0f);
  EXPECT_NEAR(rest.y, 360.0f, 1.0f);
  EXPECT_FALSE(aim->HasAutoAimTarget());  // the hero below the crosshair is never a target

  // The press goes through the UI system instead of a call on the service, so the link from toggle
  // to service to profile is exercised too.
  world.engine().service<vg::UiSystem>().press(aim->AutoAimToggle->object());
  EXPECT_FALSE(aim->UseAutoAim());
  EXPECT_FALSE(aim->AutoAimToggle->isOn());
  // The default passed here is true, so a false result has to come from the stored value.
  EXPECT_FALSE(BaseProfile::ResolveValue<bool>("AutoAim", true));

  ASSERT_NE(BloodHitEffect::Instance(), nullptr);
  ASSERT_NE(SparksHitEffect::Instance(), nullptr);
  EXPECT_EQ(IHitEffect::Current(HitEffectType::Blood), BloodHitEffect::Instance());
  EXPECT_EQ(IHitEffect::Current(HitEffectType::Sparks), SparksHitEffect::Instance());
  EXPECT_FALSE(BloodHitEffect::Instance()->Emmiters().empty());
  EXPECT_FALSE(SparksHitEffect::Instance()->Emmiters().empty());
}

}  // namespace
