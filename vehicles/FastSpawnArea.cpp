/*
 * Trigger contacts from an object tagged "Player" stamp one static time shared by every zone, and
 * a static query tells whether that stamp is still fresh.
 */
#include "vehicles/FastSpawnArea.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"

void FastSpawnArea::describe(vg::TypeBuilder<FastSpawnArea>& b) {
  b.field("DebugLog", &FastSpawnArea::DebugLog);
}
VG_REGISTER(FastSpawnArea, "FastSpawnArea")

void FastSpawnArea::onTriggerStay(vg::Collider& other) {
  if (DebugLog) vg::log::info(other.object().name(), &object());
  if (other.object().tag() != "Player") return;
  if (DebugLog) vg::log::info("Игрок в зоне.", &object());
  lastTimeTriggerStay = vg::Time::time();
}

// A stamp made at 12.0 counts through 13.0; the first test keeps the initial 0 from counting
// during the opening second.
bool FastSpawnArea::PlayerInArea() {
  return lastTimeTriggerStay > 0.0f && vg::Time::time() - lastTimeTriggerStay <= dt;
}
