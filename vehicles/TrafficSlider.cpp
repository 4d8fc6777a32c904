/*
 * Ties a UI slider to the stored traffic counts: waking finds the slider and gives it a range and
 * a listener, enabling copies the stored pedestrian count in, and moving it writes the new value
 * back to both counts.
 */
#include "vehicles/TrafficSlider.h"

#include "core/QualityManager.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Slider.h"

void TrafficSlider::describe(vg::TypeBuilder<TrafficSlider>&) {}
VG_REGISTER(TrafficSlider, "TrafficSlider")

void TrafficSlider::awake() {
  vg::Slider* s = object().getComponentInChildren<vg::Slider>(true);
  if (!s) return;
  DensitySlider = s;
  s->minValue = static_cast<float>(QualityManager::MinCountPedestrians);
  s->maxValue = static_cast<float>(QualityManager::MaxCountPedestrians);
  s->onValueChanged.addListener([this] {
    if (vg::Slider* sl = DensitySlider.get()) ChangeDensity(sl->value());
  });
}

void TrafficSlider::onEnable() { UpdteValue(); }

void TrafficSlider::onDestroy() {
  if (DensitySlider && &DensitySlider->object() == &object()) DensitySlider.reset();
}

void TrafficSlider::UpdteValue() {
  // Set without notifying, since a notification would run ChangeDensity and write the counts back.
  if (vg::Slider* s = DensitySlider.get())
    s->setValueWithoutNotify(static_cast<float>(QualityManager::CountPedestrians()));
}

void TrafficSlider::ChangeDensity(float value) {
  // The cast drops the fraction: 7.9 is stored as 7.
  QualityManager::SetCountPedestrians(static_cast<int>(value));
  QualityManager::SetCountVehicles(static_cast<int>(value));
}
