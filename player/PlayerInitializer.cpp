/*
 * Readies the parts of one hero model: FindParts() fills the references left empty, then each part
 * that exists is initialised, in an order where a part comes after those it reads from.
 */
#include "player/PlayerInitializer.h"

#include "combat/IWeaponController.h"
#include "engine/core/Reflect.h"
#include "player/AnimationController.h"
#include "player/Player.h"
#include "player/SurfaceSensor.h"

void PlayerInitializer::describe(vg::TypeBuilder<PlayerInitializer>& b) {
  b.field("PlayerAm", &PlayerInitializer::PlayerAm)
      .field("PlayerWc", &PlayerInitializer::PlayerWc)
      .field("PlayerStatus", &PlayerInitializer::PlayerStatus)
      .field("WaterSensor", &PlayerInitializer::WaterSensor);
  b.method("Initialaize", &PlayerInitializer::Initialaize);
}
VG_REGISTER(PlayerInitializer, "PlayerInitializer")

void PlayerInitializer::FindParts() {
  vg::SceneObject& self = object();
  // A reference already set is kept; a part that is not found stays empty and is skipped by
  // Initialaize().
  if (!PlayerAm) PlayerAm = self.getComponent<AnimationController>();
  if (!PlayerWc)
    if (auto* wc = self.getComponent<IWeaponController>())
      PlayerWc = dynamic_cast<vg::Component*>(wc);
  if (!PlayerStatus) PlayerStatus = self.getComponent<Player>();
  if (!WaterSensor) WaterSensor = self.getComponentInChildren<SurfaceSensor>(true);
}

void PlayerInitializer::Initialaize() {
  FindParts();
  // The hero's initialisation reads the animation controller and the weapons,
  // and the sensor reports to the initialised hero.
  if (auto* am = PlayerAm.get()) am->Initialization();
  // PlayerWc is stored as a plain component, so the interface has to be recovered by a cast.
  if (auto* wc = dynamic_cast<IWeaponController*>(PlayerWc.get())) wc->Initialization();
  if (auto* player = PlayerStatus.get()) player->Initialization(true);
  if (auto* sensor = WaterSensor.get()) sensor->Init();
}
