/*
 * Changes the look of a car's model part: paints its renderers, switches its tail lights and
 * restores its pose when it is given back. DeInit asks the pool for the template the part came
 * from and copies the animator's rig from it or, failing that, each child below the root.
 */
#include "vehicles/CarSpecific.h"

#include "core/PoolManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "vehicles/DrivableVehicle.h"
#include "vehicles/Utils.h"

namespace Game::Vehicle {

void CarSpecific::describe(vg::TypeBuilder<CarSpecific>& b) {
  b.inherit<VehicleSpecific>();
  b.field("CarAnimator", &CarSpecific::CarAnimator)
      .field("GetOutAnimationTime", &CarSpecific::GetOutAnimationTime)
      .field("PitchOffset", &CarSpecific::PitchOffset)
      .field("Taillights", &CarSpecific::Taillights)
      .field("GearShiftSound", &CarSpecific::GearShiftSound)
      .field("EngineSounds", &CarSpecific::EngineSounds)
      .field("BrakeSound", &CarSpecific::BrakeSound)
      .field("m_Renderers", &CarSpecific::m_Renderers);
}
VG_REGISTER(CarSpecific, "CarSpecific")

void CarSpecific::PaintFor(DrivableVehicle& vehicle) {
  if (m_Renderers.empty()) return;
  vehicle.ChangeColor(m_Renderers);
}

void CarSpecific::SetTaillights(bool on) {
  // Stored apart from the lights themselves, so TaillightsOn reports the last request even if a
  // light's object is gone.
  taillightsOn_ = on;
  for (auto& light : Taillights)
    if (vg::SceneObject* o = light.get()) o->setActive(on);
}

void CarSpecific::DeInit() {
  // Comes before the pool check, so the lights go out even when there is no pool or template.
  SetTaillights(false);
  if (!PoolManager::Exists()) return;
  if (vg::SceneObject* prefab = PoolManager::Instance().PrefabOf(&object())) {
    // Both the part and its template need an animator for this path; otherwise the copy by
    // children below is used.
    if (CarAnimator) {
      if (auto* templatePart = prefab->getComponent<CarSpecific>())
        if (templatePart->CarAnimator) {
          Game::GlobalComponent::Utils::CopyTransforms(templatePart->CarAnimator->transform(),
                                                       CarAnimator->transform());
          return;
        }
    }
    // No animator: the whole part goes back to the template's pose below its root.
    for (int i = 0; i < prefab->transform().childCount() && i < transform().childCount(); ++i)
      Game::GlobalComponent::Utils::CopyTransforms(*prefab->transform().child(i), *transform().child(i));
  }
}

}  // namespace Game::Vehicle
