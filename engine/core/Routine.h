#pragma once
// Routines resumed over frames, as C++20 coroutines:
//
//   vg::Routine Door::open() {
//     co_await vg::wait::seconds(0.5f);   // game time
//     co_await vg::wait::nextFrame();
//     co_await vg::wait::until([&] { return ready_; });
//     co_await other();                   // runs a nested routine to its end
//   }
//
// Started with Component::startRoutine, a routine runs synchronously up to
// its first wait.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace vg {

enum class WaitKind { None, NextFrame, Seconds, RealSeconds, FixedStep, EndOfFrame, Until, Nested };

struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

class Routine {
 public:
  struct promise_type {
    WaitKind wait = WaitKind::None;
    double waitUntil = 0.0;  // target time for Seconds / RealSeconds
    float waitDuration = 0.0f;
    std::function<bool()> condition;  // for Until: resume when true
    std::coroutine_handle<promise_type> nested;
    std::exception_ptr error;

    // Frames come from per-size free lists: a routine started again reuses a frame.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;

  Handle release() { return std::exchange(handle_, {}); }
  bool valid() const { return static_cast<bool>(handle_); }

  // Awaiting a routine runs it as a nested routine; the caller resumes when it ends.
  struct NestedAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> parent) noexcept {
      parent.promise().wait = WaitKind::Nested;
      parent.promise().nested = child;
    }
    void await_resume() const noexcept {}
  };
  NestedAwaiter operator co_await() && { return NestedAwaiter{release()}; }

 private:
  Handle handle_;
};

namespace wait {

struct Awaiter {
  WaitKind kind;
  float duration = 0.0f;
  std::function<bool()> condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept {
    auto& p = h.promise();
    p.wait = kind;
    p.waitDuration = duration;
    p.condition = condition;
  }
  void await_resume() const noexcept {}
};

// Next frame, after the per-frame calls.
inline Awaiter nextFrame() { return {WaitKind::NextFrame, 0.0f, {}}; }
// N seconds of game time (scaled; stands still while paused).
inline Awaiter seconds(float s) { return {WaitKind::Seconds, s, {}}; }
// N seconds of real (unscaled) time.
inline Awaiter realSeconds(float s) { return {WaitKind::RealSeconds, s, {}}; }
// After the next physics step.
inline Awaiter fixedStep() { return {WaitKind::FixedStep, 0.0f, {}}; }
// At the end of this frame, after rendering.
inline Awaiter endOfFrame() { return {WaitKind::EndOfFrame, 0.0f, {}}; }
// Checked every frame; resumes once the condition holds.
inline Awaiter until(std::function<bool()> condition) {
  return {WaitKind::Until, 0.0f, std::move(condition)};
}
inline Awaiter whileTrue(std::function<bool()> condition) {
  return {WaitKind::Until, 0.0f, [c = std::move(condition)] { return !c(); }};
}

}  // namespace wait
}  // namespace vg
