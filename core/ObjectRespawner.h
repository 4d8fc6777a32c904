#pragma once
// Keeps one pooled object at a fixed spot: spawns it when enabled and puts it
// back after it was killed or picked up, once RespawnTime has passed. An
// object that went back for any other reason (its sector was stashed) comes
// back at the next enable.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TemplateRef.h"

enum class RespawnedObjectType { None = -1, Entity = 0, Pickup = 1, CollectionItem = 2 };

class ObjectRespawner : public vg::Component {
  VG_TYPE(ObjectRespawner)
 public:
  vg::TemplateRef ObjectPrefab;
  RespawnedObjectType ObjectType = RespawnedObjectType::Entity;
  // Seconds of game time after a kill or a take before the object may come back.
  float RespawnTime = 0.0f;
  bool SpawnGuardNpc = false;
  bool SpawnManiacNpc = false;
  bool DebugVal = false;
  // Spawn at CustomPosition instead of the respawner's own pose.
  bool customSpawner = false;
  vg::Ref<vg::SceneObject> CustomPosition;

  void onEnable() override;

  void SetIsTaken(bool value) { isTaken = value; }
  bool IsTaken() const { return isTaken; }
  void SetCollectionRespawner() { ObjectType = RespawnedObjectType::CollectionItem; }
  vg::SceneObject* GetControlledObject() const { return controlledObject.get(); }

 protected:
  // The enable step: first-time set-up, then spawn when due and hand the object to the world.
  void Respawn();
  void OnControlledObjectReturn(vg::SceneObject& returned);

  bool isTaken = false;
  vg::Ref<vg::SceneObject> controlledObject;
  float lostControllTime = 0.0f;  // game time before which nothing respawns
  bool awaked = false;
};
