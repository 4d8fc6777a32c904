#pragma once
// The explosion component of an explosion template, as the things that set one
// off see it (car deaths). The explosions code implements it; a template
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
