/*
 * Init arms the countdown, update counts one frame per call and takes real time off it, and
 * EndTesting turns the count into a percentage and reports through Finish.
 */
#include "core/FpsTest.h"

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"

void FpsTest::describe(vg::TypeBuilder<FpsTest>& b) {
  b.inherit<PerformanceTest>();
  b.field("MaxFps", &FpsTest::MaxFps);
}
VG_REGISTER(FpsTest, "FpsTest")

void FpsTest::Init() {
  IsEnd = false;
  timer = DetectingTime;
  fpsCounter = 0;
  sumFps = 0.0f;
  isInit = true;
}

void FpsTest::update() {
  if (!isInit || IsEnd) return;
  const float dt = vg::Time::unscaledDeltaTime();
  ++fpsCounter;
  if (dt > 0.0f) {
    fps = 1.0f / dt;
    sumFps += fps;
  }
  timer -= dt;
  // The tolerance absorbs rounding left by the subtractions, which could otherwise add a frame.
  if (timer > 1e-6) return;
  EndTesting();
}

void FpsTest::EndTesting() {
  isInit = false;
  absFps = DetectingTime > 0.0f ? static_cast<float>(fpsCounter) / DetectingTime : 0.0f;
  Result = MaxFps > 0.0f ? absFps * 100.0f / MaxFps : 0.0f;
  Finish();
}
