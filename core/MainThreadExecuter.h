#pragma once
// Runs work handed over from other threads (the advertising client's
// callbacks) on the main thread, at most RunsPerFrame callbacks a frame.
// One per process, kept across scene loads; a second copy destroys itself.
#include <atomic>
#include <deque>
#include <functional>
#include <mutex>

#include "engine/core/Component.h"

class MainThreadExecuter : public vg::Component {
  VG_TYPE(MainThreadExecuter)
 public:
  using Runnable = std::function<void()>;

  int RunsPerFrame = 5;

  void awake() override;
  void update() override;
  void onDestroy() override;

  // The registered executer or null; callers drop their work without one.
  static MainThreadExecuter* Instance() { return instance.load(std::memory_order_acquire); }
  // Any thread.
  void Run(Runnable runnable);

 private:
  static std::atomic<MainThreadExecuter*> instance;
  std::mutex lock;
  std::deque<Runnable> runnables;
  bool duplicate = false;
};
