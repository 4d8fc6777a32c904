/*
 * Copies a pose from one transform tree to another and hands a car's wheels to an AI driver,
 * keeping no state between calls.
 */
#include "vehicles/Utils.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/WheelCollider.h"
#include "vehicles/DrivableCar.h"
#include "vehicles/SteeringWheels.h"

namespace Game::GlobalComponent {

void Utils::CopyTransforms(const vg::Transform& ethalon, vg::Transform& subject) {
  subject.setLocalPosition(ethalon.localPosition());
  subject.setLocalRotation(ethalon.localRotation());
  subject.setLocalScale(ethalon.localScale());
  for (int i = 0; i < ethalon.childCount(); ++i) {
    const vg::Transform* from = ethalon.child(i);
    vg::Transform* to = nullptr;
    // With children {a, b} against {b, a}, index 0 differs in name, so a is looked up by name
    // instead.
    if (i < subject.childCount() && subject.child(i)->object().name() == from->object().name())
      to = subject.child(i);
    else
      to = subject.find(from->object().name());
    // A child without a partner is skipped together with everything below it.
    if (to) CopyTransforms(*from, *to);
  }
}

void Utils::TakeTheWheel(Game::Vehicle::DrivableVehicle& car, std::vector<vg::WheelCollider*>& wheels,
                         std::vector<vg::WheelCollider*>& steering) {
  wheels.clear();
  steering.clear();
  car.ChangeSubstrate(false);
  // The car's own wheel list wins; an empty list or another kind of vehicle falls back to the
  // colliders found under the object.
  if (auto* c = dynamic_cast<Game::Vehicle::DrivableCar*>(&car); c && !c->WheelColliders().empty())
    wheels.assign(c->WheelColliders().begin(), c->WheelColliders().end());
  else
    for (vg::WheelCollider* w : car.object().getComponentsInChildren<vg::WheelCollider>(true)) wheels.push_back(w);
  if (auto* s = car.getComponent<Game::Vehicle::SteeringWheels>())
    for (auto& w : s->Wheels)
      if (w) steering.push_back(w.get());
  car.ConstraintsSetup(true);
}

}  // namespace Game::GlobalComponent
