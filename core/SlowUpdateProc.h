#pragma once
// A countdown timer advanced by its owner once per physics step: the callback
// runs on the first advance and then once every UpdateTime seconds of game
// time, so all periodic work freezes while the game is paused.
#include <functional>
#include <memory>

class SlowUpdateProc {
 public:
  using SlowUpdateDelegate = std::function<void()>;

  SlowUpdateProc(SlowUpdateDelegate slowUpdate, float updateTime);

  // Once per physics step (or once per frame for owners that run per frame).
  void ProceedOnFixedUpdate();

  // Seconds since the callback last ran.
  float DeltaTime() const { return updateTime - updateCurrentTime; }
  float UpdateTime() const { return updateTime; }
  // Takes effect after the next call of the callback.
  void SetUpdateTime(float value) { updateTime = value; }
  // As new: the callback runs on the next advance, then every updateTime seconds.
  void Restart(float value) {
    updateTime = value;
    updateCurrentTime = 0.0f;
  }
  // A fresh timer in proc: made the first time, the same one restarted after (owners that start
  // their timer again on every take from a pool allocate nothing).
  static void Start(std::unique_ptr<SlowUpdateProc>& proc, SlowUpdateDelegate slowUpdate,
                    float updateTime) {
    if (proc)
      proc->Restart(updateTime);
    else
      proc = std::make_unique<SlowUpdateProc>(std::move(slowUpdate), updateTime);
  }

 private:
  SlowUpdateDelegate slowUpdate;
  float updateTime;
  float updateCurrentTime = 0.0f;
};
