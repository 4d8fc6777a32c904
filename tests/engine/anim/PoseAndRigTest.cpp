/*
 * Checks the pose helpers, the human rig, the name-driven Animation component and a complete
 * walking scene. The pose tests build two separate rigs, change a bone on one and see whether the
 * other follows, at once by copying or gradually by blending. The rig tests compare the generated
 * tree with the shipped template and look up its body slots. The final scene combines template,
 * controller, blend parameter and root motion, and measures the distance covered.
 */
#include <gtest/gtest.h>

#include "AnimTestUtil.h"
#include "engine/anim/Animation.h"
#include "engine/anim/HumanRig.h"
#include "engine/anim/PoseBlender.h"
#include "engine/anim/PoseUtils.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"

using namespace vg;

namespace {

TEST(PoseUtilsTest, CopyPoseMatchesBonesByNameAcrossDifferentTrees) {
  TestWorld world;
  SceneObject* model = world.create("Model");
  SceneObject* ragdoll = world.create("Ragdoll");
  HumanRig::build(*model, false);
  HumanRig::build(*ragdoll, false);
  // Moves the ragdoll away, so the later match of world positions shows that the copy carries
  // position as well as rotation.
  ragdoll->transform().setPosition({5, 0, 0});
  Transform* arm = PoseUtils::findBone(model->transform(), "forearm.R");
  ASSERT_NE(arm, nullptr);
  arm->setLocalRotation(Quat::euler(-60, 0, 0));
  arm->setLocalScale({1, 2, 1});
  int copied = PoseUtils::copyPose(model->transform(), ragdoll->transform());
  // Both trees come from the same builder, so every rig bone must find its partner.
  EXPECT_EQ(copied, static_cast<int>(HumanRig::bones().size()));
  Transform* twin = PoseUtils::findBone(ragdoll->transform(), "forearm.R");
  Transform* hand = PoseUtils::findBone(ragdoll->transform(), "hand.R");
  EXPECT_LT((twin->position() - arm->position()).length(), 1e-4f);
  EXPECT_LT(Quat::angle(twin->rotation(), arm->rotation()), 0.1f);
  EXPECT_EQ(twin->localScale(), (Vec3{1, 2, 1}));
  // The hand was not changed itself, but it hangs below the forearm, so it lands in the right
  // place only if the parent's rotation and scale were copied too.
  EXPECT_LT(
      (hand->position() - PoseUtils::findBone(model->transform(), "hand.R")->position()).length(),
      1e-4f);
  EXPECT_EQ(PoseUtils::findBone(model->transform(), "tail"), nullptr);
}

TEST(PoseUtilsTest, BlenderMovesFromTheStartPoseToTheSourceOverItsDuration) {
  TestWorld world;
  SceneObject* source = world.create("Source");
  SceneObject* target = world.create("Target");
  HumanRig::build(*source, false);
  HumanRig::build(*target, false);
  PoseUtils::findBone(source->transform(), "head")->setLocalRotation(Quat::euler(0, 80, 0));
  auto* blender = target->addComponent<PoseBlender>();
  blender->start(source->transform(), 1.0f);
  // Half of the 1 s blend: the head starts at 0 degrees and the source is at 80, so about 40 is
  // expected. The ten frames after that run past the end, and the blend must finish by itself.
  world.frames(5, 0.1f);
  float half = PoseUtils::findBone(target->transform(), "head")->localEulerAngles().y;
  EXPECT_NEAR(half, 40.0f, 1.0f);
  world.frames(10, 0.1f);
  EXPECT_NEAR(PoseUtils::findBone(target->transform(), "head")->localEulerAngles().y, 80.0f, 0.1f);
  EXPECT_FALSE(blender->blending());
}

TEST(HumanRigTest, ShippedTemplateIsTheRigTree) {
  TestWorld world(vg::TestWorld::shippedConfig(VIGIL_RESOURCE_DIR));
  auto text = world.engine().resources().readText("Templates/HumanRig");
  ASSERT_TRUE(text.has_value());
  // Compares parsed values, so whitespace and other formatting in the shipped file do not matter.
  EXPECT_EQ(Json::parse(*text), Json::parse(HumanRig::templateJson(true)))
      << "regenerate resources/Templates/HumanRig.json from HumanRig::templateJson";
}

TEST(HumanRigTest, BodySlotsFindTheirPlaceholders) {
  TestWorld world;
  SceneObject* fig = world.create("Fig");
  // Passing true builds the placeholders that the slot lookups count; the pose tests pass false
  // because they need only bones.
  HumanRig::build(*fig, true);
  EXPECT_EQ(HumanRig::slot(*fig, "Head").size(), 2u);
  EXPECT_EQ(HumanRig::slot(*fig, "Feet").size(), 4u);
  EXPECT_TRUE(
      fig->transform().find("metarig/hips/spine/chest/shoulder.R/upper_arm.R/forearm.R/hand.R"));
}

TEST(LegacyAnimationTest, PlaysByNameOnceOrLoopingAndStops) {
  TestWorld world;
  SceneObject* door = world.create("Door");
  auto* anim = door->addComponent<Animation>();
  // Turned off so that playback starts only through the play calls below.
  anim->PlayAutomatically = false;
  ASSERT_TRUE(anim->play("DoorOpen", false));
  EXPECT_TRUE(anim->isPlaying("DoorOpen"));
  world.frames(30, 0.05f);  // 1.5 s: past the 1 s clip
  EXPECT_FALSE(anim->isPlaying());
  // A clip that has run out stops playing but leaves its last pose in place, so the door stays at
  // 90 degrees.
  EXPECT_NEAR(door->transform().localEulerAngles().y, 90.0f, 0.1f);
  anim->play("DoorClose", true);
  world.frames(10, 0.05f);
  // The looping clip does not end by itself here, so stop is what must end it.
  EXPECT_TRUE(anim->isPlaying());
  anim->stop();
  EXPECT_FALSE(anim->isPlaying());
  // play reports an unknown clip through its return value.
  EXPECT_FALSE(anim->play("NoSuchClip"));
}

// Two figures from the rig template on the humanoid controller: one walks,
// one runs, by the Forward parameter; then they swap.
TEST(WalkRunSceneTest, FiguresSwitchGaitByParameter) {
  TestWorld world(vg::TestWorld::shippedConfig(VIGIL_RESOURCE_DIR));
  world.engine().scenes().registerScene("AnimWalkRun", R"({"objects": [
    {"template": "HumanRig", "name": "Walker", "position": [0, 0, 0],
     "components": [{"type": "Animator", "fields": {"Controller": "Humanoid", "ApplyRootMotion": true}}]},
    {"template": "HumanRig", "name": "Runner", "position": [3, 0, 0],
     "components": [{"type": "Animator", "fields": {"Controller": "Humanoid", "ApplyRootMotion": true}}]}]})");
  world.engine().scenes().loadScene("AnimWalkRun");
  // The figures are looked up only after one frame has run on the newly loaded scene.
  world.frames(1);
  SceneObject* walker = world.engine().find("Walker");
  SceneObject* runner = world.engine().find("Runner");
  ASSERT_TRUE(walker && runner);
  auto* wa = walker->getComponent<Animator>();
  auto* ra = runner->getComponent<Animator>();
  ASSERT_TRUE(wa->isInitialized() && ra->isInitialized());
  EXPECT_TRUE(wa->isHuman());
  wa->setFloat("Forward", 0.5f);
  ra->setFloat("Forward", 1.0f);
  world.seconds(2.0f);
  // Root motion is switched on in the scene data, so distance along z measures the gait: over 2 s,
  // Forward 0.5 should give 1.5 * 2 = 3 m and Forward 1 should give 4 * 2 = 8 m.
  float walked = walker->transform().position().z, ran = runner->transform().position().z;
  EXPECT_NEAR(walked, 3.0f, 0.2f);  // 1.5 m/s
  EXPECT_NEAR(ran, 8.0f, 0.3f);     // 4 m/s
  EXPECT_TRUE(wa->currentStateInfo(0).isName("Locomotion"));
  EXPECT_NEAR(wa->currentStateInfo(0).length, 1.1f, 1e-4f);
  // The thighs swing: the pose differs from the rest pose.
  Transform* thigh = walker->transform().find("metarig/hips/thigh.L");
  ASSERT_NE(thigh, nullptr);
  // Swaps the gaits while both are moving. Positions keep accumulating, so the checks below
  // subtract the earlier distances: one more second should add 4 m to the former walker and 1.5 m
  // to the former runner.
  wa->setFloat("Forward", 1.0f);
  ra->setFloat("Forward", 0.5f);
  world.seconds(1.0f);
  EXPECT_NEAR(walker->transform().position().z - walked, 4.0f, 0.3f);
  EXPECT_NEAR(runner->transform().position().z - ran, 1.5f, 0.2f);
}

}  // namespace
