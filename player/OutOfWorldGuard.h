#pragma once
// Brings a hero who fell out of the world back to the street: once his body
// (or, knocked down, his ragdoll) sinks below KillHeight, he is put on the
// nearest of the city's named street points, or, without those, on the
// ground at the nearest place inside the sector grid. One line is logged per
// rescue; positions outside the grid are never asked of the sector manager.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vec3.h"

namespace vg {
class SceneObject;
}

class OutOfWorldGuard : public vg::Component {
  VG_TYPE(OutOfWorldGuard)
 public:
  // Metres; below the harbour's sea floor (-14) nothing stands.
  float KillHeight = -20.0f;
  // The parent of the city's named points (hospital, stations, quest starts).
  std::string StreetPoints = "City/Points";
  float PlaceHeight = 0.3f;  // above the chosen point
  // Grid fallback: the ground is looked for this far above the grid's plane.
  float GroundProbeHeight = 200.0f;
  // The guarded body; the current hero when empty.
  vg::Ref<vg::SceneObject> Target;

  void fixedUpdate() override;

  // Where a body that fell out at `from` goes back; false when nowhere is known.
  bool FindRescuePoint(vg::Vec3 from, vg::Vec3& to) const;
  // The rescues so far.
  int Rescues() const { return rescues_; }

 private:
  vg::SceneObject* Guarded() const;
  void Rescue(vg::SceneObject& body, vg::SceneObject* ragdoll, vg::Vec3 from);

  int rescues_ = 0;
  bool warnedNowhere_ = false;
};
