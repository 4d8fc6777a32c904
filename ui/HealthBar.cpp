/*
 * Keeps two bar images sized to a health value. SetHealth only stores the number; lateUpdate
 * recomputes both boxes from this object's own rect, so a change of health or size shows without
 * further calls.
 */
#include "ui/HealthBar.h"

#include <algorithm>

#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

void HealthBar::describe(vg::TypeBuilder<HealthBar>& b) {
  b.field("PosX", &HealthBar::PosX)
      .field("PosY", &HealthBar::PosY)
      .field("HealthBarFull", &HealthBar::HealthBarFull)
      .field("HealthBarEmpty", &HealthBar::HealthBarEmpty)
      .field("health", &HealthBar::health);
  b.method("SetHealth", &HealthBar::SetHealth);
}
VG_REGISTER(HealthBar, "HealthBar")

void HealthBar::awake() {
  instance = this;
}

void HealthBar::onDestroy() {
  if (instance.get() == this) instance.reset();
}

void HealthBar::SetHealth(float value) {
  health = value < 0.0f ? 0.1f : value;
}

HealthBar::Boxes HealthBar::Layout(float health, float screenWidth, float screenHeight, float posX,
                                   float posY) {
  const float x = posX * screenWidth;
  const float y = posY * screenHeight;
  // Health 75 gives lost 0.25 and drop 50, so the full bar starts 50 below the top and is 150 -
  // 1.25 = 148.75 high.
  const float lost = 1.0f - health / 100.0f;
  const float drop = Height * lost;
  float height = Height - drop;
  // Between 0.1 and about 2.4 the inset exceeds what is left and the height turns negative, which
  // Place cuts to zero. The clamp keeps health above 100 from adding height through the inset.
  if (health > 0.1f) height -= FullInset * std::clamp(lost, 0.0f, 1.0f);
  return {{x, y, Width, Height}, {x, y + drop, Width, height}};
}

namespace {
// Places an image by a top-left box in its parent's units.
void Place(vg::UiImage* image, const HealthBar::Box& box) {
  if (!image) return;
  auto* rt = image->object().getComponent<vg::RectTransform>();
  if (!rt) return;
  rt->anchorMin = rt->anchorMax = {0.0f, 1.0f};
  rt->pivot = {0.0f, 1.0f};
  // Boxes count y downward, while anchoredPosition counts it upward from the top-left anchor.
  rt->anchoredPosition = {box.x, -box.y};
  rt->sizeDelta = {box.width, std::max(0.0f, box.height)};
}
}  // namespace

void HealthBar::lateUpdate() {
  const auto* rt = object().getComponent<vg::RectTransform>();
  if (!rt) return;
  const Boxes boxes = Layout(health, rt->rect().width, rt->rect().height, PosX, PosY);
  Place(HealthBarEmpty.get(), boxes.empty);
  Place(HealthBarFull.get(), boxes.full);
}
