#include "player/CharacterSensor.h"

#include "engine/core/Reflect.h"
#include "engine/physics/Collider.h"
#include "player/IDrivableVehicle.h"
#include "player/IFlyingState.h"
#include "player/IMetroOffer.h"
#include "player/IMetroStation.h"
#include "player/INearestVehicles.h"
#include "player/ITalkingObject.h"

void CharacterSensor::describe(vg::TypeBuilder<CharacterSensor>& b) {}
VG_REGISTER(CharacterSensor, "CharacterSensor")

void CharacterSensor::onTriggerEnter(vg::Collider& other) {
  auto* talker = other.object().getComponentInParent<ITalkingObject>();
  if (talker && talker->IsGreetingAvaible()) talker->SayGreeting();
}

void CharacterSensor::onTriggerStay(vg::Collider& other) {
  // The parent searches are the dear part of a stay: only made for someone who listens.
  if (auto* nearest = INearestVehicles::Current()) {
    if (auto* vehicle = other.object().getComponentInParent<IDrivableVehicle>()) {
      // On the way to a chosen car the others only have to be walked around.
      if (nearest->IsWalkingToVehicle())
        nearest->AddObstacle(*vehicle);
      else
        nearest->NewNearestVehicle(*vehicle);
    }
  }
  if (auto* offer = IMetroOffer::Current()) {
    if (auto* station = other.object().getComponentInParent<IMetroStation>()) {
      auto* flight = object().getComponentInParent<IFlyingState>();
      if (flight && flight->IsFlying()) return;
      offer->OfferMetro(*station);
    }
  }
}
