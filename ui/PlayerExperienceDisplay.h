#pragma once
// The experience bar: "<experience>/<needed>" and a slider from 0 to the
// experience the next level needs.
#include "engine/core/Component.h"
#include "ui/PlayerInfoDisplayBase.h"

namespace vg {
class Slider;
class Text;
}  // namespace vg

class PlayerExperienceDisplay : public PlayerInfoDisplayBase {
  VG_TYPE(PlayerExperienceDisplay)
 public:
  vg::Ref<vg::Slider> SliderLink;
  vg::Ref<vg::Text> TextLink;

  PlayerInfoType GetInfoType() const override { return PlayerInfoType::Experience; }
  void Display() override;
};
