/*
 * Adds a second beam to the base tracer's one. Each override runs the base step first and then
 * treats secondLaser in the same way.
 */
#include "combat/FireEyesTracer.h"

#include "combat/FireEyes.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/LineRenderer.h"

void FireEyesTracer::describe(vg::TypeBuilder<FireEyesTracer>& b) { b.inherit<LaserTracer>(); }
VG_REGISTER(FireEyesTracer, "FireEyesTracer")

void FireEyesTracer::ShootLaser() {
  LaserTracer::ShootLaser();
  // Only the eyes have a second muzzle; any other gun draws the one beam.
  auto* eyes = dynamic_cast<FireEyes*>(currentRangedWeapon.get());
  vg::SceneObject* second = eyes ? eyes->SecondMuzzle.get() : nullptr;
  if (second) DrawBeam(secondLaser, second->transform());
}

void FireEyesTracer::update() {
  LaserTracer::update();
  // Timed by the same lastLaserTime and LifeTime as the tracer itself. Zero points hide the line
  // but keep the renderer for the next shot.
  if (secondLaser && secondLaser->positionCount() > 0 && vg::Time::time() - lastLaserTime > LifeTime)
    secondLaser->setPositionCount(0);
}

void FireEyesTracer::onDisable() {
  LaserTracer::onDisable();
  Release(secondLaser);
}
