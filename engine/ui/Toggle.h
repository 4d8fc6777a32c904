#pragma once
// An on/off control: a click flips it, its graphic (the check mark) shows
// when on, and onValueChanged gets the new state. In a group, turning one on
// turns the others off.
#include "engine/core/EventList.h"
#include "engine/ui/Selectable.h"

namespace vg {

class ToggleGroup;

class Toggle : public Selectable, public PointerClickHandler {
  VG_TYPE(Toggle)
 public:
  Ref<Graphic> graphic;  // shown while on
  Ref<ToggleGroup> group;
  EventList onValueChanged;  // called with the new state (bool)

  bool isOn() const { return isOn_; }
  void setIsOn(bool on);
  void setIsOnWithoutNotify(bool on);

  void onEnable() override;
  void onDisable() override;
  void onPointerClick(PointerEventData& e) override;

 private:
  void set(bool on, bool notify);
  void showGraphic();
  bool isOn_ = false;
  ToggleGroup* registeredIn_ = nullptr;
};

}  // namespace vg
