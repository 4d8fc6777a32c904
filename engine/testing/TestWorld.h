#pragma once
// A headless engine with one live scene, for tests of engine and game code:
//
//   vg::TestWorld world;
//   auto* door = world.add<Door>("Door");
//   world.seconds(2.0f);
//   EXPECT_TRUE(world.log().contains("opened"));
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"

namespace vg {

class TestWorld {
 public:
  static EngineConfig defaultConfig();
  // The same, reading the packaged resources (templates, scenes, clips) from resourceDir.
  static EngineConfig shippedConfig(std::string resourceDir);
  explicit TestWorld(EngineConfig config = defaultConfig());
  ~TestWorld();

  Engine& engine() { return *engine_; }
  Scene& scene() { return *scene_; }
  LogCapture& log() { return log_; }
  Clock& clock() { return engine_->clock(); }

  SceneObject* create(std::string name, SceneObject* parent = nullptr);
  template <class T>
  T* add(std::string name, SceneObject* parent = nullptr) {
    return create(std::move(name), parent)->addComponent<T>();
  }

  // Frames of dt real seconds each.
  void frames(int count, float dt = 1.0f / 60.0f);
  // Runs frames until this much game time has passed.
  void seconds(float gameSeconds, float dt = 1.0f / 60.0f);
  // Runs frames one physics step long until count steps have run.
  void fixedSteps(int count);

 private:
  LogCapture log_;
  std::unique_ptr<Engine> engine_;
  Scene* scene_ = nullptr;
};

}  // namespace vg
