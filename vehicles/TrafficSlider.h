#pragma once
// The traffic-density slider of the settings: shows the stored pedestrian
// count and applies a new count to both caps. It follows the caps as one of
// their listeners (ITrafficLimits), so a change from elsewhere moves it too.
#include "core/ITrafficLimits.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace vg {
class Slider;
}

class TrafficSlider : public vg::Component, public ITrafficLimits {
  VG_TYPE(TrafficSlider)
 public:
  static inline vg::Ref<vg::Slider> DensitySlider;

  void awake() override;
  void onEnable() override;
  void onDestroy() override;

  void SetMaxCountVehicles(int) override { UpdteValue(); }
  void SetMaxCountPedestrians(int) override { UpdteValue(); }

  static void UpdteValue();
  void ChangeDensity(float value);
};
