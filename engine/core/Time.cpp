#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace vg {
namespace {
const Clock& clk() { return Engine::current().clock(); }
}  // namespace

float Time::deltaTime() { return clk().inFixedStep ? clk().fixedDeltaTime : clk().deltaTime; }
float Time::unscaledDeltaTime() { return clk().unscaledDeltaTime; }
float Time::time() { return static_cast<float>(clk().inFixedStep ? clk().fixedTime : clk().time); }
double Time::timeAsDouble() { return clk().inFixedStep ? clk().fixedTime : clk().time; }
float Time::unscaledTime() { return static_cast<float>(clk().unscaledTime); }
float Time::timeSinceLevelLoad() { return static_cast<float>(clk().time - clk().sceneLoadTime); }
float Time::fixedDeltaTime() { return clk().fixedDeltaTime; }
float Time::fixedTime() { return static_cast<float>(clk().fixedTime); }
int64_t Time::frameCount() { return clk().frameCount; }
float Time::timeScale() { return clk().timeScale; }
bool Time::inFixedStep() { return clk().inFixedStep; }
float Time::maximumDeltaTime() { return clk().maximumDeltaTime; }

void Time::setTimeScale(float scale) {
  Clock& c = Engine::current().clock();
  c.timeScale = scale < 0.0f ? 0.0f : scale;
  // The step keeps a constant number of steps per real second; while paused
  // it keeps its last value (no step runs then).
  if (c.timeScale > 0.0f) c.fixedDeltaTime = c.baseFixedDeltaTime * c.timeScale;
}

}  // namespace vg
