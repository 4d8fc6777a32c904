#pragma once
// Counts frames for DetectingTime seconds of real time; the result is the
// mean frame rate as a percentage of MaxFps.
#include "core/PerformanceTest.h"

class FpsTest : public PerformanceTest {
  VG_TYPE(FpsTest)
 public:
  float MaxFps = 60.0f;

  void update() override;

  void Init() override;
  void EndTesting() override;

  float MeanFps() const { return absFps; }

 private:
  double timer = 0.0;  // seconds left; double so 900 frames of 1/30 s end on the 900th
  float sumFps = 0.0f;
  int fpsCounter = 0;
  float fps = 0.0f;
  float absFps = 0.0f;
  bool isInit = false;
};
