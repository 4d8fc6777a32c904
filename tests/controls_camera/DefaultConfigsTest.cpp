// The built-in parameter sets of every configuration class and the packaged overrides.
#include <gtest/gtest.h>

#include "controls_camera/CarConfig.h"
#include "controls_camera/CollisionConfig.h"
#include "controls_camera/DeadConfig.h"
#include "controls_camera/DebugConfig.h"
#include "controls_camera/EmptyConfig.h"
#include "controls_camera/FPSConfig.h"
#include "controls_camera/FlyConfig.h"
#include "controls_camera/ThirdPersonConfig.h"
#include "controls_camera/ThirdPersonConfigBIG.h"
#include "engine/testing/TestWorld.h"

namespace {

using namespace Game::Character::Config;

// Built with the packaged override pointed at nothing, so only the code's values count.
template <class T>
T* builtIn(vg::TestWorld& world) {
  vg::SceneObject* o = world.create("Mode");
  // The component must not wake before ResourceAsset is changed, or it would load the packaged
  // override first. Activating the object afterwards lets it start with the code's values alone.
  o->setActive(false);
  T* c = o->addComponent<T>();
  c->ResourceAsset = "Config/NoSuchOverride";
  o->setActive(true);
  return c;
}

template <class T>
std::vector<std::string> setNames(vg::TestWorld& world) {
  std::vector<std::string> out;
  // Keeps the order in which Params iterates, which is what the order test compares.
  for (const auto& [name, set] : builtIn<T>(world)->Params) out.push_back(name);
  return out;
}

// Takes "Default" as the pattern for the other sets: same parameter names in the same order, same
// type for each name. This keeps a lookup by name valid whichever mode is active.
template <class T>
void expectEverySetHoldsTheDefaultNames() {
  vg::TestWorld world;
  T* c = builtIn<T>(world);
  const auto* def = c->Params.Find("Default");
  ASSERT_NE(def, nullptr);
  std::vector<std::string> names;
  for (const auto& [key, p] : *def) names.push_back(key);
  for (const auto& [setName, set] : c->Params) {
    std::vector<std::string> mine;
    for (const auto& [key, p] : set) {
      mine.push_back(key);
      EXPECT_EQ(p->Type(), def->Find(key)->Type())
          << c->ShortName() << " " << setName << " " << key;
    }
    EXPECT_EQ(mine, names) << c->ShortName() << " " << setName;
    // Each built-in set also needs a transition time of its own, 0.25 s here.
    EXPECT_FLOAT_EQ(*c->Transitions.Find(setName), 0.25f);
  }
}

TEST(DefaultConfigs, EveryBuiltInSetHoldsExactlyTheDefaultNames) {
  expectEverySetHoldsTheDefaultNames<ThirdPersonConfig>();
  expectEverySetHoldsTheDefaultNames<ThirdPersonConfigBIG>();
  expectEverySetHoldsTheDefaultNames<CarConfig>();
  expectEverySetHoldsTheDefaultNames<FlyConfig>();
  expectEverySetHoldsTheDefaultNames<FPSConfig>();
  expectEverySetHoldsTheDefaultNames<DeadConfig>();
  expectEverySetHoldsTheDefaultNames<DebugConfig>();
  expectEverySetHoldsTheDefaultNames<EmptyConfig>();
}

TEST(DefaultConfigs, SetsComeInTheirOrder) {
  vg::TestWorld world;
  EXPECT_EQ(setNames<ThirdPersonConfig>(world),
            (std::vector<std::string>{"Default", "Crouch", "Aim", "Sprint", "Ragdoll", "MeleeAim",
                                      "WallClimb", "BigFoot", "MechSpider", "SuperFly",
                                      "SuperFlySprint", "SuperFlyNearWalls"}));
  EXPECT_EQ(setNames<CarConfig>(world),
            (std::vector<std::string>{"Default", "Bike", "Tank", "Helicopter"}));
  EXPECT_EQ(setNames<FlyConfig>(world), (std::vector<std::string>{"Default", "Glide"}));
  EXPECT_EQ(setNames<FPSConfig>(world), (std::vector<std::string>{"Default", "Crouch"}));
}

TEST(DefaultConfigs, ThirdPersonAimChangesOnlyTheFollowCoefficient) {
  vg::TestWorld world;
  auto* c = builtIn<ThirdPersonConfig>(world);
  for (const char* key : {"Distance", "FOV", "Spring"})
    EXPECT_EQ(c->GetFloat("Aim", key), c->GetFloat("Default", key));
  // The offset is compared with a fixed value, while the keys above are compared with Default.
  // FollowCoef is then the one that differs, 0 for Aim.
  EXPECT_EQ(c->GetVector3("Aim", "TargetOffset"), (vg::Vec3{0, 3, 0}));
  EXPECT_EQ(c->GetFloat("Aim", "FollowCoef"), 0);
  EXPECT_EQ(c->GetFloat("Crouch", "FollowCoef"), 1);
  EXPECT_EQ(c->GetFloat("SuperFlyNearWalls", "RotationYMax"), 50);
  // GetFloatMin reads the lower bound stored with the parameter, not its current value.
  EXPECT_EQ(c->GetFloatMin("SuperFlyNearWalls", "RotationYMin"), -80);
}

TEST(DefaultConfigs, BigAimNarrowsTheViewFrom60To40) {
  vg::TestWorld world;
  auto* c = builtIn<ThirdPersonConfigBIG>(world);
  EXPECT_FLOAT_EQ(c->GetFloat("FOV"), 60);
  c->SetCameraMode("Aim");
  // Leaves a frame time of 0.125 s behind for the two Update() calls, which together fill the 0.25
  // s transition.
  world.frames(1, 0.125f);  // nothing drives the blend here but these calls
  c->Update();
  // Half of the time has passed, but the blend already stands at 0.625 of the way: 60 - 0.625 * 20
  // = 47.5. A linear blend would give 50.
  EXPECT_FLOAT_EQ(c->GetFloat("FOV"), 60 - 0.625f * 20);
  c->Update();
  // The second step completes the transition, so the value must land on 40 without overshooting.
  EXPECT_FLOAT_EQ(c->GetFloat("FOV"), 40);
}

TEST(DefaultConfigs, VehicleSetsWidenOnlyTheBounds) {
  vg::TestWorld world;
  auto* c = builtIn<CarConfig>(world);
  // Bounds belong to each set separately: Bike's value of 180 would not fit under Default's upper
  // bound of 5.
  EXPECT_EQ(c->GetFloat("Bike", "AutoTurnMaxSpeed"), 180);
  EXPECT_EQ(c->GetFloatMax("Default", "AutoTurnMaxSpeed"), 5);
  EXPECT_EQ(c->GetFloatMax("Tank", "AutoTurnMaxSpeed"), 720);
  EXPECT_EQ(c->GetVector3("Helicopter", "TargetOffset"), vg::Vec3{});
  EXPECT_TRUE(c->GetBool("Tank", "AutoReset"));
}

// The shipped texts must never be refused: a refusal silently drops the designers' tuning.
TEST(DefaultConfigs, PackagedOverridesLoadWithoutErrors) {
  vg::TestWorld world;
  // Added to a live object with ResourceAsset untouched, unlike in builtIn(), so each class loads
  // the override it names by default.
  auto* tp = world.add<ThirdPersonConfig>("TP");
  auto* col = world.add<CollisionConfig>("Col");
  auto* car = world.add<CarConfig>("Car");
  auto* fly = world.add<FlyConfig>("Fly");
  // The results of these five are not read; they are here so that a refused text adds to the error
  // count below.
  world.add<ThirdPersonConfigBIG>("Big");
  world.add<FPSConfig>("FPS");
  world.add<DeadConfig>("Dead");
  world.add<DebugConfig>("Debug");
  world.add<EmptyConfig>("Empty");
  EXPECT_EQ(world.log().count(vg::LogLevel::Error), 0);
  // In the built-in sets these two are equal, so a difference proves that the override was applied
  // and not merely accepted.
  EXPECT_NE(tp->GetFloat("Aim", "FOV"), tp->GetFloat("Default", "FOV"));
  // The built-in time is 0.25, so 0.2 can only have come from the packaged text.
  EXPECT_FLOAT_EQ(*tp->Transitions.Find("Aim"), 0.2f);
  EXPECT_FLOAT_EQ(col->GetFloat("Transformer", "HeadOffset"), 2.4f);
  EXPECT_EQ(col->GetSelection("CollisionAlgorithm"), "Simple");
  EXPECT_FLOAT_EQ(car->GetFloat("Tank", "Distance"), 8);
  EXPECT_FLOAT_EQ(fly->GetFloat("Glide", "FOV"), 75);
}

}  // namespace
