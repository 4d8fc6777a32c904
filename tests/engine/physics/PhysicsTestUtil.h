/*
 * Builds ready-placed test objects inside a world the caller owns: a box with no body to act as
 * ground, and boxes or balls that carry a Rigidbody. Nothing is stepped here, so a test can still
 * change settings before its first fixed step.
 */
#pragma once
// Small world builders shared by the physics tests.
#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/testing/TestWorld.h"

namespace physics_test {

inline vg::BoxCollider* ground(vg::TestWorld& w, vg::Vec3 size = {100, 1, 100}, vg::Vec3 top = {0, 0, 0}) {
  auto* box = w.add<vg::BoxCollider>("Ground");
  box->size = size;
  // The transform holds the box's centre, so it goes half the height below top: size.y 1 and top.y
  // 0 give a centre at y -0.5.
  box->transform().setPosition(top - vg::Vec3{0, size.y * 0.5f, 0});
  return box;
}

inline vg::Rigidbody* dynamicBox(vg::TestWorld& w, const char* name, vg::Vec3 pos, vg::Vec3 size = {1, 1, 1},
                                 float mass = 1.0f) {
  auto* o = w.create(name);
  o->transform().setPosition(pos);
  o->addComponent<vg::BoxCollider>()->size = size;
  auto* rb = o->addComponent<vg::Rigidbody>();
  rb->mass = mass;
  return rb;
}

inline vg::Rigidbody* ball(vg::TestWorld& w, const char* name, vg::Vec3 pos, float radius = 0.5f) {
  auto* o = w.create(name);
  o->transform().setPosition(pos);
  o->addComponent<vg::SphereCollider>()->radius = radius;
  return o->addComponent<vg::Rigidbody>();
}

}  // namespace physics_test
