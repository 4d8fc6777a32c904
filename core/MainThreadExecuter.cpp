#include "core/MainThreadExecuter.h"

#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneManager.h"

std::atomic<MainThreadExecuter*> MainThreadExecuter::instance{nullptr};

void MainThreadExecuter::describe(vg::TypeBuilder<MainThreadExecuter>& b) {
  b.field("RunsPerFrame", &MainThreadExecuter::RunsPerFrame);
}
VG_REGISTER(MainThreadExecuter, "MainThreadExecuter")

void MainThreadExecuter::awake() {
  if (Instance()) {
    duplicate = true;
    // Outside a frame the engine frees at once, and this object is still on
    // the caller's stack here: then it goes at the end of the next frame.
    vg::Engine& e = vg::engine();
    if (e.inFrame())
      e.destroy(&object());
    else
      e.destroy(&object(), 1e-6f);
    return;
  }
  instance.store(this, std::memory_order_release);
  vg::engine().scenes().dontDestroyOnLoad(&object());
}

void MainThreadExecuter::onDestroy() {
  MainThreadExecuter* self = this;
  instance.compare_exchange_strong(self, nullptr, std::memory_order_acq_rel);
}

void MainThreadExecuter::Run(Runnable runnable) {
  std::lock_guard<std::mutex> guard(lock);
  runnables.push_back(std::move(runnable));
}

void MainThreadExecuter::update() {
  if (duplicate) return;
  for (int ran = 0; ran < RunsPerFrame; ++ran) {
    Runnable next;
    {
      // Held per dequeue only: a callback may queue more without deadlock.
      std::lock_guard<std::mutex> guard(lock);
      if (runnables.empty()) return;
      next = std::move(runnables.front());
      runnables.pop_front();
    }
    try {
      if (next) next();
    } catch (const std::exception& e) {
      vg::log::error(std::string("MainThreadExecuter: a queued callback failed: ") + e.what(),
                     &object());
      return;
    } catch (...) {
      vg::log::error("MainThreadExecuter: a queued callback failed", &object());
      return;
    }
  }
}
