#pragma once
// A label showing a stat's current value as a whole number.
#include "engine/core/Object.h"
#include "player/CharacterStatDisplay.h"

namespace vg {
class Text;
}

class StatText : public CharacterStatDisplay {
  VG_TYPE(StatText)
 public:
  void awake() override;
  void UpdateDisplayValue() override;
  void OnChanged(float amount) override {}

 private:
  vg::Ref<vg::Text> text_;
};
