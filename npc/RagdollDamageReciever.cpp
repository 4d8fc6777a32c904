/*
 * Passes damage on one bone to the status of the whole ragdoll. Init ties the bone to its status
 * and must come first, since hits and collisions are ignored without one. Weapon hits arrive in
 * OnHit, which scales them and then pushes the bodies. Collisions are filtered by what was touched
 * and how hard, then reported to the status directly.
 */
#include "npc/RagdollDamageReciever.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Layers.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "npc/RagdollStatus.h"
#include "npc/RagdollWakeUper.h"

void RagdollDamageReciever::describe(vg::TypeBuilder<RagdollDamageReciever>& b) {
  b.inherit<HitEntity>();
  b.field("RdStatus", &RagdollDamageReciever::RdStatus)
      .field("DamageMultiplier", &RagdollDamageReciever::DamageMultiplier)
      .field("rootParent", &RagdollDamageReciever::rootParent)
      .field("RecieverSensor", &RagdollDamageReciever::RecieverSensor)
      .field("rigidBody", &RagdollDamageReciever::rigidBody);
}
VG_REGISTER(RagdollDamageReciever, "RagdollDamageReciever")

void RagdollDamageReciever::LookUpLayers() {
  // The layer numbers are shared by all bones, and the terrain one doubles as the mark that the
  // lookup was done.
  if (terrainLayer != -1) return;
  terrainLayer = vg::layers::nameToLayer("Terrain");
  complexStaticLayer = vg::layers::nameToLayer("ComplexStaticObject");
  simpleStaticLayer = vg::layers::nameToLayer("SimpleStaticObject");
  waterLayer = vg::layers::nameToLayer("Water");
}

void RagdollDamageReciever::Init(RagdollStatus& status, Game::Factions::Faction faction,
                                 vg::Vec3 shootOffset, vg::SceneObject* root, float multiplier) {
  LookUpLayers();
  RdStatus = &status;
  Faction = faction;
  SetNPCShootVectorOffset(shootOffset);
  rootParent = root;
  DamageMultiplier = multiplier;
  rigidBody = getComponent<vg::Rigidbody>();
  Dead = false;
}

float RagdollDamageReciever::Magnitude() const {
  const vg::Rigidbody* body = rigidBody.get();
  return body ? body->velocity().length() : 0.0f;
}

void RagdollDamageReciever::OnHit(DamageType damageType, HitEntity* owner, float damage,
                                  vg::Vec3 hitPos, vg::Vec3 hitVector, float defenceReduction) {
  RagdollStatus* status = RdStatus.get();
  if (!status) return;
  // Only the damage is scaled by the bone; the push below uses the raw number. A hit of 10 on the
  // head costs 50 but pushes by 10 / 20 = 0.5, and a hit of 40 is capped at 15, giving 0.75.
  status->OnHit(damageType, owner, damage * DamageMultiplier, hitPos, hitVector, defenceReduction);
  const vg::Vec3 push =
      hitVector.sqrLength() > 0.0f
          ? hitVector.normalized() * (std::min(damage, MaxPushDamage) / AppliedForceReducer)
          : vg::Vec3::zero();
  // A zero hit vector has no direction, so the push is then zero too.
  status->ApplyForce(rigidBody.get(), push);
  SpecifficEffect(hitPos);
}

void RagdollDamageReciever::onCollisionEnter(const vg::Collision& collision) {
  RagdollStatus* status = RdStatus.get();
  if (!status || collision.contacts.empty()) return;
  // Bones knocking into each other are not hits.
  const vg::SceneObject* root = rootParent.get();
  const vg::Transform* other = collision.transform();
  if (collision.rigidbody && collision.rigidbody == rigidBody.get()) return;
  if (root && other && other->isChildOf(root->transform())) return;
  const int layer = collision.layer();
  const bool ground = layer == terrainLayer || layer == complexStaticLayer ||
                      layer == simpleStaticLayer || layer == waterLayer;
  // Ground hurts only in the Ragdolled state; a body blending back to animation touches it as it
  // gets up. With no wake-up component the contact still counts.
  if (ground) {
    const RagdollWakeUper* wakeUper = status->wakeUper.get();
    if (wakeUper && wakeUper->CurrentState != RagdollState::Ragdolled) return;
  }
  const vg::ContactPoint& contact = collision.contacts.front();
  // The size of the impact is the damage, whichever way the normal points.
  const float impact = std::fabs(vg::dot(collision.relativeVelocity, contact.normal));
  // An approach at 8 along a unit normal is 8 damage, while one at 5 is dropped. Sliding along a
  // surface adds nothing, because only the part along the normal counts.
  if (impact < MinImpact) return;
  if (status->IsPlayer() && layer == HeroIgnoredLayer) return;
  const vg::Vec3 n =
      contact.normal.sqrLength() > 0.0f ? contact.normal.normalized() : vg::Vec3::zero();
  // Goes past this class's own OnHit, so neither the bone multiplier nor the push applies: a head
  // landing at 8 costs 8. The null owner means nobody is credited.
  status->OnHit(DamageType::Collision, nullptr, impact, contact.point, n, 0.0f);
}
