#pragma once
// Game time as the running engine keeps it. Read anywhere through Time's
// static accessors; written only by the engine's loop and setTimeScale.
#include <cstdint>

namespace vg {

struct Clock {
  double time = 0.0;           // game time (scaled)
  double unscaledTime = 0.0;   // real time since start
  double fixedTime = 0.0;      // game time at the current physics step
  double sceneLoadTime = 0.0;  // game time when the active scene was loaded
  float deltaTime = 0.0f;
  float unscaledDeltaTime = 0.0f;
  float timeScale = 1.0f;
  float baseFixedDeltaTime = 0.02f;  // the start-up step
  float fixedDeltaTime = 0.02f;      // base step x time scale
  float maximumDeltaTime = 1.0f / 3.0f;
  int maxStepsPerFrame = 8;
  int64_t frameCount = 0;
  bool inFixedStep = false;
  double accumulator = 0.0;
};

class Time {
 public:
  static float deltaTime();  // the physics step inside fixedUpdate
  static float unscaledDeltaTime();
  static float time();
  static double timeAsDouble();
  static float unscaledTime();
  static float realtimeSinceStartup() { return unscaledTime(); }
  static float timeSinceLevelLoad();
  static float fixedDeltaTime();
  static float fixedTime();
  static int64_t frameCount();
  static float timeScale();
  static bool inFixedStep();
  // 0 pauses: no physics steps run. The fixed step follows as base step x scale.
  static void setTimeScale(float scale);
  static float maximumDeltaTime();
};

}  // namespace vg
