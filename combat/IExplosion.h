#pragma once
// The explosion component of an explosion template, as a car's death sets it
// off (`Explosion` implements it; the car tests stand in their own). A template
// without one makes no blast.
#include <span>

class HitEntity;
namespace vg {
class SceneObject;
}

class IExplosion {
 public:
  virtual ~IExplosion() = default;
  // Explodes now with the template's own damage and range on behalf of
  // initiator (may be null), never touching the ignored objects.
  virtual void Init(HitEntity* initiator, std::span<vg::SceneObject* const> ignored) = 0;
};
