#pragma once
// Initialises one hero model's parts in the order they depend on each other:
// animation controller, weapon controller, the hero, the ground sensor.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class AnimationController;
class IWeaponController;
class Player;
class SurfaceSensor;

class PlayerInitializer : public vg::Component {
  VG_TYPE(PlayerInitializer)
 public:
  // Each is found on this object (the sensor among its children) when empty.
  vg::Ref<AnimationController> PlayerAm;
  vg::Ref<vg::Component> PlayerWc;  // the weapon controller; none until weapons exist
  vg::Ref<Player> PlayerStatus;
  vg::Ref<SurfaceSensor> WaterSensor;

  void Initialaize();

 private:
  void FindParts();
};
