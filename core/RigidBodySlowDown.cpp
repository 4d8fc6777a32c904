/*
 * Each frame a body that outruns the reference body takes over that body's velocity, and one that
 * has strayed too far from its parent is put back, along the same direction, at the distance
 * measured in start().
 */
#include "core/RigidBodySlowDown.h"

#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

void RigidBodySlowDown::describe(vg::TypeBuilder<RigidBodySlowDown>& b) {
  b.field("MaxSpeed", &RigidBodySlowDown::MaxSpeed)
      .field("MainRigidbody", &RigidBodySlowDown::MainRigidbody);
}
VG_REGISTER(RigidBodySlowDown, "RigidBodySlowDown")

void RigidBodySlowDown::start() {
  rigidbody = getComponent<vg::Rigidbody>();
  if (vg::Transform* p = transform().parent()) {
    parrantTransform = &p->object();
    StartDistanceToParant = vg::distance(transform().position(), p->position());
  }
}

void RigidBodySlowDown::update() {
  vg::Rigidbody* own = rigidbody.get();
  vg::Rigidbody* main = MainRigidbody.get();
  if (!own) return;
  if (main && (own->velocity() - main->velocity()).length() > MaxSpeed)
    own->setVelocity(main->velocity());
  vg::SceneObject* parentObject = parrantTransform.get();
  if (!parentObject) return;
  const vg::Vec3 parent = parentObject->transform().position();
  const vg::Vec3 offset = transform().position() - parent;
  distanceToParrant = offset.length();
  // With a starting distance of 2 nothing happens up to 3; at 4 the offset is scaled by 2/4 and
  // the body lands at 2. The zero test keeps the division below defined.
  if (distanceToParrant <= MaxStretch * StartDistanceToParant || distanceToParrant <= 0.0f) return;
  own->sleep();
  own->setPosition(parent + offset / distanceToParrant * StartDistanceToParant);
  own->wakeUp();
}
