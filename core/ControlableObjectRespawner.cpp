/*
 * Swaps a respawner's template at run time. The old object can go back to the pool first; then the
 * template, kind and due time are set, and Respawn comes last so that it runs with the new values.
 */
#include "core/ControlableObjectRespawner.h"

#include "core/PoolManager.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"

void ControlableObjectRespawner::describe(vg::TypeBuilder<ControlableObjectRespawner>& b) {
  b.inherit<ObjectRespawner>();
}
VG_REGISTER(ControlableObjectRespawner, "ControlableObjectRespawner")

void ControlableObjectRespawner::SetNewObject(const vg::TemplateRef& newObject,
                                              RespawnedObjectType newObjectType,
                                              bool instantReturn) {
  // An empty template changes nothing, and the current object stays out even with instantReturn.
  if (!newObject) return;
  if (instantReturn && controlledObject && PoolManager::Exists())
    PoolManager::Instance().ReturnToPool(controlledObject.get());
  ObjectPrefab = newObject;
  // None keeps the previous kind.
  if (newObjectType != RespawnedObjectType::None) ObjectType = newObjectType;
  // Well in the past, so the next enable spawns whatever the respawn time.
  lostControllTime = vg::Time::time() - 2.0f * RespawnTime;
  if (isActiveAndEnabled()) Respawn();
}
