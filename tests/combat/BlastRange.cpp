/*
 * Registers the test component types with the engine's type registry, each inheriting the
 * description of its game base class, and builds the loose bodies that the explosion tests push
 * around.
 */
#include "tests/combat/BlastRange.h"

#include "engine/core/Reflect.h"
#include "npc/RagdollMark.h"

namespace BlastTests {

void RecordingHuman::describe(vg::TypeBuilder<RecordingHuman>& b) {
  b.inherit<Human>();
}
void CarStatus::describe(vg::TypeBuilder<CarStatus>& b) {
  b.inherit<HitEntity>();
}
void FixtureTank::describe(vg::TypeBuilder<FixtureTank>& b) {
  b.inherit<Game::Vehicle::DrivableVehicle>();
}

vg::Rigidbody* BlastRange::Loose(const char* name, vg::Vec3 at, float mass, bool ragdollPart) {
  vg::SceneObject* o = world.create(name);
  o->transform().setPosition(at);
  Layer(*o, "Ragdoll");
  o->addComponent<vg::SphereCollider>()->setRadius(0.2f);
  auto* body = o->addComponent<vg::Rigidbody>();
  body->setMass(mass);
  // Without gravity a body that nothing pushed keeps a velocity of exactly zero, which the tests
  // compare against.
  body->setUseGravity(false);
  if (ragdollPart) o->addComponent<RagdollMark>();
  return body;
}

}  // namespace BlastTests

VG_REGISTER(BlastTests::RecordingHuman, "BlastTests.RecordingHuman")
VG_REGISTER(BlastTests::CarStatus, "BlastTests.CarStatus")
VG_REGISTER(BlastTests::FixtureTank, "BlastTests.FixtureTank")
