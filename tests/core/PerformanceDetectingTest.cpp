/*
 * Checks the benchmark that picks a quality level for the device, from the single tests up to the
 * menu that starts it. The detector runs groups of tests in turn, averages their results, and
 * stores a level with a flag, or shows a panel when the result is poor. Its own tests use scripted
 * results, so they end when told to and need no real load. The frame rate, CPU and instantiation
 * tests are then run for real on stepped time or an injected clock. The last tests cover the
 * menu's gate and the packaged scene.
 */
#include <gtest/gtest.h>

#include "core/BaseProfile.h"
#include "core/CPUTest.h"
#include "core/FpsTest.h"
#include "core/InstantiateTest.h"
#include "core/LoadSceneController.h"
#include "core/PerformanceDetecting.h"
#include "core/PerformanceDetectingManager.h"
#include "core/QualityManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/platform/Platform.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Text.h"

namespace {

// A test whose result the test script decides.
class ScriptedTest : public PerformanceTest {
  VG_TYPE(ScriptedTest)
 public:
  float value = 0.0f;
  // Counts the starts, which tells a test whether the detector ever reached this one's group.
  int inits = 0;
  void Init() override {
    IsEnd = false;
    ++inits;
  }
  // Called by the test itself in place of a timer. The result is set before Finish, which reports
  // the end, so that the detector reads the scripted value.
  void EndTesting() override {
    Result = value;
    Finish();
  }
};
void ScriptedTest::describe(vg::TypeBuilder<ScriptedTest>& b) {
  b.inherit<PerformanceTest>();
}
VG_REGISTER(ScriptedTest, "PerformanceScriptedTest")

class DetectingTest : public ::testing::Test {
 protected:
  // The root stays inactive while tests and groups are added, because the detector starts when it
  // is activated. The 2048 MB keep the run clear of the low-memory shortcut.
  DetectingTest() {
    world.engine().platform().setDeviceMemoryOverride(2048);
    world.add<QualityManager>("QualityManager");
    root = world.create("Detecting");
    root->setActive(false);
    detecting = root->addComponent<PerformanceDetecting>();
    panel = world.create("ResultPanel");
    panel->setActive(false);
    detecting->ResultPanel = panel;
    memory = world.add<vg::Text>("Memory");
    detecting->Test = memory;
  }
  // The scripted test sits under the detector's inactive root, so it becomes active together with
  // the detector in run().
  ScriptedTest* test(const char* name, float value, float seconds = 1.0f) {
    auto* t = world.add<ScriptedTest>(name, root);
    t->value = value;
    t->DetectingTime = seconds;
    return t;
  }
  void group(std::vector<PerformanceTest*> tests) {
    PerformanceDetecting::TestGroup g;
    g.Name = "G" + std::to_string(detecting->TestGroups.size());
    for (auto* t : tests) g.PerformanceTests.emplace_back(t);
    detecting->TestGroups.push_back(g);
  }
  void run() {
    root->setActive(true);
    world.frames(1);
  }
  // The default of -1 is no real level, so a level that was never stored cannot pass for one.
  int storedLevel() { return BaseProfile::ResolveValue<int>("QualityLevel", -1); }
  bool detected() { return BaseProfile::ResolveValue<bool>("PerformanceDetected", false); }

  vg::TestWorld world;
  vg::SceneObject* root = nullptr;
  vg::SceneObject* panel = nullptr;
  vg::Text* memory = nullptr;
  PerformanceDetecting* detecting = nullptr;
};

TEST_F(DetectingTest, ResultsPickTheLevelByTheThresholds) {
  struct Case {
    float result;
    int level;
  } cases[] = {{96, 9}, {95, 8}, {72, 8}, {70, 7}, {51, 7}, {50, 6}, {21, 6}, {20, 6}, {0, 6}};
  // The limits are exclusive: 95 still gives 8 and 96 gives 9, 70 gives 7 and 50 gives 6. Below
  // that the level stays 6, down to a result of 0.
  for (const Case& c : cases) EXPECT_EQ(detecting->LevelForResult(c.result), c.level) << c.result;
}

TEST_F(DetectingTest, AGoodResultStoresTheLevelAndTheDetectedFlag) {
  auto* a = test("A", 72);
  group({a});
  run();
  a->EndTesting();
  EXPECT_TRUE(detecting->Concluded());
  EXPECT_EQ(storedLevel(), 8);
  EXPECT_EQ(BaseProfile::ResolveValue<int>("FarClipPlane", -1), 450);
  EXPECT_TRUE(detected());
  EXPECT_FALSE(panel->activeSelf());
}

TEST_F(DetectingTest, A21StillCountsAsDetectedAtLowWhileTwentyShowsTheResultPanel) {
  // 21 and 20 both store level 6. What separates them is the flag and the panel, so this case and
  // the next one hold the two sides of that limit.
  auto* a = test("A", 21);
  group({a});
  run();
  a->EndTesting();
  EXPECT_EQ(storedLevel(), 6);
  EXPECT_TRUE(detected());
}

TEST_F(DetectingTest, APoorDeviceGetsLowAndTheResultPanelWithoutTheFlag) {
  auto* a = test("A", 20);
  group({a});
  run();
  a->EndTesting();
  EXPECT_EQ(storedLevel(), 6);
  EXPECT_FALSE(detected());
  EXPECT_TRUE(panel->activeSelf());
  // The player's choice sets the flag that the poor result withheld.
  detecting->PlayAnyway();
  EXPECT_TRUE(detected());
}

TEST_F(DetectingTest, ADeviceWith512MbConcludesAtOnceWithZero) {
  // Replaces the fixture's value before run(), since the memory is looked at when the detector
  // starts.
  world.engine().platform().setDeviceMemoryOverride(512);
  auto* a = test("A", 99);
  group({a});
  run();
  EXPECT_TRUE(detecting->Concluded());
  EXPECT_FLOAT_EQ(detecting->ConcludedResult(), 0.0f);
  // The test was never started, so its good 99 cannot have played a part.
  EXPECT_EQ(a->inits, 0);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(memory->text, "512 MB");
}

TEST_F(DetectingTest, APoorAverageStopsTheRunBeforeTheNextGroup) {
  auto* slow = test("Slow", 30);
  auto* other = test("Other", 90);
  auto* later = test("Later", 100);
  group({slow, other});
  group({later});
  run();
  slow->EndTesting();  // 30 < 50 while Other still runs: advance, which concludes
  EXPECT_TRUE(detecting->Concluded());
  EXPECT_EQ(later->inits, 0);
  other->EndTesting();  // ignored after the conclusion
  // Had the late 90 been counted, the average would be 60.
  EXPECT_FLOAT_EQ(detecting->ConcludedResult(), 30.0f);
}

TEST_F(DetectingTest, GoodGroupsRunInTurnAndLoadOnlyTestsAddNoResult) {
  auto* fps = test("Fps", 80, 3.0f);
  auto* load = test("Load", 0, 2.0f);
  load->IsNotReturnResults = true;
  auto* fps2 = test("FpsUnderLoad", 100, 1.0f);
  auto* cpu = test("Cpu", 90, 4.0f);
  group({fps});
  group({load, fps2});
  group({cpu});
  run();
  // Tests in a group run side by side, so each group counts with its longest: 3, then the larger
  // of 2 and 1, then 4, which makes 9.
  EXPECT_FLOAT_EQ(detecting->RemainingTime(), 3.0f + 2.0f + 4.0f - 0.0f);
  fps->EndTesting();
  EXPECT_EQ(load->inits, 1);
  EXPECT_EQ(fps2->inits, 1);
  EXPECT_EQ(cpu->inits, 0);
  // The average is (80 + 100) / 2. The load test's 0 is left out of it, but its group still cannot
  // finish without it.
  fps2->EndTesting();  // average 90: waits for Load
  EXPECT_EQ(cpu->inits, 0);
  load->EndTesting();
  EXPECT_EQ(cpu->inits, 1);
  cpu->EndTesting();
  // (80 + 100 + 90) / 3 is 90, which lies under the limit for level 9.
  EXPECT_FLOAT_EQ(detecting->ConcludedResult(), 90.0f);
  EXPECT_EQ(storedLevel(), 8);
}

TEST_F(DetectingTest, ALoadTestEndingFirstWaitsForTheFrameRateTestOfItsGroup) {
  auto* load = test("Load", 0, 2.0f);
  load->IsNotReturnResults = true;
  auto* fps = test("FpsUnderLoad", 80, 2.0f);
  auto* later = test("Later", 90);
  group({load, fps});
  group({later});
  run();
  load->EndTesting();  // no result yet: nothing is below the mid threshold
  EXPECT_FALSE(detecting->Concluded());
  EXPECT_EQ(later->inits, 0);
  EXPECT_EQ(detecting->GroupIndex(), 0);
  fps->EndTesting();
  EXPECT_EQ(later->inits, 1);
  later->EndTesting();
  EXPECT_TRUE(detecting->Concluded());
  // (80 + 90) / 2. Counting the load test's 0 as a result would give about 57.
  EXPECT_FLOAT_EQ(detecting->ConcludedResult(), 85.0f);
}

TEST_F(DetectingTest, AnEmptyGroupIsSkipped) {
  auto* a = test("A", 99);
  // No test in this group can report its end, so the detector has to move on by itself or it would
  // wait for ever.
  group({});
  group({a});
  run();
  EXPECT_EQ(a->inits, 1);
}

TEST_F(DetectingTest, ProgressCountsDownTheLongestTestOfEachGroup) {
  auto* text = world.add<vg::Text>("Progress");
  detecting->ProgressText = text;
  // The two run together, so the total is the longer one's 2 s, not 3.
  group({test("A", 99, 2.0f), test("B", 99, 1.0f)});
  run();
  world.fixedSteps(50);  // 1 s of 2
  EXPECT_EQ(text->text, "50%");
  // 110 steps of 20 ms are 2.2 s, past the total of 2, and the text must stop at 100.
  world.fixedSteps(60);
  EXPECT_EQ(text->text, "100%");
}

TEST(FpsTest, NineHundredFramesInThirtySecondsAtMaxSixtyReportFifty) {
  vg::TestWorld world;
  auto* fps = world.add<FpsTest>("Fps");
  fps->DetectingTime = 30.0f;
  fps->MaxFps = 60.0f;
  float reported = -1.0f;
  fps->EndTestingEvent.add([&](float r, PerformanceTest*) { reported = r; });
  fps->Init();
  // 1/30 s a frame is 30 frames a second, half of the maximum of 60, hence 50. One frame short of
  // the full 900 the test must still be running.
  world.frames(899, 1.0f / 30.0f);
  EXPECT_FALSE(fps->IsEnd);
  world.frames(1, 1.0f / 30.0f);
  EXPECT_TRUE(fps->IsEnd);
  EXPECT_NEAR(reported, 50.0f, 1e-3f);
}

TEST(CPUTest, ScoresTheMeanTimeOfTheWorkloadWithAnInjectedClock) {
  vg::TestWorld world;
  double now = 0.0;
  // Flips on each reading: the first returns the time as it is, the second adds 10 ms. Readings
  // must therefore come in pairs, one before and one after the work.
  bool started = false;
  // Each timed run takes 10 ms on this clock.
  PerformanceTest::NowMs = [&] { return (started = !started) ? now : (now += 10.0); };
  auto* cpu = world.add<CPUTest>("Cpu");
  // Five physics steps of 20 ms, which gives the five results expected below.
  cpu->DetectingTime = 0.1f;
  cpu->count = 4.0f;  // one round
  cpu->Init();
  EXPECT_GT(cpu->RunWorkload(), 0);
  world.fixedSteps(5);
  // The clock is shared by all performance tests and captures locals of this one. It is cleared
  // before the assertion, which would leave the function early on failure.
  PerformanceTest::NowMs = nullptr;
  ASSERT_TRUE(cpu->IsEnd);
  EXPECT_EQ(cpu->Results().size(), 5u);
  EXPECT_NEAR(cpu->MeanLeadTime(), 10.0, 1e-9);
  EXPECT_NEAR(cpu->Result, 80.0f, 1e-4f);
}

TEST(InstantiateTest, MakesItsCountOverTheTimeAndKeepsAtMostTheMaximumAlive) {
  vg::TestWorld world;
  vg::SceneObject* crate = world.engine().templates().create("Crate");
  (void)crate;
  auto* inst = world.add<InstantiateTest>("Instantiate");
  inst->InstantiateObjects = {vg::TemplateRef("Crate")};
  inst->DetectingTime = 1.0f;
  inst->InstantiateObjectsCount = 100.0f;  // every 10 ms: 2 a 20 ms step
  inst->MaxObjectOnScene = 10.0f;
  inst->Init();
  EXPECT_EQ(inst->PerRound(), 2);
  world.fixedSteps(49);
  EXPECT_FALSE(inst->IsEnd);
  // 51 steps in all, one more than the 50 that make 100 objects at 2 a step. The count must stop
  // at 100 and not go on to 102.
  world.fixedSteps(2);
  EXPECT_TRUE(inst->IsEnd);
  EXPECT_EQ(inst->MadeCount(), 100);
  EXPECT_EQ(inst->AliveCount(), 10);
  EXPECT_FLOAT_EQ(inst->Result, 100.0f);
  // The objects are named by number, and the newest must be among the 10 kept alive.
  EXPECT_NE(world.engine().find("100"), nullptr);
}

TEST(InstantiateTest, OnceTheCountdownHasRunOutEveryStepMakesARound) {
  vg::TestWorld world;
  world.engine().templates().create("Crate");
  auto* inst = world.add<InstantiateTest>("Instantiate");
  inst->InstantiateObjects = {vg::TemplateRef("Crate")};
  inst->DetectingTime = 1.0f;
  inst->InstantiateObjectsCount = 8.0f;  // a 125 ms countdown, longer than a step
  inst->MaxObjectOnScene = 20.0f;
  inst->Init();
  EXPECT_EQ(inst->PerRound(), 1);
  struct Case {
    int steps;  // further physics steps
    int made;
  } cases[] = {{6, 0}, {1, 1}, {1, 2}, {1, 3}, {4, 7}};
  // After 6 steps 120 ms have passed and nothing is made. The 7th step passes 125 ms and makes the
  // first object, and from then on each step makes one: 2 after 8 steps, 3 after 9, 7 after 13.
  for (const Case& c : cases) {
    world.fixedSteps(c.steps);
    EXPECT_EQ(inst->MadeCount(), c.made) << c.steps;
  }
  EXPECT_FALSE(inst->IsEnd);
  // The 14th step makes the eighth object and ends the test after 0.28 s. Reaching the count is
  // what ends it, not the 1 s of detecting time.
  world.fixedSteps(1);
  EXPECT_TRUE(inst->IsEnd);
  EXPECT_EQ(inst->MadeCount(), 8);
  world.fixedSteps(3);
  EXPECT_EQ(inst->MadeCount(), 8);
}

TEST(InstantiateTest, EachFailedCreationCostsTenPoints) {
  vg::TestWorld world;
  auto* inst = world.add<InstantiateTest>("Instantiate");
  inst->InstantiateObjects = {vg::TemplateRef("NoSuchTemplate")};
  inst->DetectingTime = 0.1f;
  inst->InstantiateObjectsCount = 3.0f;
  inst->Init();
  world.fixedSteps(20);
  EXPECT_TRUE(inst->IsEnd);
  // Three failures cost 30 of the 100 points.
  EXPECT_FLOAT_EQ(inst->Result, 70.0f);
}

class GateTest : public ::testing::Test {
 protected:
  // Registers a tiny scene under the benchmark's name, so finding its Bench object proves that it
  // was loaded. The gate stays inactive until a test has set the stored flag as it needs.
  GateTest() {
    world.engine().scenes().registerScene("PerformanceDetecting",
                                          R"({"objects": [{"name": "Bench"}]})");
    gate = world.create("Gate");
    gate->setActive(false);
    gate->addComponent<LoadSceneController>();
    gate->addComponent<PerformanceDetectingManager>();
  }
  vg::TestWorld world;
  vg::SceneObject* gate = nullptr;
};

TEST_F(GateTest, WithoutTheStoredFlagTheMenuLoadsTheBenchmark) {
  gate->setActive(true);
  world.frames(3);
  EXPECT_NE(world.engine().find("Bench"), nullptr);
}

TEST_F(GateTest, OnceDetectedTheMenuStays) {
  BaseProfile::StoreValue<bool>(true, "PerformanceDetected");
  gate->setActive(true);
  // The same three frames that are enough to load the scene in the test above, so a missing Bench
  // means that no load was asked for.
  world.frames(3);
  EXPECT_EQ(world.engine().find("Bench"), nullptr);
  EXPECT_NE(world.engine().find("Gate"), nullptr);
}

}  // namespace

namespace {

// The packaged benchmark screen names what its figures are.
TEST(BenchmarkScene, TheMemoryLineHasItsLabel) {
  vg::log::setLevel(vg::LogLevel::Warning);
  vg::TestWorld world;
  // Set before the scene loads, so that the memory line is filled from this figure and not from
  // the machine running the test.
  world.engine().platform().setDeviceMemoryOverride(2048);
  ASSERT_TRUE(world.engine().scenes().loadScene("PerformanceDetecting"));
  world.frames(2);
  vg::SceneObject* label = world.engine().find("UI/MemoryLabel");
  vg::SceneObject* memory = world.engine().find("UI/Memory");
  ASSERT_NE(label, nullptr);
  ASSERT_NE(memory, nullptr);
  EXPECT_EQ(label->getComponent<vg::Text>()->text, "Device memory");
  EXPECT_EQ(memory->getComponent<vg::Text>()->text, "2048 MB");
}

}  // namespace
