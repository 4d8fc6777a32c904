#include <gtest/gtest.h>

#include "AnimTestUtil.h"
#include "engine/anim/AnimatorController.h"

using namespace vg;

namespace {

struct BadCase {
  const char* label;
  const char* json;
  const char* mentions;  // the log line names the culprit
};

TEST(AnimatorControllerDataTest, BadControllersAreRefusedWithTheNames) {
  const BadCase cases[] = {
      {"missing clip",
       R"({"layers": [{"name": "L", "states": [{"name": "S", "clip": "NoSuchClip"}]}]})",
       "NoSuchClip"},
      {"missing parameter",
       R"({"layers": [{"name": "L", "states": [{"name": "S", "transitions": [{"to": "S", "conditions": [{"parameter": "Ghost"}]}]}]}]})",
       "Ghost"},
      {"missing state",
       R"({"parameters": [{"name": "P", "type": "Bool"}], "layers": [{"name": "L", "states": [{"name": "S",
          "transitions": [{"to": "Nowhere", "conditions": [{"parameter": "P"}]}]}]}]})",
       "Nowhere"},
      {"no layers", R"({"parameters": []})", "layer"},
      {"bad type", R"({"parameters": [{"name": "P", "type": "Vector"}], "layers": []})", "Vector"},
      {"not json", R"({"layers": [)", "refused"},
  };
  for (const auto& c : cases) {
    TestWorld world;
    auto result = animtest::assets(world).addController("Bad", c.json);
    EXPECT_EQ(result, nullptr) << c.label;
    EXPECT_TRUE(world.log().contains(c.mentions)) << c.label;
  }
}

TEST(AnimatorControllerDataTest, MissingControllerFileLogsOnceAndLeavesTheAnimatorIdle) {
  TestWorld world;
  SceneObject* a = world.create("A");
  SceneObject* b = world.create("B");
  auto* aa = a->addComponent<Animator>();
  auto* ab = b->addComponent<Animator>();
  aa->setController("DoesNotExist");
  ab->setController("DoesNotExist");
  world.frames(2);
  EXPECT_FALSE(aa->hasController());
  int lines = 0;
  for (const auto& e : world.log().entries())
    if (e.message.find("DoesNotExist") != std::string::npos) ++lines;
  EXPECT_EQ(lines, 1);
}

TEST(AnimatorControllerDataTest, ShippedControllersLoad) {
  TestWorld world(vg::TestWorld::shippedConfig(VIGIL_RESOURCE_DIR));
  for (const char* name : {"Panel", "Humanoid", "Door"}) {
    auto c = animtest::assets(world).controller(name);
    ASSERT_NE(c, nullptr) << name;
    EXPECT_FALSE(c->layers.empty());
  }
  EXPECT_EQ(world.log().count(LogLevel::Error), 0);
}

TEST(AnimatorControllerDataTest, BlendTreeWeightsFollowTheParameter) {
  TestWorld world(vg::TestWorld::shippedConfig(VIGIL_RESOURCE_DIR));
  auto c = animtest::assets(world).controller("Humanoid");
  ASSERT_NE(c, nullptr);
  const AnimatorState& loco = c->layers[0].states[0];
  int fwd = c->findParameter("Forward");
  struct Case {
    float forward;
    float w[4];
  } cases[] = {{0.0f, {1, 0, 0, 0}},
               {0.25f, {0.5f, 0.5f, 0, 0}},
               {1.5f, {0, 0, 0.5f, 0.5f}},
               {5.0f, {0, 0, 0, 1}}};
  for (const auto& k : cases) {
    std::vector<float> floats(c->parameters.size(), 0.0f);
    floats[fwd] = k.forward;
    float w[32];
    c->blendWeights(loco, floats.data(), w);
    for (int i = 0; i < 4; ++i)
      EXPECT_NEAR(w[i], k.w[i], 1e-5f) << "forward " << k.forward << " motion " << i;
  }
}

TEST(AnimatorControllerDataTest, TwoDimensionalBlendHitsItsCornersExactly) {
  TestWorld world;
  animtest::addClip(world, "D0", 1, true);
  animtest::addClip(world, "D1", 1, true);
  animtest::addClip(world, "D2", 1, true);
  auto c =
      animtest::assets(world).addController("Dir", R"({"parameters": [{"name": "X"}, {"name": "Y"}],
    "layers": [{"name": "L", "states": [{"name": "S", "blend": {"type": "2D", "parameters": ["X", "Y"],
      "motions": [{"clip": "D0", "position": [0, 0]}, {"clip": "D1", "position": [1, 0]}, {"clip": "D2", "position": [0, 1]}]}}]}]})");
  ASSERT_NE(c, nullptr);
  float floats[2] = {1.0f, 0.0f};
  float w[32];
  c->blendWeights(c->layers[0].states[0], floats, w);
  EXPECT_NEAR(w[1], 1.0f, 1e-5f);
  floats[0] = 0.5f;
  c->blendWeights(c->layers[0].states[0], floats, w);
  EXPECT_NEAR(w[0] + w[1] + w[2], 1.0f, 1e-5f);
  EXPECT_GT(w[0], 0.0f);
  EXPECT_GT(w[1], 0.0f);
}

}  // namespace
