/*
 * Checks how controller and clip data are loaded, refused and turned into blend weights.
 * Controllers come either from JSON text passed to addController or from files found by name under
 * a resource directory; a refused one yields a null pointer and an error in the world's log, so
 * most tests check both. The last tests take a loaded controller and pass parameter values
 * straight to blendWeights, with no animator involved.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "AnimTestUtil.h"
#include "engine/anim/AnimatorController.h"

using namespace vg;

namespace {

struct BadCase {
  const char* label;
  const char* json;
  const char* mentions;  // the log line names the culprit
};

// Each case must fail for its own reason. The "bad type" controller also has an empty layer list,
// so finding "Vector" in the log shows that the parameter type is reported even when there are no
// layers.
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
    // A new world per case gives an empty log, so a message left by an earlier case cannot satisfy
    // this one.
    TestWorld world;
    auto result = animtest::assets(world).addController("Bad", c.json);
    EXPECT_EQ(result, nullptr) << c.label;
    EXPECT_TRUE(world.log().contains(c.mentions)) << c.label;
  }
}

// The odd key spellings are the input under test and must stay as they are. The expected text also
// pins the location prefix: a parameter is named by its index, a layer and state by their names,
// so a change of wording in the loader shows up here.
TEST(AnimatorControllerDataTest, UnknownOrWrongTypedMembersAreRefusedWhereTheyAre) {
  const BadCase cases[] = {
      {"top", R"({"layer": [], "layers": []})", "unknown member 'layer'"},
      {"parameter", R"({"parameters": [{"name": "P", "defualt": 1}], "layers": []})",
       "parameter 0: unknown member 'defualt'"},
      {"layer",
       R"({"layers": [{"name": "L", "wieght": 1, "states": [{"name": "S", "clip": "C"}]}]})",
       "layer \"L\": unknown member 'wieght'"},
      {"state", R"({"layers": [{"name": "L", "states": [{"name": "S", "clip": "C", "sped": 2}]}]})",
       "layer \"L\", state \"S\": unknown member 'sped'"},
      {"blend", R"({"parameters": [{"name": "F"}], "layers": [{"name": "L", "states": [{"name": "S",
          "blend": {"parameter": "F", "motions": [{"clip": "C", "treshold": 1}]}}]}]})",
       "state \"S\": blend motion: unknown member 'treshold'"},
      {"transition", R"({"layers": [{"name": "L", "states": [{"name": "S", "clip": "C",
          "transitions": [{"to": "S", "exitTime": 1, "durration": 0}]}]}]})",
       "state \"S\": transition: unknown member 'durration'"},
      {"condition",
       R"({"parameters": [{"name": "P", "type": "Bool"}], "layers": [{"name": "L", "states": [{"name": "S",
          "clip": "C", "transitions": [{"to": "S", "conditions": [{"parameter": "P", "mod": "If"}]}]}]}]})",
       "state \"S\": condition: unknown member 'mod'"},
      {"wrong type",
       R"({"layers": [{"name": "L", "states": [{"name": "S", "clip": "C", "tag": 5}]}]})",
       "layer \"L\", state \"S\": a member has the wrong type: type must be string, but is number"},
      {"not an object", R"({"layers": [{"name": "L", "states": [{"name": "S", "clip": "C",
          "transitions": [7]}]}]})",
       "transition: expected an object, found integer"},
  };
  for (const auto& c : cases) {
    TestWorld world;
    // Most cases refer to clip "C". It is registered so that a missing clip cannot be the cause of
    // the refusal.
    animtest::addClip(world, "C", 1, true);
    EXPECT_EQ(animtest::assets(world).addController("Bad", c.json), nullptr) << c.label;
    EXPECT_TRUE(world.log().containsAt(LogLevel::Error, c.mentions))
        << c.label << ": " << c.mentions;
  }
}

// Follows one fault through two files: the clip has "rotation" where "rotations" is the known
// member, so it is refused, and the controller that uses it is then refused because the clip is
// not found. Both errors must carry the file path.
TEST(AnimatorControllerDataTest, RefusedFilesAreNamed) {
  namespace fs = std::filesystem;
  const fs::path res = fs::path(::testing::TempDir()) / "vigil_anim_files_bad";
  // Clears what an interrupted earlier run may have left, so only the two files written here are
  // read.
  fs::remove_all(res);
  fs::create_directories(res / "Animations" / "Clips");
  // The stream is a temporary, so it is flushed and closed at the end of the statement and the
  // file is complete before the world reads it.
  std::ofstream(res / "Animations" / "Broken.json")
      << R"({"layers": [{"name": "L", "states": [{"name": "S", "clip": "Hop"}]}]})";
  std::ofstream(res / "Animations" / "Clips" / "Hop.json")
      << R"({"length": 1, "bones": {"hips": {"times": [0], "rotation": [[0, 0, 0]]}}})";
  {
    // The inner scope destroys this world before its resource directory is removed below.
    TestWorld world(TestWorld::shippedConfig(res.string()));
    EXPECT_EQ(animtest::assets(world).controller("Broken"), nullptr);
    EXPECT_TRUE(world.log().containsAt(LogLevel::Error,
                                       "Animation clip refused: Animations/Clips/Hop.json: clip "
                                       "\"Hop\": bones.hips: unknown member 'rotation'"));
    EXPECT_TRUE(world.log().containsAt(LogLevel::Error,
                                       "Animator controller refused: Animations/Broken.json: "
                                       "animator controller \"Broken\", layer \"L\", state "
                                       "\"S\": clip \"Hop\" not found"));
  }
  fs::remove_all(res);
}

// Two animators ask for the same missing name, so the single expected line shows that the failure
// is reported per name and not per request.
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

TEST(AnimatorControllerDataTest, EveryShippedControllerAndClipPassesTheChecks) {
  namespace fs = std::filesystem;
  TestWorld world(vg::TestWorld::shippedConfig(VIGIL_RESOURCE_DIR));
  const fs::path dir = fs::path(VIGIL_RESOURCE_DIR) / "Animations";
  // The file name without its extension is the asset name, so Clips/Hop.json would be requested as
  // "Hop". There is no extension filter here, so whatever is placed in this directory must load as
  // a clip.
  for (const auto& f : fs::directory_iterator(dir / "Clips"))
    EXPECT_NE(animtest::assets(world).clip(f.path().stem().string()), nullptr) << f.path();
  for (const auto& f : fs::directory_iterator(dir)) {
    // Skips the Clips subdirectory along with other entries that are not JSON files.
    if (f.path().extension() != ".json") continue;
    EXPECT_NE(animtest::assets(world).controller(f.path().stem().string()), nullptr) << f.path();
  }
  EXPECT_EQ(world.log().count(LogLevel::Error), 0);
}

TEST(AnimatorControllerDataTest, BlendTreeWeightsFollowTheParameter) {
  TestWorld world(vg::TestWorld::shippedConfig(VIGIL_RESOURCE_DIR));
  auto c = animtest::assets(world).controller("Humanoid");
  ASSERT_NE(c, nullptr);
  const AnimatorState& loco = c->layers[0].states[0];
  int fwd = c->findParameter("Forward");
  // Weights are listed in motion order. Forward 0.25 lies halfway between the first two motions
  // and gives each 0.5; 1.5 does the same for the last two; 5.0 is past the end and leaves the
  // full weight on the last motion instead of extrapolating.
  struct Case {
    float forward;
    float w[4];
  } cases[] = {{0.0f, {1, 0, 0, 0}},
               {0.25f, {0.5f, 0.5f, 0, 0}},
               {1.5f, {0, 0, 0.5f, 0.5f}},
               {5.0f, {0, 0, 0, 1}}};
  for (const auto& k : cases) {
    // blendWeights reads values by parameter index, so the array needs a slot for each of the
    // controller's parameters, even though only Forward is set.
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
  // Indexes follow the order of declaration: floats[0] is X and floats[1] is Y. The point (1, 0)
  // is exactly D1's position, so D1 must take the whole weight.
  float floats[2] = {1.0f, 0.0f};
  float w[32];
  c->blendWeights(c->layers[0].states[0], floats, w);
  EXPECT_NEAR(w[1], 1.0f, 1e-5f);
  // (0.5, 0) lies midway between D0 and D1. Both must contribute, and the three weights must still
  // add up to 1; the exact split is left open.
  floats[0] = 0.5f;
  c->blendWeights(c->layers[0].states[0], floats, w);
  EXPECT_NEAR(w[0] + w[1] + w[2], 1.0f, 1e-5f);
  EXPECT_GT(w[0], 0.0f);
  EXPECT_GT(w[1], 0.0f);
}

}  // namespace
