/*
 * Keeps a slider and the stored far plane in step, both ways. A drag goes to OnValueChanged, which
 * applies or only stores the value; a quality change raises updateQuality, which brings the new
 * far plane back through UpdateValue.
 */
#include "core/QualitySlider.h"

#include "core/BaseProfile.h"
#include "core/QualityManager.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Slider.h"

void QualitySlider::describe(vg::TypeBuilder<QualitySlider>& b) {
  b.field("ApplyNow", &QualitySlider::ApplyNow);
}
VG_REGISTER(QualitySlider, "QualitySlider")

void QualitySlider::awake() {
  slider = object().getComponentInChildren<vg::Slider>(true);
  vg::Slider* s = slider.get();
  if (!s) return;
  s->minValue = static_cast<float>(QualityManager::MinFarClipPlane);
  s->maxValue = static_cast<float>(QualityManager::MaxFarClipPlane);
  s->onValueChanged.addListener([this] {
    if (vg::Slider* sl = slider.get()) OnValueChanged(sl->value());
  });
}

void QualitySlider::onEnable() {
  listener = QualityManager::updateQuality.add([this] { UpdateValue(); }, *this);
  UpdateValue();
}

void QualitySlider::onDisable() {
  QualityManager::updateQuality.remove(listener);
  listener = 0;
}

void QualitySlider::UpdateValue() {
  // Set without notifying, or following a stored value would count as a drag and be applied and
  // stored again.
  if (vg::Slider* s = slider.get())
    s->setValueWithoutNotify(static_cast<float>(QualityManager::FarClipPlane()));
}

void QualitySlider::OnValueChanged(float value) {
  // Without ApplyNow or a manager only the whole number is stored, and the camera and fog stay as
  // they are.
  if (ApplyNow && QualityManager::Exists())
    QualityManager::Instance().ChangeCameraCliping(value);
  else
    BaseProfile::StoreValue<int>(static_cast<int>(value), "FarClipPlane");
}
