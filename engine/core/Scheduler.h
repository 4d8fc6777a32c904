#pragma once
// Delayed calls by method name and routines, advanced by the engine's loop.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace vg {

class Component;
struct Clock;
struct MethodInfo;

class Scheduler {
 public:
  Scheduler() = default;
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Delayed calls (game time). rate <= 0: once.
  void invoke(Component* owner, const MethodInfo* method, std::string_view name, double at, float rate);
  void cancelInvoke(const Component* owner, std::string_view name);  // empty name: all of owner's
  bool isInvoking(const Component* owner, std::string_view name) const;
  void runInvokes(const Clock& clock);
  size_t invokeCount() const;

  // Routines.
  RoutineHandle start(Component* owner, Routine routine, const Clock& clock);
  void stop(RoutineHandle handle);
  void stopAll(const Component* owner);
  bool isRunning(RoutineHandle handle) const;
  size_t routineCount() const;

  // Resumes routines waiting for frames, seconds and conditions.
  void runFrameRoutines(const Clock& clock);
  void runFixedStepRoutines(const Clock& clock);
  void runEndOfFrameRoutines(const Clock& clock);
  void clear();

 private:
  struct Invoke {
    Component* owner;
    std::shared_ptr<LifeToken> life;
    const MethodInfo* method;
    std::string name;
    double at;
    float rate;
    uint32_t epoch;
    bool dead = false;
  };
  struct Entry {
    WaitKind kind = WaitKind::None;  // copy of the innermost routine's wait, read without touching it
    uint64_t id;
    Component* owner;
    std::shared_ptr<LifeToken> life;
    std::vector<Routine::Handle> stack;  // nested routines, innermost last
    int64_t notBeforeFrame = 0;
    double until = 0.0;
    uint32_t epoch = 0;
    bool dead = false;
    bool resuming = false;  // its coroutine is running: destroy after it suspends
  };
  enum class Pass { Frame, FixedStep, EndOfFrame };

  void step(Entry& e, const Clock& clock);
  static bool current(const Invoke& inv);
  static bool current(const Entry& e);
  void arm(Entry& e, const Clock& clock);
  void runPass(Pass pass, const Clock& clock);
  void destroyEntry(Entry& e);
  void compactRoutines();

  std::vector<Invoke> invokes_;
  std::vector<std::unique_ptr<Entry>> routines_;
  std::vector<std::unique_ptr<Entry>> spare_;  // ended entries, kept with their stack's room
  uint64_t nextId_ = 1;
  bool invokeDirty_ = false;
  bool routineDirty_ = false;
  int running_ = 0;
};

}  // namespace vg
