#pragma once
// The beam of a laser gun, on the gun's object: each shot draws a jagged line
// from the muzzle to what it hit (100 m when it hit nothing), which empties
// after LifeTime. The line comes from the pool and goes back when disabled.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TemplateRef.h"

namespace vg {
class LineRenderer;
}
class RangedWeapon;
class Weapon;

class LaserTracer : public vg::Component {
  VG_TYPE(LaserTracer)
 public:
  static constexpr float MissLength = 100.0f;  // metres of a beam that hit nothing
  static constexpr int MaxPoints = 512;        // a beam is never drawn finer than this

  vg::TemplateRef LaserPrefab;  // a line renderer template
  float SegmentLength = 1.0f;   // metres between jags; <= 0 is taken as 1
  float LaserScatter = 0.05f;   // metres a jag strays sideways
  float LifeTime = 0.1f;        // seconds a beam stays

  vg::Ref<RangedWeapon> currentRangedWeapon;
  vg::Ref<vg::LineRenderer> currentLaser;
  float lastLaserTime = 0.0f;

  void awake() override;
  void onDisable() override;
  void update() override;
  virtual void ShootLaser();

 protected:
  // Draws one beam from a muzzle into line (taken from the pool when empty).
  void DrawBeam(vg::Ref<vg::LineRenderer>& line, const vg::Transform& from);
  void Release(vg::Ref<vg::LineRenderer>& line);

 private:
  bool warned_ = false;
};
