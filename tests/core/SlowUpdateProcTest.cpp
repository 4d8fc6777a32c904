/*
 * Covers two helpers tied to physics steps: a timer that runs a callback once per period, and a
 * counter of the calls made within one frame. Two probe components drive them from fixedUpdate and
 * update, while the tests advance the TestWorld by steps or frames and read back what the probes
 * recorded. Setup must run before the first physics step, because a Ticker has no timer until
 * then.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/OneFrameFixedUpdate.h"
#include "core/SlowUpdateProc.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/testing/TestWorld.h"

namespace SlowUpdateTest {
// Advances one timer per physics step and notes the step of every callback.
class Ticker : public vg::Component {
  VG_TYPE(Ticker)
 public:
  void Setup(float period) {
    // The callback writes to this component; the Ticker owns the timer, so the two go away
    // together.
    proc = std::make_unique<SlowUpdateProc>([this] { fired.push_back(steps); }, period);
  }
  void fixedUpdate() override {
    proc->ProceedOnFixedUpdate();
    // Counted after the timer runs, so the callback records the zero-based index of the step it
    // ran in.
    ++steps;
  }
  std::unique_ptr<SlowUpdateProc> proc;
  std::vector<int> fired;
  int steps = 0;
};

// Counts the physics steps of each frame.
class StepCounter : public vg::Component {
  VG_TYPE(StepCounter)
 public:
  void fixedUpdate() override { frame.IsSameFrameCountFrame(); }
  // Relies on the engine running a frame's physics steps before its update; otherwise the total
  // would be incomplete here.
  void update() override { perFrame.push_back(frame.FixedCounts()); }
  OneFrameFixedUpdate frame;
  std::vector<int> perFrame;
};
}  // namespace SlowUpdateTest

void SlowUpdateTest::Ticker::describe(vg::TypeBuilder<Ticker>&) {}
VG_REGISTER(SlowUpdateTest::Ticker, "Tests.SlowUpdateTicker")
void SlowUpdateTest::StepCounter::describe(vg::TypeBuilder<StepCounter>&) {}
VG_REGISTER(SlowUpdateTest::StepCounter, "Tests.StepCounter")

namespace {
using SlowUpdateTest::StepCounter;
using SlowUpdateTest::Ticker;

TEST(SlowUpdateProc, RunsAtTheFirstStepThenOncePerPeriodOfGameTime) {
  struct Case {
    float period, timeScale;
    int steps;
    std::vector<int> fired;
  };
  // In the last case the period falls due at 0.03, 0.06, 0.09 and 0.12 s. The first steps to reach
  // those times are at 0.04, 0.06, 0.10 and 0.12 s, which are steps 2, 3, 5 and 6.
  const Case cases[] = {
      {2.0f, 1.0f, 201, {0, 100, 200}},   // 0.02 s steps
      {2.0f, 0.5f, 401, {0, 200, 400}},   // 0.01 s steps: still every 2 s of game time
      {0.01f, 1.0f, 4, {0, 1, 2, 3}},     // shorter than a step: once per step
      {0.03f, 1.0f, 7, {0, 2, 3, 5, 6}},  // the overshoot carries into the next period
  };
  for (const auto& c : cases) {
    vg::TestWorld world;
    vg::Time::setTimeScale(c.timeScale);
    auto* t = world.add<Ticker>("Ticker");
    t->Setup(c.period);
    world.fixedSteps(c.steps);
    EXPECT_EQ(t->fired, c.fired) << c.period << " s at scale " << c.timeScale;
  }
}

TEST(SlowUpdateProc, StandsStillWhilePaused) {
  vg::TestWorld world;
  auto* t = world.add<Ticker>("Ticker");
  t->Setup(0.1f);
  world.fixedSteps(1);
  vg::Time::setTimeScale(0.0f);
  world.frames(120);
  EXPECT_EQ(t->fired.size(), 1u);
  EXPECT_EQ(t->steps, 1);
}

TEST(SlowUpdateProc, ANewPeriodStartsAfterTheNextCall) {
  vg::TestWorld world;
  auto* t = world.add<Ticker>("Ticker");
  t->Setup(1.0f);
  world.fixedSteps(10);
  t->proc->SetUpdateTime(0.5f);
  EXPECT_EQ(t->proc->UpdateTime(), 0.5f);
  world.fixedSteps(66);
  // The 1 s period under way still ends at step 50. The 0.5 s period then takes 25 steps, to step
  // 75, the last of the 76 run.
  EXPECT_EQ(t->fired, (std::vector<int>{0, 50, 75}));
  EXPECT_NEAR(t->proc->DeltaTime(), 0.02f, 1e-4f);  // one step since the last call
}

TEST(OneFrameFixedUpdate, CountsThePhysicsStepsOfEachFrame) {
  vg::TestWorld world;
  auto* c = world.add<StepCounter>("Counter");
  world.frames(1, 0.06f);
  world.frames(1, 0.02f);
  EXPECT_EQ(c->perFrame, (std::vector<int>{3, 1}));
}

TEST(OneFrameFixedUpdate, TellsRepeatedCallsInOneFrameApart) {
  vg::TestWorld world;
  OneFrameFixedUpdate f;
  EXPECT_FALSE(f.IsSameFrame());
  EXPECT_TRUE(f.IsSameFrame());
  EXPECT_TRUE(f.IsSameFrameCountFrame());
  // Three calls in one frame leave the count at 2, while in the next frame a single counting call
  // leaves it at 1.
  EXPECT_EQ(f.FixedCounts(), 2);
  world.frames(1);
  EXPECT_FALSE(f.IsSameFrameCountFrame());
  EXPECT_EQ(f.FixedCounts(), 1);
}

}  // namespace
