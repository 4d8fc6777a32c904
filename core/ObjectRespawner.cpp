/*
 * Takes an object from the pool and holds it until the pool announces its return. Respawn runs on
 * enable: it does the first-time set-up, spawns if nothing is held and the wait is over, then
 * places and activates the held object. When the object goes back, OnControlledObjectReturn asks
 * the kill or pick-up registry whether it was lost for good and, if so, sets the time that the
 * next Respawn checks. Nothing here polls the clock, so a wait that ends while the respawner stays
 * enabled has no effect until a later enable.
 */
#include "core/ObjectRespawner.h"

#include <exception>
#include <string>

#include "core/ICollectionPickUp.h"
#include "core/ICollectionPickUps.h"
#include "core/IEntityKillRegistry.h"
#include "core/IPickUpTakenRegistry.h"
#include "core/IRespawnedNpc.h"
#include "core/PoolManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"

VG_ENUM(RespawnedObjectType, {"None", RespawnedObjectType::None},
        {"Entity", RespawnedObjectType::Entity}, {"Pickup", RespawnedObjectType::Pickup},
        {"CollectionItem", RespawnedObjectType::CollectionItem})

void ObjectRespawner::describe(vg::TypeBuilder<ObjectRespawner>& b) {
  b.field("ObjectPrefab", &ObjectRespawner::ObjectPrefab)
      .field("ObjectType", &ObjectRespawner::ObjectType)
      .field("RespawnTime", &ObjectRespawner::RespawnTime)
      .field("SpawnGuardNpc", &ObjectRespawner::SpawnGuardNpc)
      .field("SpawnManiacNpc", &ObjectRespawner::SpawnManiacNpc)
      .field("DebugVal", &ObjectRespawner::DebugVal)
      .field("customSpawner", &ObjectRespawner::customSpawner)
      .field("CustomPosition", &ObjectRespawner::CustomPosition);
  b.method("SetCollectionRespawner", &ObjectRespawner::SetCollectionRespawner);
}
VG_REGISTER(ObjectRespawner, "ObjectRespawner")

void ObjectRespawner::onEnable() {
  Respawn();
}

void ObjectRespawner::Respawn() {
  if (!awaked) {
    awaked = true;
    vg::SceneObject* prefab = ObjectPrefab.get();
    if (!prefab) return;
    // The first child stands in for the object in the editor.
    if (transform().childCount() > 0) {
      vg::SceneObject& placeholder = transform().child(0)->object();
      placeholder.setActive(false);
      vg::engine().destroy(&placeholder);
    }
    // A prefab with the collection interface overrides the ObjectType set in the scene, so the
    // isTaken check and the OnPickupCreate call below apply to it.
    if (prefab->getComponent<ICollectionPickUp>()) {
      ObjectType = RespawnedObjectType::CollectionItem;
      if (DebugVal)
        vg::log::info("isTaken = " + std::string(isTaken ? "True" : "False"), &object());
    }
  }

  vg::SceneObject* prefab = ObjectPrefab.get();
  if (!prefab) return;

  // An object lost at time 100 with a RespawnTime of 30 is not replaced by an enable at 120, but
  // is by one at 130. The limit starts at 0, so the first enable does not wait.
  if (!controlledObject && vg::Time::time() >= lostControllTime) {
    // A taken collection item stays away however much time has passed, as long as isTaken is set.
    if (ObjectType == RespawnedObjectType::CollectionItem && isTaken) return;
    // The flag alone is not enough: without a CustomPosition object the respawner's own pose is
    // used.
    const bool custom = customSpawner && CustomPosition;
    const vg::Transform& at = custom ? CustomPosition->transform() : transform();
    vg::SceneObject* spawned = nullptr;
    try {
      spawned = PoolManager::Instance().GetFromPool(*prefab, at.position(), at.rotation());
    } catch (const std::exception& e) {
      // A pool that cannot give, or an instance that cannot start (back in its pool already).
      vg::log::error(std::string("ObjectRespawner: ") + e.what(), &object());
      return;
    }
    if (!spawned) return;
    if (ObjectType == RespawnedObjectType::Entity) {
      if (auto* npc = spawned->getComponentInChildren<IRespawnedNpc>(true)) {
        try {
          npc->SetupRespawned(SpawnGuardNpc, SpawnManiacNpc);
        } catch (const std::exception& e) {
          vg::log::error(std::string("ObjectRespawner: ") + e.what(), &object());
          // The return event is not registered yet and controlledObject is still empty, so this
          // return starts no wait and the next enable tries again.
          PoolManager::Instance().ReturnToPool(spawned);
          return;
        }
      }
    }
    // The callback holds a reference instead of a bare pointer, so a return that comes after this
    // respawner is gone does nothing.
    vg::Ref<ObjectRespawner> self(this);
    PoolManager::Instance().AddBeforeReturnEvent(spawned,
                                                 {this, [self](vg::SceneObject& returned) {
                                                    if (ObjectRespawner* r = self.get())
                                                      r->OnControlledObjectReturn(returned);
                                                  }});
    controlledObject = spawned;
  }

  // Also reached with an object still held from an earlier enable, which is then parented and
  // activated again without a new spawn.
  vg::SceneObject* controlled = controlledObject.get();
  if (!controlled) return;
  controlled->transform().setParent(transform().parent(), true);
  controlled->setActive(true);
  if (ObjectType == RespawnedObjectType::CollectionItem) {
    if (auto* collections = vg::engine().findObjectOfType<ICollectionPickUps>())
      collections->OnPickupCreate(*this, *controlled);
  }
  if (DebugVal) {
    vg::log::info("controlledObject = " + controlled->name(), &object());
    vg::log::info("respawner = " + object().name(), &object());
  }
}

void ObjectRespawner::OnControlledObjectReturn(vg::SceneObject& returned) {
  bool lostForGood = false;
  if (ObjectType == RespawnedObjectType::Entity) {
    if (auto* registry = IEntityKillRegistry::Current())
      lostForGood = registry->EntityWasKilled(returned);
  } else if (auto* pickUps = vg::engine().findObjectOfType<IPickUpTakenRegistry>()) {
    lostForGood = pickUps->PickupWasTaked(returned);
  }
  // Without a registry, or when it says no, the old limit stays and the next enable may spawn at
  // once.
  if (lostForGood) lostControllTime = vg::Time::time() + RespawnTime;
  // Lets go only of the object held now; the return of some other instance must not clear it.
  if (controlledObject.get() == &returned) controlledObject.reset();
}
