/*
 * Drives an animator through its state machine and checks states, blends, timing and bones after a
 * known number of updates. One fixture controller serves most tests: they set parameters or
 * request a state, step the world, then read the current and next state. Requests and conditions
 * are acted on during an update, so tests step before they look, except where an immediate effect
 * is the point. The last part attaches behaviours named in the data and follows their calls
 * through a global journal.
 */
#include <gtest/gtest.h>

#include "AnimTestUtil.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Reflect.h"

using namespace vg;

namespace {

class StateMachineTest : public ::testing::Test {
 protected:
  // Clips come first because a controller that names an unknown clip is refused. From A, Go blends
  // to B over 0.2 s, Hit cuts to Once, and Mode 3 cuts to B. B returns to A when Go is off, but
  // not before half its cycle. Once leaves through Exit, and a Mode above 9 leads to Dead from any
  // state.
  void SetUp() override {
    animtest::addClip(world, "SmA", 1.0f, true);
    animtest::addClip(world, "SmB", 1.0f, true);
    animtest::addClip(world, "SmOnce", 0.5f, false);
    animtest::assets(world).addController("Sm", R"({
      "parameters": [ {"name": "Go", "type": "Bool"}, {"name": "Hit", "type": "Trigger"},
                      {"name": "Speed", "type": "Float", "default": 1}, {"name": "Mode", "type": "Int"} ],
      "layers": [ { "name": "Base", "default": "A", "states": [
        { "name": "A", "clip": "SmA", "tag": "Calm",
          "transitions": [ {"to": "B", "conditions": [{"parameter": "Go", "mode": "If"}], "duration": 0.2},
                           {"to": "Once", "conditions": [{"parameter": "Hit", "mode": "If"}], "duration": 0},
                           {"to": "B", "conditions": [{"parameter": "Mode", "mode": "Equals", "value": 3}], "duration": 0} ] },
        { "name": "B", "clip": "SmB", "speedParameter": "Speed",
          "transitions": [ {"to": "A", "conditions": [{"parameter": "Go", "mode": "IfNot"}], "exitTime": 0.5, "duration": 0} ] },
        { "name": "Once", "clip": "SmOnce",
          "transitions": [ {"to": "Exit", "exitTime": 1.0, "duration": 0} ] },
        { "name": "Dead" } ],
        "anyState": [ {"to": "Dead", "conditions": [{"parameter": "Mode", "mode": "Greater", "value": 9}], "duration": 0} ] } ] })");
    anim = animtest::figure(world, "Sm");
  }
  void step(int n = 1) { world.frames(n, 0.125f); }  // exact in binary
  TestWorld world;
  Animator* anim = nullptr;
};

TEST_F(StateMachineTest, StartsInTheDefaultStateAndAdvancesTime) {
  EXPECT_TRUE(anim->isInitialized());
  EXPECT_TRUE(anim->hasController());
  step(3);
  auto s = anim->currentStateInfo(0);
  EXPECT_TRUE(s.isName("A"));
  EXPECT_TRUE(s.isTag("Calm"));
  // Three steps of 0.125 s give 0.375 s, which is 0.375 of a 1 s clip. The step has no rounding
  // error, so exact positions can be expected.
  EXPECT_FLOAT_EQ(s.normalizedTime, 0.375f);
  EXPECT_FLOAT_EQ(s.length, 1.0f);
}

TEST_F(StateMachineTest, BoolStartsATimedBlendThatHandsOverWhenDone) {
  step();
  anim->setBool("Go", true);
  step();
  EXPECT_TRUE(anim->isInTransition(0));
  EXPECT_TRUE(anim->nextStateInfo(0).isName("B"));
  EXPECT_NEAR(anim->transitionInfo(0).duration, 0.2f, 1e-5f);
  // The blend started on the previous update. Two more add 0.25 s, which is past its 0.2 s
  // duration, so B becomes the current state.
  step(2);
  EXPECT_FALSE(anim->isInTransition(0));
  EXPECT_TRUE(anim->currentStateInfo(0).isName("B"));
}

TEST_F(StateMachineTest, ExitTimeHoldsTheReturnUntilThatPointOfTheCycle) {
  anim->setBool("Go", true);
  step(3);  // the blend ran two updates: B is at 0.25
  ASSERT_TRUE(anim->currentStateInfo(0).isName("B"));
  anim->setBool("Go", false);
  float before = anim->currentStateInfo(0).normalizedTime;
  ASSERT_LT(before, 0.5f);
  int frames = 0;
  // B goes from 0.25 to 0.375 and then to 0.5, where the exit time lets it leave: two updates. The
  // cap of 20 ends the loop if the transition never happens.
  while (anim->currentStateInfo(0).isName("B") && frames < 20) {
    step();
    ++frames;
  }
  EXPECT_TRUE(anim->currentStateInfo(0).isName("A"));
  // Left on the update that crossed 0.5 of B's cycle.
  EXPECT_FLOAT_EQ(before, 0.25f);
  EXPECT_EQ(frames, 2);
}

TEST_F(StateMachineTest, TriggerIsConsumedByOneTransitionOnly) {
  step();
  anim->setTrigger("Hit");
  step();
  EXPECT_TRUE(anim->currentStateInfo(0).isName("Once"));
  // Taking the transition clears the trigger. If it stayed set, A would go to Once again after the
  // return below.
  EXPECT_FALSE(anim->getBool("Hit"));
  step(6);  // Once ends (0.5 s) and exits to the default state
  EXPECT_TRUE(anim->currentStateInfo(0).isName("A"));
  step(5);
  EXPECT_TRUE(anim->currentStateInfo(0).isName("A")) << "trigger fired a second time";
}

TEST_F(StateMachineTest, ResetTriggerCancelsAPendingTrigger) {
  // Both calls happen before an update, so no transition has had the chance to use the trigger.
  anim->setTrigger("Hit");
  anim->resetTrigger("Hit");
  step(2);
  EXPECT_TRUE(anim->currentStateInfo(0).isName("A"));
}

TEST_F(StateMachineTest, ConditionsCompareNumbers) {
  struct Case {
    int mode;
    const char* expected;
  } cases[] = {{2, "A"}, {3, "B"}, {10, "Dead"}};
  for (const auto& c : cases) {
    // The cases share one animator. Dead has no transitions of its own, so a direct play is what
    // brings each case back to A.
    anim->play("A", 0, 0.0f);
    anim->setInteger("Mode", c.mode);
    // Go is off, so B would return to A at 0.5 of its cycle; two updates cover at most 0.25 and
    // leave it in B for the check.
    step(2);
    EXPECT_TRUE(anim->currentStateInfo(0).isName(c.expected)) << "Mode " << c.mode;
    anim->setInteger("Mode", 0);
  }
}

TEST_F(StateMachineTest, AnyStateDoesNotRestartItsOwnDestination) {
  anim->setInteger("Mode", 10);
  step(2);
  ASSERT_TRUE(anim->currentStateInfo(0).isName("Dead"));
  float t = anim->currentStateInfo(0).normalizedTime;
  // Mode is still 10, so the any-state condition holds on every update. If it could re-enter Dead,
  // the time would keep going back to the start instead of growing.
  step(2);
  EXPECT_GT(anim->currentStateInfo(0).normalizedTime, t);
}

TEST_F(StateMachineTest, SpeedParameterAndAnimatorSpeedScaleTime) {
  anim->play("B", 0, 0.0f);
  // Keeps B's return transition closed, as that one needs Go to be off.
  anim->setBool("Go", true);
  anim->setFloat("Speed", 2.0f);
  anim->setSpeed(0.5f);
  step();  // play applies on this update
  float t0 = anim->currentStateInfo(0).normalizedTime;
  step(2);
  // The speeds multiply: 2 * 0.5 = 1, so two steps of 0.125 s move the 1 s clip by 0.25. With the
  // parameter alone it would be 0.5, with the animator speed alone 0.125.
  EXPECT_FLOAT_EQ(anim->currentStateInfo(0).normalizedTime - t0, 0.25f);
}

TEST_F(StateMachineTest, PlayAndCrossFadeByName) {
  anim->play("Once", 0, 0.25f);
  EXPECT_TRUE(anim->currentStateInfo(0).isName("A")) << "play takes effect at the next update";
  step();
  EXPECT_TRUE(anim->currentStateInfo(0).isName("Once"));
  anim->crossFadeInFixedTime("B", 0.3f, 0);
  step();
  EXPECT_TRUE(anim->isInTransition(0));
  EXPECT_TRUE(anim->nextStateInfo(0).isName("B"));
}

TEST_F(StateMachineTest, DisabledAnimatorStandsStillAndResetsOnReenable) {
  anim->setBool("Go", true);
  step(4);
  ASSERT_TRUE(anim->currentStateInfo(0).isName("B"));
  anim->setEnabled(false);
  float t = anim->currentStateInfo(0).normalizedTime;
  step(3);
  EXPECT_FLOAT_EQ(anim->currentStateInfo(0).normalizedTime, t);
  // Enabling resets at once, without an update: the state returns to the default and Go to its
  // default of false.
  anim->setEnabled(true);
  EXPECT_TRUE(anim->currentStateInfo(0).isName("A"));
  EXPECT_FALSE(anim->getBool("Go"));
  // Reset, it still poses its bones: A turns "b" about a quarter of 90 degrees in 0.25 s.
  step(2);
  Transform* bone = anim->transform().find("b");
  ASSERT_NE(bone, nullptr);
  EXPECT_NEAR(bone->localEulerAngles().y, 22.5f, 1.5f);
}

TEST_F(StateMachineTest, KeepStateOnDisableKeepsParameters) {
  // Here the whole object is switched off and on, not just the component, and the flag must keep
  // Go from being reset.
  anim->KeepStateOnDisable = true;
  anim->setBool("Go", true);
  anim->object().setActive(false);
  anim->object().setActive(true);
  EXPECT_TRUE(anim->getBool("Go"));
}

TEST_F(StateMachineTest, RebindRestartsAtTheDefaultState) {
  anim->setBool("Go", true);
  step(4);
  // No step follows, as rebind must restore the default state and leave the animator initialized
  // by the time it returns.
  anim->rebind();
  EXPECT_TRUE(anim->currentStateInfo(0).isName("A"));
  EXPECT_TRUE(anim->isInitialized());
}

TEST_F(StateMachineTest, ControllerSwapAtRunTime) {
  animtest::assets(world).addController("Sm2",
                                        R"({"parameters": [{"name": "Other", "type": "Float"}],
    "layers": [{"name": "Base", "states": [{"name": "Only", "clip": "SmA"}]}]})");
  anim->setController("Sm2");
  step();
  EXPECT_TRUE(anim->currentStateInfo(0).isName("Only"));
  EXPECT_TRUE(anim->hasParameter("Other"));
  // An empty name removes the controller.
  anim->setController("");
  EXPECT_FALSE(anim->hasController());
  EXPECT_FALSE(anim->isInitialized());
  step();  // no controller: nothing to do, no crash
}

TEST_F(StateMachineTest, BoneFollowsTheClip) {
  Transform* bone = anim->transform().find("b");
  ASSERT_NE(bone, nullptr);
  // The clip animates one bone, "b", and the figure has a child of that name, so exactly one
  // binding is expected.
  EXPECT_EQ(anim->boundBoneCount(), 1);
  step(4);  // half of SmA: 45 degrees about y
  EXPECT_NEAR(bone->localEulerAngles().y, 45.0f, 0.5f);
}

// ---- behaviours ----

struct Journal {
  std::vector<std::string> lines;
};
// Behaviours are created from controller data, not by the test, so they report through this
// global. It outlives each world; a test that reads it has to clear it first.
Journal journal;

// Writes enter and exit calls to the journal and counts updates in the instance itself. Label
// keeps its "?" unless the state's "fields" data replaces it.
class RecordingBehaviour : public StateMachineBehaviour {
  VG_TYPE(RecordingBehaviour)
 public:
  std::string Label = "?";
  void onStateEnter(Animator&, const AnimatorStateInfo& s, int) override {
    journal.lines.push_back(Label + " enter " + std::string(s.name));
  }
  void onStateUpdate(Animator&, const AnimatorStateInfo&, int) override { ++updates; }
  void onStateExit(Animator&, const AnimatorStateInfo& s, int) override {
    journal.lines.push_back(Label + " exit " + std::string(s.name));
  }
  int updates = 0;
};

}  // namespace

void RecordingBehaviour::describe(TypeBuilder<RecordingBehaviour>& b) {
  // Makes Label settable by name from the "fields" object in controller data.
  b.field("Label", &RecordingBehaviour::Label);
}
// Controller data refers to the behaviour by this string, not by the class name.
VG_REGISTER_BEHAVIOUR(RecordingBehaviour, "TestRecordingBehaviour")

namespace {

TEST(StateBehaviourTest, NamedInDataGetFieldsAndHearEnterUpdateExit) {
  journal.lines.clear();
  TestWorld world;
  animtest::addClip(world, "BhA", 1.0f, true);
  animtest::assets(world).addController("Bh", R"({"parameters": [{"name": "Go", "type": "Trigger"}],
    "layers": [{"name": "Base", "states": [
      {"name": "Idle", "clip": "BhA", "behaviours": [{"type": "TestRecordingBehaviour", "fields": {"Label": "idle"}}],
       "transitions": [{"to": "Act", "conditions": [{"parameter": "Go"}], "duration": 0}]},
      {"name": "Act", "clip": "BhA"}]}]})");
  Animator* a = animtest::figure(world, "Bh");
  world.frames(3, 0.1f);
  a->setTrigger("Go");
  world.frames(1, 0.1f);
  // The lines are indexed next, so a wrong count has to stop the test here.
  ASSERT_EQ(journal.lines.size(), 2u);
  EXPECT_EQ(journal.lines[0], "idle enter Idle");
  EXPECT_EQ(journal.lines[1], "idle exit Idle");
  auto* b = a->getBehaviour<RecordingBehaviour>();
  ASSERT_NE(b, nullptr);
  // Four frames ran but three updates are counted: one frame passes without an update call. The
  // instance can still be fetched after its state has been left.
  EXPECT_EQ(b->updates, 3);
}

// An unknown behaviour type is milder than an unknown member or clip: it is logged, but the
// controller still loads and its state plays.
TEST(StateBehaviourTest, UnknownBehaviourTypeIsLoggedNotFatal) {
  TestWorld world;
  animtest::addClip(world, "BhB", 1.0f, true);
  animtest::assets(world).addController("Bh2", R"({"layers": [{"name": "Base", "states": [
      {"name": "Idle", "clip": "BhB", "behaviours": [{"type": "NoSuchBehaviour"}]}]}]})");
  Animator* a = animtest::figure(world, "Bh2");
  world.frames(2, 0.1f);
  EXPECT_TRUE(a->currentStateInfo(0).isName("Idle"));
  EXPECT_TRUE(world.log().contains("NoSuchBehaviour"));
}

}  // namespace
