/*
 * Checks when routines, delayed calls, fixed steps and event listeners run, and when they stop.
 * Ticker supplies the coroutines and a method callable by name, and leaves its marks in calls and
 * trace. A scheduler test starts work on a Ticker, advances the world by frames or seconds, and
 * compares those marks with what should have run by then. Nothing moves between these advances, so
 * whatever is seen right after a start ran inside the start itself. The event tests call invoke
 * directly and need a world only for a listener with an owner.
 */
#include <gtest/gtest.h>

#include "engine/core/Reflect.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"
#include "engine/testing/TestWorld.h"

namespace {

class Ticker : public vg::Component {
  VG_TYPE(Ticker)
 public:
  int calls = 0;
  std::vector<std::string> trace;
  void Tick() { ++calls; }
  void Stop() { stopAllRoutines(); }

  vg::Routine waitSeconds(float s) {
    trace.push_back("begin");
    co_await vg::wait::seconds(s);
    // std::to_string writes six decimals, so four characters keep a short time such as 1.10.
    trace.push_back("after " + std::to_string(vg::Time::time()).substr(0, 4));
  }
  vg::Routine inner() {
    trace.push_back("inner");
    co_await vg::wait::nextFrame();
    trace.push_back("inner done");
  }
  vg::Routine outer() {
    trace.push_back("outer");
    // Runs inner at once up to its own wait. When inner ends, outer goes on in the same frame,
    // with no extra frame between them.
    co_await inner();
    trace.push_back("outer done");
  }
  // Counts once when started and once for each resume, so calls shows how long the routine stayed
  // alive. It never finishes by itself and has to be stopped.
  vg::Routine forever() {
    for (;;) {
      ++calls;
      co_await vg::wait::nextFrame();
    }
  }
  vg::Routine selfStopping() {
    co_await vg::wait::nextFrame();
    // Stops the very routine that is executing. Its coroutine frame has to stay valid until the
    // next co_await, because the line after this one still runs.
    stopAllRoutines();
    trace.push_back("until its next wait");
    co_await vg::wait::nextFrame();
  }
};
// Tick is the one method registered, so it is the one that invoke can find by name.
void Ticker::describe(vg::TypeBuilder<Ticker>& b) { b.method("Tick", &Ticker::Tick); }
VG_REGISTER(Ticker, "Ticker")

TEST(Scheduler, RoutineRunsSynchronouslyUpToItsFirstWait) {
  vg::TestWorld world;
  auto* t = world.add<Ticker>("T");
  t->startRoutine(t->waitSeconds(1.0f));
  EXPECT_EQ(t->trace, (std::vector<std::string>{"begin"}));
  // Stops short of the one second wait at 0.9; the further 0.2 below carries it past, to 1.1.
  // Neither check sits on the exact boundary, where float rounding could decide the result.
  world.seconds(0.9f, 0.1f);
  EXPECT_EQ(t->trace.size(), 1u);
  world.seconds(0.2f, 0.1f);
  ASSERT_EQ(t->trace.size(), 2u);
}

TEST(Scheduler, NestedRoutineResumesItsCallerWhenItEnds) {
  vg::TestWorld world;
  auto* t = world.add<Ticker>("T");
  t->startRoutine(t->outer());
  EXPECT_EQ(t->trace, (std::vector<std::string>{"outer", "inner"}));
  world.frames(1);
  EXPECT_EQ(t->trace, (std::vector<std::string>{"outer", "inner", "inner done", "outer done"}));
}

TEST(Scheduler, GameTimeWaitsStandStillWhilePausedButRealTimeWaitsDoNot) {
  vg::TestWorld world;
  auto* t = world.add<Ticker>("T");
  bool gameDone = false, realDone = false;
  // A static function and not a capturing lambda: a coroutine keeps its parameters in its frame,
  // but a lambda's captures stay in the lambda object and can be gone by the time it resumes. flag
  // is a reference, so the bool must outlive the wait.
  struct Flag {
    static vg::Routine wait(vg::wait::Awaiter a, bool& flag) {
      co_await a;
      flag = true;
    }
  };
  t->startRoutine(Flag::wait(vg::wait::seconds(0.5f), gameDone));
  t->startRoutine(Flag::wait(vg::wait::realSeconds(0.5f), realDone));
  // Both waits last half a second and have already started. With game time at a standstill, only
  // the real time one can run out.
  vg::Time::setTimeScale(0.0f);
  world.frames(60);
  EXPECT_FALSE(gameDone);
  EXPECT_TRUE(realDone);
  vg::Time::setTimeScale(1.0f);
  world.frames(40);
  EXPECT_TRUE(gameDone);
}

TEST(Scheduler, RoutinesStopWithTheirObjectButNotWithTheComponent) {
  vg::TestWorld world;
  auto* t = world.add<Ticker>("T");
  t->startRoutine(t->forever());
  world.frames(3);
  // One count from the start and one from each of the three frames make 4, and two more frames
  // while disabled make 6. Deactivating the object then ends the routine, so the count stays
  // there.
  int before = t->calls;
  t->setEnabled(false);
  world.frames(2);
  EXPECT_EQ(t->calls, before + 2);  // a disabled component keeps its routines
  t->object().setActive(false);
  world.frames(2);
  EXPECT_EQ(t->calls, before + 2);
  EXPECT_EQ(world.engine().scheduler().routineCount(), 0u);
}

TEST(Scheduler, ARoutineMayStopItselfWhileRunning) {
  vg::TestWorld world;
  auto* t = world.add<Ticker>("T");
  t->startRoutine(t->selfStopping());
  world.frames(3);
  // Like any code, it runs on to its next wait, and no further.
  EXPECT_EQ(t->trace, (std::vector<std::string>{"until its next wait"}));
  EXPECT_EQ(world.engine().scheduler().routineCount(), 0u);
}

// A pooled object starts its routines again on every take; each use runs as the first did.
TEST(Scheduler, RoutinesStartedAgainAfterOthersEndedRunAsNew) {
  vg::TestWorld world;
  auto* t = world.add<Ticker>("T");
  vg::Scheduler& scheduler = world.engine().scheduler();
  std::vector<vg::RoutineHandle> ended;
  for (int use = 0; use < 3; ++use) {
    t->object().setActive(true);
    t->trace.clear();
    const vg::RoutineHandle nested = t->startRoutine(t->outer());
    const vg::RoutineHandle waiting = t->startRoutine(t->waitSeconds(10.0f));
    // Checked after the new routines have started: a handle from an earlier use must not pass for
    // a routine that came later.
    for (vg::RoutineHandle h : ended) EXPECT_FALSE(scheduler.isRunning(h)) << "use " << use;
    world.frames(1);
    // The first three entries come from the two starts, before any frame. The single frame then
    // finishes inner and outer, while the ten second wait remains.
    EXPECT_EQ(t->trace,
              (std::vector<std::string>{"outer", "inner", "begin", "inner done", "outer done"}))
        << "use " << use;
    EXPECT_FALSE(scheduler.isRunning(nested));
    EXPECT_TRUE(scheduler.isRunning(waiting));
    t->object().setActive(false);  // cuts the long wait, as a return to the pool does
    world.frames(1);
    EXPECT_EQ(scheduler.routineCount(), 0u);
    ended.push_back(nested);
    ended.push_back(waiting);
  }
}

TEST(Scheduler, DelayedCallsByNameOnceRepeatingAndCancelled) {
  vg::TestWorld world;
  auto* t = world.add<Ticker>("T");
  t->invoke("Tick", 0.5f);
  EXPECT_TRUE(t->isInvoking("Tick"));
  // 0.4 seconds is before the call is due at 0.5, and the next 0.2 takes the total to 0.6, past
  // it.
  world.seconds(0.4f, 0.1f);
  EXPECT_EQ(t->calls, 0);
  world.seconds(0.2f, 0.1f);
  EXPECT_EQ(t->calls, 1);
  EXPECT_FALSE(t->isInvoking("Tick"));

  t->invokeRepeating("Tick", 0.0f, 0.25f);
  // One call was counted already. Those due at 0, 0.25, 0.5 and 0.75 bring it to 5, and the one
  // due at 1.0 falls right on the end, so rounding decides whether there is a sixth.
  world.seconds(1.0f, 0.05f);
  EXPECT_GE(t->calls, 5);
  EXPECT_LE(t->calls, 6);
  t->cancelInvoke("Tick");
  int n = t->calls;
  world.seconds(1.0f, 0.05f);
  EXPECT_EQ(t->calls, n);

  t->invoke("NoSuchMethod", 0.1f);
  // No frame has run since the invoke, so an unknown name is reported when the call is requested
  // and not when it falls due.
  EXPECT_TRUE(world.log().containsAt(vg::LogLevel::Error, "NoSuchMethod"));
}

TEST(Scheduler, DelayedCallsOfADestroyedComponentNeverRun) {
  vg::TestWorld world;
  auto* t = world.add<Ticker>("T");
  t->invoke("Tick", 0.1f);
  // t is not read after this. The test asks the scheduler for its count of pending calls instead.
  world.engine().destroyImmediate(&t->object());
  world.seconds(0.5f);
  EXPECT_EQ(world.engine().scheduler().invokeCount(), 0u);
}

TEST(Time, FixedStepsFollowGameTimeAndTheScale) {
  vg::TestWorld world;
  auto& c = world.clock();
  struct Counter : vg::EngineModule {
    int steps = 0;
    float lastDt = 0;
    void fixedStep(float dt) override {
      ++steps;
      lastDt = dt;
    }
  } counter;
  // The engine is given a pointer to a local. counter is destroyed before world, being declared
  // after it, so it must be removed before the test ends.
  world.engine().addModule(&counter);
  world.frames(50, 0.02f);
  EXPECT_EQ(counter.steps, 50);
  EXPECT_FLOAT_EQ(counter.lastDt, 0.02f);
  // The step shrinks with the scale, from 0.02 to 0.01 of game time, so the number of steps per
  // real second stays the same. The clock goes from 1.0 to 1.5.
  vg::Time::setTimeScale(0.5f);
  EXPECT_FLOAT_EQ(vg::Time::fixedDeltaTime(), 0.01f);
  counter.steps = 0;
  world.frames(50, 0.02f);  // one real second: 0.5 s of game time in 0.01 s steps
  EXPECT_EQ(counter.steps, 50);
  EXPECT_NEAR(c.time, 1.5, 1e-4);
  vg::Time::setTimeScale(0.0f);
  counter.steps = 0;
  world.frames(10, 0.02f);
  EXPECT_EQ(counter.steps, 0);
  world.engine().removeModule(&counter);
}

TEST(Time, ALongFrameIsClampedAndStepsAreCapped) {
  vg::TestWorld world;
  struct Counter : vg::EngineModule {
    int steps = 0;
    void fixedStep(float) override { ++steps; }
  } counter;
  world.engine().addModule(&counter);
  world.engine().frame(5.0f);  // a hitch: clamped to a third of a second
  EXPECT_NEAR(world.clock().deltaTime, 1.0f / 3.0f, 1e-6);
  // At a 0.02 step a third of a second would hold 16 whole steps, so the cap is what decides only
  // while it is no higher than that.
  EXPECT_EQ(counter.steps, world.clock().maxStepsPerFrame);
  world.engine().removeModule(&counter);
}

TEST(Events, ListenersAddedOrRemovedDuringInvokeAreSafe) {
  vg::Event<int> ev;
  std::vector<int> seen;
  vg::ListenerId second = 0;
  ev.add([&](int v) {
    seen.push_back(v);
    ev.remove(second);              // removed during the call: still in this snapshot
    ev.add([&](int w) { seen.push_back(w * 100); });  // joins from the next call
  });
  second = ev.add([&](int v) { seen.push_back(v * 10); });
  // The snapshot holds the first two listeners, giving 1 and 10. The next invoke runs the first
  // and the one added here, giving 2 and 200; the listener added during that call has to wait, so
  // the size is 2. By then remove gets an id that is already gone, which must do no harm.
  ev.invoke(1);
  EXPECT_EQ(seen, (std::vector<int>{1, 10}));
  seen.clear();
  ev.invoke(2);
  EXPECT_EQ(seen.front(), 2);
  EXPECT_EQ(seen.size(), 2u);
}

TEST(Events, ARemovedListenersRoomServesTheNextAddEvenAcrossACopy) {
  vg::Event<> ev;
  int removed = 0, mine = 0, theirs = 0;
  // Adds a listener and removes it at once, so the event is empty but has held one before. The two
  // adds below must each land in their own event and not in the other's.
  ev.remove(ev.add([&] { ++removed; }));
  vg::Event<> copy = ev;  // holds the same spare room
  ev.add([&] { ++mine; });
  copy.add([&] { ++theirs; });
  ev.invoke();
  copy.invoke();
  EXPECT_EQ(removed, 0);
  EXPECT_EQ(mine, 1);
  EXPECT_EQ(theirs, 1);
  EXPECT_EQ(ev.count(), 1u);
  EXPECT_EQ(copy.count(), 1u);
}

TEST(Events, OwnedListenerLeavesWithItsOwner) {
  vg::TestWorld world;
  vg::Event<> ev;
  int n = 0;
  auto* t = world.add<Ticker>("T");
  // Passing the component ties the listener to it. Destroying the object must drop the listener
  // without a call to remove, so the second invoke adds nothing to n.
  ev.add([&] { ++n; }, *t);
  ev.invoke();
  world.engine().destroyImmediate(&t->object());
  ev.invoke();
  EXPECT_EQ(n, 1);
  EXPECT_EQ(ev.count(), 0u);
}

}  // namespace
