/*
 * Checks the queue that carries callbacks from any thread to the main thread, where a frame runs a
 * limited number of them in the order they were queued. Each test queues work with Run and then
 * steps frames, since nothing runs until a frame does. The tests also cover what happens to the
 * rest of the queue when a callback throws, when a callback queues more work and when a scene with
 * a second executer is loaded.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "core/MainThreadExecuter.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/testing/TestWorld.h"

namespace {

TEST(MainThreadExecuter, RunsAtMostRunsPerFrameCallbacksAFrameInOrder) {
  vg::TestWorld world;
  auto* exec = world.add<MainThreadExecuter>("Executer");
  std::vector<std::pair<int, int64_t>> ran;
  for (int i = 0; i < 12; ++i)
    exec->Run([&ran, i] { ran.emplace_back(i, vg::Time::frameCount()); });
  world.frames(4);
  ASSERT_EQ(ran.size(), 12u);
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(ran[i].first, i);
    // Integer division gives the expected frame offset: 0 for callbacks 0 to 4, 1 for 5 to 9 and 2
    // for 10 and 11.
    EXPECT_EQ(ran[i].second - ran[0].second, i / 5) << i;  // 5, 5, then 2
  }
}

TEST(MainThreadExecuter, CallbacksQueuedWhileDrainingWaitForTheLimit) {
  vg::TestWorld world;
  auto* exec = world.add<MainThreadExecuter>("Executer");
  exec->RunsPerFrame = 2;
  int ran = 0;
  // The callback queues itself again, so the queue is never empty. Draining until empty would hang
  // here; with the limit of 2, three frames give 6 runs.
  std::function<void()> again = [&] {
    ++ran;
    exec->Run(again);  // takes the lock from inside a callback
  };
  exec->Run(again);
  world.frames(3);
  EXPECT_EQ(ran, 6);
}

TEST(MainThreadExecuter, AFailingCallbackEndsTheFramesDrainingAndIsLogged) {
  vg::TestWorld world;
  auto* exec = world.add<MainThreadExecuter>("Executer");
  std::vector<int> ran;
  exec->Run([&] { ran.push_back(1); });
  exec->Run([] { throw std::runtime_error("reward lost"); });
  exec->Run([&] { ran.push_back(3); });
  world.frames(1);
  EXPECT_EQ(ran, (std::vector<int>{1}));
  EXPECT_TRUE(world.log().containsAt(vg::LogLevel::Error, "reward lost"));
  world.frames(1);
  // The callback that threw is gone from the queue: it is not tried again and does not hold up the
  // one behind it.
  EXPECT_EQ(ran, (std::vector<int>{1, 3}));
}

TEST(MainThreadExecuter, TakesWorkFromOtherThreads) {
  vg::TestWorld world;
  auto* exec = world.add<MainThreadExecuter>("Executer");
  // Above the 400 callbacks queued below, so that one frame can drain them all.
  exec->RunsPerFrame = 1000;
  std::thread::id main = std::this_thread::get_id();
  std::atomic<int> offMain{0};
  // A plain int is enough because the callbacks are expected on the main thread only. The counter
  // for the other case is atomic, as it would be raised from several threads.
  int ran = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 100; ++i)
        MainThreadExecuter::Instance()->Run([&] {
          if (std::this_thread::get_id() != main) ++offMain;
          ++ran;
        });
    });
  // Joining first makes sure that all 400 callbacks are queued before the single frame runs.
  for (auto& t : threads) t.join();
  world.frames(1);
  EXPECT_EQ(ran, 400);
  EXPECT_EQ(offMain.load(), 0);
}

TEST(MainThreadExecuter, ASecondExecuterInALoadedSceneDestroysItselfAndTheFirstKeepsItsQueue) {
  vg::TestWorld world;
  auto& scenes = world.engine().scenes();
  scenes.registerScene("Level", R"({"objects": [ {"name": "LevelExecuter",
                                    "components": [{"type": "MainThreadExecuter"}]} ]})");
  auto* first = world.add<MainThreadExecuter>("Executer");
  // One callback a frame spreads the two over two frames, so a queue lost along with the scene
  // change would show in the count.
  first->RunsPerFrame = 1;
  int ran = 0;
  first->Run([&] { ++ran; });
  first->Run([&] { ++ran; });
  ASSERT_TRUE(scenes.loadScene("Level"));
  world.frames(2);
  EXPECT_EQ(MainThreadExecuter::Instance(), first);
  EXPECT_EQ(ran, 2);
  EXPECT_EQ(world.engine().find("LevelExecuter"), nullptr);
  EXPECT_NE(world.engine().find("Executer"), nullptr);
}

TEST(MainThreadExecuter, NoInstanceOnceDestroyed) {
  vg::TestWorld world;
  auto* exec = world.add<MainThreadExecuter>("Executer");
  EXPECT_EQ(MainThreadExecuter::Instance(), exec);
  world.frames(1);
  world.engine().destroy(&exec->object());
  world.frames(1);
  EXPECT_EQ(MainThreadExecuter::Instance(), nullptr);
}

}  // namespace
