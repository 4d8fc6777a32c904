/*
 * Runs a pick-up from its placing to its return. A trigger touch passes the hero check, Touch
 * filters repeats, and TakePickUp marks it, reports to the manager and sends it back. A slow check
 * on the fixed step returns it without a take once its sector is no longer active. Init and DeInit
 * keep the manager's taken marks and drop list in step with reuse.
 */
#include "economy/PickUp.h"

#include "core/PoolManager.h"
#include "core/SectorManager.h"
#include "economy/PickUpManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "player/CharacterSensor.h"
#include "player/HitEntity.h"
#include "player/Player.h"
#include "player/PlayerManager.h"
#include "vehicles/IVehicleStatus.h"

void PickUp::describe(vg::TypeBuilder<PickUp>& b) {
  b.field("RotateCenter", &PickUp::RotateCenter);
  b.method("TakePickUp", &PickUp::TakePickUp).method("ReturnPickup", &PickUp::ReturnPickup);
}
VG_REGISTER(PickUp, "PickUp")

void PickUp::awake() {
  slowUpdateProc = std::make_unique<SlowUpdateProc>([this] { SlowUpdate(); }, SectorCheckPeriod);
}

void PickUp::update() {
  if (vg::SceneObject* center = RotateCenter.get())
    center->transform().rotate({0.0f, 1.0f, 0.0f}, SpinPerFrame, vg::Space::World);
}

void PickUp::fixedUpdate() {
  if (slowUpdateProc) slowUpdateProc->ProceedOnFixedUpdate();
}

void PickUp::SlowUpdate() {
  if (!SectorManager::Exists()) return;
  const SectorManager& sectors = SectorManager::Instance();
  // Without a viewer no sector is active yet: nothing to judge by.
  if (!sectors.HasViewer()) return;
  if (!sectors.IsInActiveSector(transform().position())) ReturnPickup();
}

// On foot the collider's own object carries the sensor. For a vehicle the search starts at the
// collider's parent and goes down, so a status object that is a sibling of the collider is found
// as well.
bool PickUp::IsHeroTouch(const vg::Collider& other) {
  const vg::SceneObject& o = other.object();
  if (o.getComponent<CharacterSensor>()) return true;
  const vg::Transform* parent = o.transform().parent();
  return parent && HoldsHerosVehicleStatus(parent->object());
}

// Walked in place: a passer-by's parent may be a large city node.
bool PickUp::HoldsHerosVehicleStatus(const vg::SceneObject& o) {
  // Three things must hold on one component: it is a living HitEntity, it is also an
  // IVehicleStatus, and its faction is the player's. A vehicle of another faction takes nothing.
  for (const auto& c : o.components())
    if (auto* h = dynamic_cast<HitEntity*>(c.get()); h && c->alive())
      if (dynamic_cast<IVehicleStatus*>(h) && h->Faction == Game::Factions::Faction::Player)
        return true;
  for (const vg::Transform* child : o.transform().children())
    if (HoldsHerosVehicleStatus(child->object())) return true;
  return false;
}

// The manager's current hero comes first; the search through the whole scene is only the fallback.
Player* PickUp::Hero() {
  if (PlayerManager* players = PlayerManager::Instance())
    if (vg::SceneObject* o = players->CurrentInstance())
      if (Player* p = o->getComponent<Player>()) return p;
  return vg::engine().findObjectOfType<Player>();
}

void PickUp::onTriggerEnter(vg::Collider& other) {
  if (taken || !IsHeroTouch(other)) return;
  Touch();
}

void PickUp::Touch() {
  if (taken || !object().activeInHierarchy()) return;
  TakePickUp();
}

void PickUp::TakePickUp() {
  // Set before anything else, so that a further touch during the take stops in Touch.
  taken = true;
  // Must come before the return: the manager still reads the position for the sound and the
  // instance id for the mark.
  PickUpManager::Instance()->OnTakedPickup(*this);
  ReturnPickup();
}

void PickUp::ReturnPickup() {
  // An instance the pool handed out goes back to it for reuse. One it does not count as taken,
  // such as a pick-up placed in the scene, is switched off and destroyed instead.
  if (PoolManager::Exists() && PoolManager::Instance().IsTaken(&object())) {
    PoolManager::Instance().ReturnToPool(&object());
    return;
  }
  object().setActive(false);
  vg::engine().destroy(&object());
}

void PickUp::Init() {
  taken = false;
  // A reused instance is a new pick-up: the old use's taken mark goes.
  if (PickUpManager* manager = PickUpManager::Existing()) manager->ClearTaken(object());
}

void PickUp::DeInit() {
  // However it went back (taken, pushed out by the cap, its sector left), it is no drop any more.
  if (PickUpManager* manager = PickUpManager::Existing()) manager->Unlist(*this);
}
