/*
 * Turns hits on a vehicle's seat into damage for whoever sits there. Init settles whether the
 * occupant is the hero or a seated figure, and OnHit and OnDie branch on that answer. A hero's hit
 * is applied to the hero and his health copied back here; a figure's hit is spent on the seat's
 * own health, and its death slumps the figure and gives the seat object up.
 */
#include "vehicles/DriverStatus.h"

#include "core/PoolManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "npc/BaseStatusNPC.h"
#include "npc/IPoliceAttention.h"
#include "player/IPlayerInteractions.h"
#include "player/Player.h"
#include "vehicles/DummyDriver.h"

namespace Game::Enemy {

void DriverStatus::describe(vg::TypeBuilder<DriverStatus>& b) {
  b.inherit<HitEntity>();
}

void DriverStatus::Init(vg::SceneObject* driverObject, bool vulnerable) {
  HitEntity::Initialization(true);
  InArmoredVehicle = !vulnerable;
  // Seats are pooled, so the death flag and driver references of an earlier occupant must be
  // overwritten here.
  Dead = false;
  driver = driverObject;
  Player* hero = driverObject ? driverObject->getComponent<Player>() : nullptr;
  playerScript = hero;
  IsPlayer = hero != nullptr;
  dummyDriver = nullptr;
  if (hero) {
    Health.Setup(hero->Health.Current, hero->Health.Max);
    Defence = hero->Defence;
    Faction = hero->Faction;
    return;
  }
  auto* figure = driverObject ? driverObject->getComponent<Game::Vehicle::DummyDriver>() : nullptr;
  dummyDriver = figure;
  vg::SceneObject* npc = figure ? figure->DriverNPC.get() : nullptr;
  if (const BaseStatusNPC* person =
          npc ? npc->getComponentInChildren<BaseStatusNPC>(true) : nullptr) {
    // Max fills both values: a figure starts at full health whatever the current health of its
    // NPC.
    Health.Setup(person->Health.Max, person->Health.Max);
    Defence = person->Defence;
    Faction = person->Faction;
  } else if (figure) {
    vg::log::error(figure->object().name() + ": DriverNPC \"" + figure->DriverNPC.name +
                       "\" has no NPC status; the seat keeps its own values",
                   &object());
  }
}

void DriverStatus::OnHit(DamageType damageType, HitEntity* owner, float damage, vg::Vec3 hitPos,
                         vg::Vec3 hitVector, float defenceReduction) {
  Player* hero = playerScript.get();
  // Armour stops everything except Instant damage and hits on a hero who is a transformer.
  if (InArmoredVehicle && damageType != DamageType::Instant &&
      !(IsPlayer && hero && hero->IsTransformer))
    return;
  if (IsPlayer) {
    if (!hero || hero->Dead) return;
    const float before = hero->Health.Current;
    hero->OnHit(damageType, owner, damage, hitPos, hitVector, defenceReduction);
    // The seat mirrors the hero's health so the vehicle hears what the hit cost.
    Health.Setup(hero->Health.Current, hero->Health.Max);
    // Only health really lost is reported: from 80 down to 55 raises 25, a fully absorbed hit
    // raises nothing.
    const float taken = before - hero->Health.Current;
    if (taken > 0.0f) DamageEvent(taken, owner);
    return;
  }
  // Checked before the hit is applied, so Dead still describes the earlier state and a killing
  // blow is reported too.
  if (owner && owner->Faction == Game::Factions::Faction::Player && !Dead)
    if (auto* police = IPoliceAttention::Current()) police->PlayerAttackHuman(*this);
  HitEntity::OnHit(damageType, owner, damage, hitPos, hitVector, defenceReduction);
}

void DriverStatus::OnDie() {
  if (Dead) return;
  HitEntity::OnDie();
  if (IsPlayer) {
    if (auto* interactions = IPlayerInteractions::Current();
        interactions && interactions->IsInVehicle())
      interactions->DieInCar();
    // The hero's seat goes back with his exit.
    return;
  }
  // The figure is told first, while the seat is still in place; afterwards the seat object goes to
  // the pool.
  if (Game::Vehicle::DummyDriver* figure = dummyDriver.get()) figure->DriverDie();
  if (!PoolManager::Exists() || !PoolManager::Instance().ReturnToPool(&object()))
    vg::engine().destroy(&object());
}

}  // namespace Game::Enemy

VG_REGISTER(Game::Enemy::DriverStatus, "Game.Enemy.DriverStatus")
