#pragma once
// Locks and hides the platform pointer, by designer flag or by key.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/input/Key.h"

namespace Game::Character::Utils {

class CursorLocking : public vg::Component {
  VG_TYPE(CursorLocking)
 public:
  bool LockCursor = false;
  vg::Key LockKey = vg::Key::None;
  vg::Key UnlockKey = vg::Key::None;

  // The pointer is locked (last frame's state).
  static bool IsLocked;

  void awake() override;
  void update() override;
  void onDestroy() override;

  // Also write LockCursor of the registered instance.
  static void Lock();
  static void Unlock();

 private:
  static vg::Ref<CursorLocking> instance_;
};

}  // namespace Game::Character::Utils
