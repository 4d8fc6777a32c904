/*
 * Turns the hero's walk into a trigger volume into a quest event. The entering collider must carry
 * a CharacterSensor; the point then goes back to the pool and the hub is told the position and the
 * task.
 */
#include "quests/QwestPoint.h"

#include "core/PoolManager.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "player/CharacterSensor.h"
#include "quests/GameEventManager.h"

void QwestPoint::describe(vg::TypeBuilder<QwestPoint>&) {}
VG_REGISTER(QwestPoint, "QwestPoint")

bool QwestPoint::IsHero(vg::Collider& other) {
  return other.object().getComponent<CharacterSensor>() != nullptr;
}

void QwestPoint::onTriggerEnter(vg::Collider& other) {
  if (!Task || !IsHero(other)) return;
  GameEventManager* hub = GameEventManager::Find();
  if (!hub) return;
  // During another quest's countdown the hub would drop the event: the point stays for later.
  if (hub->CurrentTimeQwest && Task->CurrentQwest != hub->CurrentTimeQwest) return;
  BaseTask* task = Task;
  // Copied out and cleared first: ReachPointTask's before-return callback also nulls Task, and the
  // event below still needs it.
  Task = nullptr;
  const vg::Vec3 at = transform().position();
  if (PoolManager::Exists()) PoolManager::Instance().ReturnToPool(&object());
  hub->Event().PointReachedEvent(at, task);
}
