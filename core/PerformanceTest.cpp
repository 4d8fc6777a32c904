/*
 * Provides the clock and the single end step that the concrete tests share.
 */
#include "core/PerformanceTest.h"

#include <chrono>

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"

std::function<double()> PerformanceTest::NowMs;

void PerformanceTest::describe(vg::TypeBuilder<PerformanceTest>& b) {
  b.field("IsNotReturnResults", &PerformanceTest::IsNotReturnResults)
      .field("DetectingTime", &PerformanceTest::DetectingTime);
}
VG_REGISTER(PerformanceTest, "PerformanceTest")

double PerformanceTest::ReadNowMs() {
  // A clock that was set by hand wins over the simulated one, and the steady system clock comes
  // last.
  if (NowMs) return NowMs();
  if (vg::Engine::hasCurrent() && vg::engine().simulatedClock())
    return vg::engine().clock().unscaledTime * 1000.0;
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

void PerformanceTest::Finish() {
  if (IsEnd) return;
  // Set before the event goes out: PerformanceDetecting reads it in its listener to see whether
  // the group is still running.
  IsEnd = true;
  EndTestingEvent.invoke(GetResult(), this);
}
