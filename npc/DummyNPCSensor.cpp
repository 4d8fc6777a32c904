/*
 * Runs a countdown that each trigger contact refills and update drains; CanMove is true once it is
 * spent.
 */
#include "npc/DummyNPCSensor.h"

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"

void DummyNPCSensor::describe(vg::TypeBuilder<DummyNPCSensor>&) {}
VG_REGISTER(DummyNPCSensor, "DummyNPCSensor")

void DummyNPCSensor::onTriggerStay(vg::Collider&) {
  counter = HoldTime;
}

void DummyNPCSensor::update() {
  if (counter > 0.0f) counter -= vg::Time::deltaTime();
}
