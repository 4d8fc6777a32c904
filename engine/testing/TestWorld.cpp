/*
 * Builds an engine from a configuration that is headless by default, gives it one scene, and
 * advances it by calling Engine::frame with chosen time steps. Objects made by create go into that
 * scene.
 */
#include "engine/testing/TestWorld.h"

#include <cmath>

#include "engine/core/Scene.h"

namespace vg {

EngineConfig TestWorld::defaultConfig() {
  EngineConfig c;
  c.headless = true;
  c.memoryPrefs = true;
  return c;
}

EngineConfig TestWorld::shippedConfig(std::string resourceDir) {
  EngineConfig c = defaultConfig();
  c.resourceDir = std::move(resourceDir);
  return c;
}

TestWorld::TestWorld(EngineConfig config) : engine_(std::make_unique<Engine>(std::move(config))) {
  scene_ = &engine_->scenes().createScene("Test");
}

// The engine goes first, while the log capture is still alive to receive its shutdown messages.
TestWorld::~TestWorld() { engine_.reset(); }

SceneObject* TestWorld::create(std::string name, SceneObject* parent) {
  SceneObject* o = scene_->createObject(std::move(name));
  if (parent) o->transform().setParent(&parent->transform(), false);
  return o;
}

void TestWorld::frames(int count, float dt) {
  for (int i = 0; i < count && !engine_->quitRequested(); ++i) engine_->frame(dt);
}

void TestWorld::seconds(float gameSeconds, float dt) {
  // The small slack stops rounding in the summed clock from costing an extra frame. For 1 second
  // at dt 0.25 the cap below is 4 * 4 + 10 = 26 frames.
  const double end = clock().time + gameSeconds - 1e-6;
  // Paused time never ends the loop: cap on frames.
  const int cap = static_cast<int>(std::ceil(gameSeconds / dt)) * 4 + 10;
  for (int i = 0; i < cap && clock().time < end; ++i) engine_->frame(dt);
}

void TestWorld::fixedSteps(int count) {
  for (int i = 0; i < count; ++i) {
    float realStep = clock().baseFixedDeltaTime;
    engine_->frame(realStep);
  }
}

}  // namespace vg
