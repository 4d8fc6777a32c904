#pragma once
// The twelve game events quests and achievements hear, in this order. Every
// operation does nothing by default: a listener answers the ones it needs.
#include <string_view>

#include "engine/math/Vec3.h"
#include "npc/Faction.h"
#include "player/IPlayerDeadEvents.h"
#include "quests/QwestPickupType.h"

class BaseTask;
class GameItem;
class HitEntity;
namespace Game::Vehicle {
class DrivableVehicle;
}

class IEvent {
 public:
  using Vehicle = Game::Vehicle::DrivableVehicle;
  virtual ~IEvent() = default;

  virtual void PlayerDeadEvent(DethType) {}
  // killer is the victim's last hitter, null when none.
  virtual void NpcKilledEvent(vg::Vec3, Game::Factions::Faction, HitEntity*, HitEntity*) {}
  virtual void PickedQwestItemEvent(vg::Vec3, QwestPickupType, BaseTask*) {}
  virtual void PointReachedEvent(vg::Vec3, BaseTask*) {}
  virtual void PointReachedByVehicleEvent(vg::Vec3, BaseTask*, Vehicle*) {}
  virtual void GetIntoVehicleEvent(Vehicle*) {}
  virtual void GetOutVehicleEvent(Vehicle*) {}
  virtual void PickUpCollectionEvent(std::string_view) {}
  virtual void GetLevelEvent(int) {}
  virtual void GetShopEvent() {}
  virtual void VehicleDrawingEvent(Vehicle*) {}
  virtual void BuyItemEvent(GameItem*) {}
};
