#pragma once
// The explosion component of the hero's landing-explosion template. The
// explosions code implements it; a template without one makes no explosion.
namespace vg {
class SceneObject;
}
class HitEntity;

class ILandingExplosion {
 public:
  virtual ~ILandingExplosion() = default;
  // Explodes now on behalf of owner, never hurting the excluded object.
  virtual void Init(HitEntity& owner, vg::SceneObject& excluded) = 0;
};
