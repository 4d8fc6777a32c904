/*
 * Exercises an animator's parameters: defaults, access by name or hash, damping, and what happens
 * when a name or the controller is missing. The fixture gives each test a fresh world and an
 * animator whose controller declares one parameter of each type. The final test uses a shipped
 * controller to show a bool driving states and the object's scale.
 */
#include <gtest/gtest.h>

#include "AnimTestUtil.h"
#include "engine/math/Mathf.h"

using namespace vg;

namespace {

class ParametersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    animtest::addClip(world, "PmA", 1.0f, true);
    animtest::assets(world).addController("Pm", R"({
      "parameters": [ {"name": "F", "type": "Float", "default": 0.5}, {"name": "I", "type": "Int", "default": 2},
                      {"name": "B", "type": "Bool", "default": true}, {"name": "T", "type": "Trigger"} ],
      "layers": [ { "name": "Base", "states": [ {"name": "S", "clip": "PmA"} ] } ] })");
    anim = animtest::figure(world, "Pm");
  }
  TestWorld world;
  Animator* anim = nullptr;
};

TEST_F(ParametersTest, DefaultsComeFromTheController) {
  EXPECT_FLOAT_EQ(anim->getFloat("F"), 0.5f);
  EXPECT_EQ(anim->getInteger("I"), 2);
  EXPECT_TRUE(anim->getBool("B"));
  // The trigger has no default in the data and starts unset; getBool reads it like a bool.
  EXPECT_FALSE(anim->getBool("T"));
  EXPECT_EQ(anim->parameterCount(), 4);
}

TEST_F(ParametersTest, NameAndHashAddressTheSameValue) {
  anim->setFloat(Animator::stringToHash("F"), 3.0f);
  EXPECT_FLOAT_EQ(anim->getFloat("F"), 3.0f);
  anim->setInteger("I", 7);
  EXPECT_EQ(anim->getInteger(Animator::stringToHash("I")), 7);
  anim->setBool(Animator::stringToHash("B"), false);
  EXPECT_FALSE(anim->getBool("B"));
  anim->setTrigger(Animator::stringToHash("T"));
  EXPECT_TRUE(anim->getBool("T"));
  // Literals and std::string must hash alike, or values set through one form would be missed by
  // the other. Hashing is case-sensitive.
  EXPECT_EQ(Animator::stringToHash("Grounded"), Animator::stringToHash(std::string("Grounded")));
  EXPECT_NE(Animator::stringToHash("Open"), Animator::stringToHash("open"));
}

TEST_F(ParametersTest, DampedFloatMovesTowardTheTargetWithoutOvershoot) {
  anim->setFloat("F", 0.0f);
  float prev = 0.0f;
  // 30 steps of 0.02 s make 0.6 s, three times the 0.2 s damp time. The value must rise on every
  // step, so it may approach 1 but not settle there early.
  for (int i = 0; i < 30; ++i) {
    anim->setFloat("F", 1.0f, 0.2f, 0.02f);
    float v = anim->getFloat("F");
    EXPECT_GT(v, prev);
    EXPECT_LE(v, 1.0f);
    prev = v;
  }
  // After three damp times the value is most of the way there.
  EXPECT_GT(prev, 0.8f);
  anim->setFloat("F", 0.25f, 0.0f, 0.02f);
  EXPECT_FLOAT_EQ(anim->getFloat("F"), 0.25f) << "no damp time sets at once";
}

// Four calls use "Nope", through setters and a getter of different types, and still give one line.
TEST_F(ParametersTest, UnknownNameLogsOncePerName) {
  anim->setFloat("Nope", 1.0f);
  anim->setFloat("Nope", 2.0f);
  anim->setBool("Nope", true);
  EXPECT_EQ(anim->getFloat("Nope"), 0.0f);
  anim->setTrigger("AlsoNope");
  int nope = 0, also = 0;
  for (const auto& e : world.log().entries()) {
    // The quotes are part of the search, so "AlsoNope" is not counted as "Nope".
    if (e.message.find("\"Nope\"") != std::string::npos) ++nope;
    if (e.message.find("\"AlsoNope\"") != std::string::npos) ++also;
  }
  EXPECT_EQ(nope, 1);
  EXPECT_EQ(also, 1);
}

TEST_F(ParametersTest, NoControllerMeansNoValuesAndNoNoise) {
  SceneObject* o = world.create("Bare");
  auto* bare = o->addComponent<Animator>();
  EXPECT_FALSE(bare->hasController());
  EXPECT_FALSE(bare->isInitialized());
  // Without a controller the write is dropped silently, unlike an unknown name on a loaded
  // controller, which is logged.
  bare->setBool("Open", true);
  EXPECT_FALSE(bare->getBool("Open"));
  EXPECT_FALSE(world.log().contains("Open"));
}

TEST(AnimatorControllerTest, PanelOpensAndClosesOnItsBool) {
  TestWorld world(vg::TestWorld::shippedConfig(VIGIL_RESOURCE_DIR));
  SceneObject* panel = world.create("Panel");
  auto* a = panel->addComponent<Animator>();
  a->setController("Panel");
  ASSERT_TRUE(a->isInitialized());
  a->setBool("Open", true);
  // 30 frames of 0.02 s allow 0.6 s for the change of state and the scaling to finish.
  world.frames(30, 0.02f);
  EXPECT_TRUE(a->currentStateInfo(0).isName("Open"));
  EXPECT_NEAR(panel->transform().localScale().x, 1.0f, 1e-3f);
  a->setBool("Open", false);
  world.frames(30, 0.02f);
  EXPECT_TRUE(a->currentStateInfo(0).isName("Closed"));
  EXPECT_LT(panel->transform().localScale().x, 0.05f);
}

}  // namespace
