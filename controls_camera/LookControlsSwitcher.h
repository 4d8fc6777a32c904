#pragma once
// The fire area over the look pad: a press hands the finger to the aim pad,
// holds the InputButtons ("Aim", "Fire") and attacks every frame; the
// release gives the finger back to the look pad.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"

class TouchPad;
class JoyPad;
class IWeaponAttack;

class LookControlsSwitcher : public vg::Component,
                             public vg::PointerDownHandler,
                             public vg::PointerUpHandler,
                             public vg::DragHandler {
  VG_TYPE(LookControlsSwitcher)
 public:
  vg::Ref<::TouchPad> TouchPad;  // found among the parent's children when not set
  vg::Ref<::JoyPad> JoyPad;
  std::vector<std::string> InputButtons{"Aim", "Fire"};

  void awake() override;
  void start() override;
  void onEnable() override;
  void onDisable() override;
  void update() override;
  void onApplicationFocus(bool focused) override;

  void onPointerDown(vg::PointerEventData& e) override;
  void onDrag(vg::PointerEventData& e) override;
  void onPointerUp(vg::PointerEventData& e) override;

  bool Firing() const { return fire; }

 private:
  void Release();

  bool fire = false;
  IWeaponAttack* wc = nullptr;
};
