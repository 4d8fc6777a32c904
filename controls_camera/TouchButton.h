#pragma once
// An on-screen button that holds a named virtual button ("Jump", "Sprint")
// while a pointer is down on it; a hidden button lets go.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"

namespace Game::GlobalComponent {

class TouchButton : public vg::Component,
                    public vg::PointerDownHandler,
                    public vg::PointerUpHandler {
  VG_TYPE(TouchButton)
 public:
  std::string ButtonName = "Jump";

  void onEnable() override;
  void onDisable() override;
  void onApplicationFocus(bool focused) override;
  void onPointerDown(vg::PointerEventData& e) override;
  void onPointerUp(vg::PointerEventData& e) override;

 private:
  void Release();
  bool held_ = false;
};

}  // namespace Game::GlobalComponent
