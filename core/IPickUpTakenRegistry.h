#pragma once
// Whether a spawned pick-up went back to its pool because the hero took it.
// The pick-up manager implements it; until one is in the scene nothing counts
// as taken.
namespace vg {
class SceneObject;
}

class IPickUpTakenRegistry {
 public:
  virtual ~IPickUpTakenRegistry() = default;
  virtual bool PickupWasTaked(vg::SceneObject& pickUp) = 0;
};
