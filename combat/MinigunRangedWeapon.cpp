/*
 * The spin in currentRotateSpeed links the state query to the physics step. A query made below the
 * threshold raises it and answers Idle, so PrepareAttack, which asks through the same virtual
 * call, spends no round while cranking. The fixed step turns the barrel by that spin and bleeds it
 * off when lastAttackTime grows old.
 */
#include "combat/MinigunRangedWeapon.h"

#include <algorithm>

#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void MinigunRangedWeapon::describe(vg::TypeBuilder<MinigunRangedWeapon>& b) {
  b.inherit<RangedWeapon>();
  b.field("RotatedObject", &MinigunRangedWeapon::RotatedObject)
      .field("RotationAxisY", &MinigunRangedWeapon::RotationAxisY)
      .field("RotateToShooting", &MinigunRangedWeapon::RotateToShooting)
      .field("CrankingCounter", &MinigunRangedWeapon::CrankingCounter);
}
VG_REGISTER(MinigunRangedWeapon, "MinigunRangedWeapon")

RangedAttackState MinigunRangedWeapon::GetRangedAttackState() {
  LastGetStateTime = vg::Time::time();
  // With the defaults of 10 and 1 a second, a resting barrel needs just over ten seconds of
  // queries; exactly 10 still cranks.
  if (currentRotateSpeed <= RotateToShooting) {
    // Still cranking: the barrel must spin up before the first round leaves.
    currentRotateSpeed += vg::Time::deltaTime() * CrankingCounter;
    // Refreshing this holds off the spin-down in fixedUpdate while the barrel is cranking.
    lastAttackTime = vg::Time::time();
    return RangedAttackState::Idle;
  }
  return RangedWeapon::GetRangedAttackState();
}

void MinigunRangedWeapon::fixedUpdate() {
  if (currentRotateSpeed <= 0.0f) return;
  if (vg::SceneObject* barrel = RotatedObject.get()) {
    vg::Transform& t = barrel->transform();
    if (RotationAxisY)
      t.rotateAround(t.position(), RotationAxisY->transform().up(), currentRotateSpeed);
    else
      t.rotate(vg::Vec3::right(), currentRotateSpeed, vg::Space::Self);
  }
  if (vg::Time::time() - lastAttackTime > AttackDelay + 1.0f)
    currentRotateSpeed =
        std::max(0.0f, currentRotateSpeed - vg::Time::deltaTime() * CrankingCounter);
}

void MinigunRangedWeapon::DeInit() {
  RangedWeapon::DeInit();
  currentRotateSpeed = 0.0f;
}
