/*
 * Turns a still, perhaps animated prop into a physical one on a hard enough hit, and undoes that
 * when its object is switched off. awake records the pose to come back to; a collision or an
 * outside caller goes through ReplaceOnDynamic, which adds the body, and onDisable removes it.
 * While enabled, the prop is listed with its PdoConfiguration.
 */
#include "core/PseudoDynamicObject.h"

#include "core/PdoConfiguration.h"
#include "engine/anim/Animation.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

void PseudoDynamicObject::describe(vg::TypeBuilder<PseudoDynamicObject>& b) {
  b.field("m_Config", &PseudoDynamicObject::m_Config);
}
VG_REGISTER(PseudoDynamicObject, "PseudoDynamicObject")

void PseudoDynamicObject::awake() {
  initialPosition = transform().position();
  initialRotation = transform().rotation();
  m_Animation = getComponent<vg::Animation>();
}

void PseudoDynamicObject::onEnable() {
  if (vg::Animation* a = m_Animation.get()) a->setEnabled(true);
  if (PdoConfiguration* c = m_Config.get()) c->Add(this);
}

// Leaves the configuration's list before the early return, so both kinds of disabling undo the Add
// made in onEnable.
void PseudoDynamicObject::onDisable() {
  if (PdoConfiguration* c = m_Config.get()) c->Remove(this);
  // Only a stash (object switched off) restores the prop; disabling the component alone does not.
  if (object().activeInHierarchy() || !ownRigidbody) return;
  vg::engine().destroyImmediate(ownRigidbody.get());
  ownRigidbody.reset();
  alreadyDynamic = false;
  transform().setPosition(initialPosition);
  transform().setRotation(initialRotation);
  if (vg::Animation* a = m_Animation.get()) a->setEnabled(true);
}

void PseudoDynamicObject::onCollisionEnter(const vg::Collision& collision) {
  if (alreadyDynamic || !collision.rigidbody || !m_Config) return;
  // An impulse exactly equal to StayImpulse already counts as a hit.
  if (collision.impulse.length() < m_Config->StayImpulse) return;
  StopAnimation();
  // The hitter goes on as if it met nothing.
  collision.rigidbody->setVelocity(collision.relativeVelocity);
  ReplaceOnDynamic(vg::Vec3::zero(), vg::Vec3::zero());
}

void PseudoDynamicObject::ReplaceOnDynamic(const vg::Vec3& force, const vg::Vec3& direction) {
  StopAnimation();
  if (!alreadyDynamic) {
    vg::Rigidbody* body = object().addComponent<vg::Rigidbody>();
    // Without a body the flag stays false, so a later call tries again.
    if (!body) return;
    body->setMass(static_cast<float>(m_Config ? m_Config->BodyMass : 1));
    ownRigidbody = body;
    // Set together with ownRigidbody and cleared with it in onDisable; later calls skip this block
    // and only push.
    alreadyDynamic = true;
    if (m_Config && m_Config->IsDebug)
      vg::log::info("PseudoDynamicObject: " + object().name() + " turned physical", &object());
  }
  ownRigidbody->addForce(force, vg::ForceMode::Impulse);
  ownRigidbody->addTorque(direction, vg::ForceMode::Impulse);
}

void PseudoDynamicObject::StopAnimation() {
  if (vg::Animation* a = m_Animation.get()) {
    a->stop();
    a->setEnabled(false);
  }
}
