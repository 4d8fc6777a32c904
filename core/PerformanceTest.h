#pragma once
// One benchmark test of the first-run device measurement. Init starts it;
// it ends by itself and reports its result through EndTestingEvent.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

class PerformanceTest : public vg::Component {
  VG_TYPE(PerformanceTest)
 public:
  bool IsEnd = false;
  bool IsNotReturnResults = false;  // only loads the device; adds no result
  float DetectingTime = 5.0f;       // seconds
  float Result = 0.0f;

  using CalcOfResults = vg::Event<float, PerformanceTest*>;
  CalcOfResults EndTestingEvent;

  virtual void Init() = 0;
  virtual float GetResult() { return Result; }
  virtual void EndTesting() = 0;

  // Milliseconds of wall time for timing workloads. On the engine's simulated
  // clock (headless runs) it reads the frame clock, which stands still within
  // a step, so a headless run reaches the same result every time; tests set
  // their own.
  static std::function<double()> NowMs;
  static double ReadNowMs();

 protected:
  // Marks the end and reports the result (once).
  void Finish();
};
