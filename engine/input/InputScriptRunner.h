#pragma once
// Plays an input script into the running engine: keys, mouse and touches go
// to Input as if from the window, presses and drags find UI objects by path.
// A step on a UI object (press, drag, expect) whose object is not there yet
// waits for it up to kPatience real seconds, since a loaded machine loads and
// animates slowly; the steps after it move later by the wait. A step that
// still cannot be done fails the run: an error is logged and the engine is
// asked to quit; the caller exits non-zero when failed().
//
//   auto& runner = engine.service<vg::InputScriptRunner>();
//   if (!runner.loadFile(path, error)) { print(error); return 2; }
//   ... run frames ...; return runner.failed() ? 1 : 0;
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/InputScript.h"

namespace vg {

class InputScriptRunner : public EngineModule {
 public:
  explicit InputScriptRunner(Engine& engine);

  bool quitWhenDone = false;  // ask the engine to quit after the last step
  static constexpr double kPatience = 10.0;  // real seconds a step waits for its object

  void start(InputScript script);
  bool loadFile(const std::string& path, std::string& error);

  bool running() const { return next_ < script_.steps.size() || !drags_.empty(); }
  bool finished() const { return started_ && !running(); }
  bool failed() const { return !failure_.empty(); }
  const std::string& failure() const { return failure_; }

  int order() const override { return -200; }  // before Input takes the frame's events
  void frameStart() override;

 private:
  struct ActiveDrag {
    int finger;
    Vec2 from, by;
    double start;
    float duration;
    bool began;
  };
  // False: not possible yet, try again next frame (within the patience).
  bool run(const InputStep& step, bool patient);
  void fail(const InputStep& step, const std::string& why);

  Engine& engine_;
  InputScript script_;
  size_t next_ = 0;
  double shift_ = 0.0;  // real seconds the timed steps run late after waits
  bool started_ = false;
  std::vector<ActiveDrag> drags_;
  int nextFinger_ = 20;  // clear of real fingers
  std::string failure_;
};

}  // namespace vg
