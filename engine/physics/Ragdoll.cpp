/*
 * Turns a list of bone descriptions into physics components on an existing transform tree.
 * Building runs in passes over the same list: resolve the paths, add a collider and a body to each
 * bone found, then join each body to one further up the tree. The passes share the bone index, so
 * a path that fails to resolve leaves a null in its slot instead of shifting the rest.
 */
#include "engine/physics/Ragdoll.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace vg {

Ragdoll Ragdoll::build(Transform& rigRoot, const std::vector<RagdollBone>& bones, int layer) {
  Ragdoll r;
  std::vector<Transform*> found;
  for (const RagdollBone& bone : bones) {
    Transform* t = bone.path.empty() ? &rigRoot : rigRoot.find(bone.path);
    if (!t) log::error("Ragdoll bone not found: " + bone.path, &rigRoot.object());
    found.push_back(t);
  }
  // Bodies are all made before the joint pass starts, so a bone may be listed ahead of its
  // ancestor.
  for (size_t i = 0; i < bones.size(); ++i) {
    Transform* t = found[i];
    if (!t) {
      r.bodies.push_back(nullptr);
      continue;
    }
    const RagdollBone& bone = bones[i];
    SceneObject& o = t->object();
    // A negative layer leaves the object on the one it has.
    if (layer >= 0) o.setLayer(layer);
    switch (bone.shape) {
      case RagdollBone::Shape::Capsule: {
        auto* c = o.addComponent<CapsuleCollider>();
        c->radius = bone.radius;
        c->height = bone.length;
        c->direction = bone.direction;
        c->center = bone.center;
        break;
      }
      case RagdollBone::Shape::Box: {
        auto* c = o.addComponent<BoxCollider>();
        c->size = bone.size;
        c->center = bone.center;
        break;
      }
      case RagdollBone::Shape::Sphere: {
        auto* c = o.addComponent<SphereCollider>();
        c->radius = bone.radius;
        c->center = bone.center;
        break;
      }
    }
    auto* rb = o.addComponent<Rigidbody>();
    rb->mass = bone.mass;
    rb->angularDrag = 0.5f;
    rb->drag = 0.05f;
    r.bodies.push_back(rb);
  }
  // Joints to the nearest listed ancestor.
  for (size_t i = 0; i < bones.size(); ++i) {
    Transform* t = found[i];
    if (!t || !r.bodies[i]) continue;
    Rigidbody* parent = nullptr;
    // Transforms that are not listed are stepped over: with "hips" and "hips/spine/chest" listed,
    // the chest joins the hips. Null entries in found cannot match, as p is never null here.
    for (Transform* p = t->parent(); p && !parent; p = p->parent())
      for (size_t k = 0; k < bones.size(); ++k)
        if (found[k] == p) parent = r.bodies[k];
    // The topmost listed bone has nothing to hang from and stays free.
    if (!parent) continue;
    auto* j = t->object().addComponent<CharacterJoint>();
    j->axis = bones[i].axis;
    j->lowTwistLimit = bones[i].twistLow;
    j->highTwistLimit = bones[i].twistHigh;
    j->swing1Limit = bones[i].swing;
    j->swing2Limit = bones[i].swing;
    j->setConnectedBody(parent);
  }
  return r;
}

void Ragdoll::setKinematic(bool kinematic) const {
  for (Rigidbody* rb : bodies)
    if (rb) rb->setIsKinematic(kinematic);
}

}  // namespace vg
