/*
 * Keeps a count of the water volumes the body is inside and derives the in-water flag from it.
 * Trigger events change the count and the surface height as they arrive; CheckSurface() publishes
 * the flag on each physics step, or at once through Init(). Derived sensors extend CheckSurface()
 * to fill in the remaining flags.
 */
#include "player/WaterSensor.h"

#include <algorithm>
#include <string>

#include "core/GameManager.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/physics/Collider.h"

void WaterSensor::describe(vg::TypeBuilder<WaterSensor>& b) {
  b.field("DebugLog", &WaterSensor::DebugLog).field("sensorCollider", &WaterSensor::sensorCollider);
}
VG_REGISTER(WaterSensor, "WaterSensor")

void WaterSensor::awake() {
  // The layer number is static, so the first sensor to wake finds it for all; -1 means not found,
  // and trigger events are then ignored.
  if (waterLayer < 0) waterLayer = vg::layers::nameToLayer("Water");
  if (!sensorCollider) sensorCollider = getComponent<vg::Collider>();
}

void WaterSensor::start() {
  gameIsStarted = true;
}

void WaterSensor::onEnable() {
  if (Diagnostics()) vg::log::info("Сенсор воды проснулся.", &object());
}

void WaterSensor::fixedUpdate() {
  CheckSurface();
}

bool WaterSensor::Diagnostics() const {
  return DebugLog && GameManager::ShowDebugs;
}

void WaterSensor::onTriggerEnter(vg::Collider& other) {
  if (waterLayer < 0 || other.object().layer() != waterLayer) return;
  // The same volume reported twice in a row is one volume.
  if (lastEnteredTrigger.get() == &other) return;
  // The volume entered last sets the height, and leaving it does not restore an earlier one.
  waterHeight = other.transform().position().y;
  lastEnteredTrigger = &other;
  ++waterTriggersCount;
  if (Diagnostics())
    vg::log::info(
        "Вошел в триггер:" + std::to_string(waterTriggersCount) + " " + other.object().name(),
        &object());
}

void WaterSensor::onTriggerExit(vg::Collider& other) {
  if (waterLayer < 0 || other.object().layer() != waterLayer) return;
  // Forgotten on exit, so that entering the same volume again counts.
  if (lastEnteredTrigger.get() == &other) lastEnteredTrigger.reset();
  // Stops at 0 for an exit whose entry is no longer counted, as after Reset(); a negative count
  // would swallow the next entry.
  waterTriggersCount = std::max(0, waterTriggersCount - 1);
  if (Diagnostics())
    vg::log::info("Вышел из триггера:" + std::to_string(waterTriggersCount), &object());
}

void WaterSensor::Init() {
  CheckSurface();
}

void WaterSensor::Reset() {
  waterTriggersCount = 0;
  waterHeight = defaultSurfaceHeight;
  lastEnteredTrigger.reset();
  currSurfaceStatePack.SetTypePack(false, false, false);
}

// Touches InWater alone; the other flags are left for derived classes.
void WaterSensor::CheckSurface() {
  currSurfaceStatePack.InWater = waterTriggersCount > 0;
}
