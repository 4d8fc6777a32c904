/*
 * Turns two engine callbacks into events: enabling raises one unconditionally, entry raises the
 * other only for the tag. No state is kept, so entering again raises the event again.
 */
#include "economy/CheckPoint.h"

#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

void CheckPoint::describe(vg::TypeBuilder<CheckPoint>& b) {
  b.field("OnCheckPointEnabled", &CheckPoint::OnCheckPointEnabled)
      .field("OnCheckPointReached", &CheckPoint::OnCheckPointReached);
}
VG_REGISTER(CheckPoint, "CheckPoint")

void CheckPoint::onEnable() {
  OnCheckPointEnabled.invoke();
}

void CheckPoint::onTriggerEnter(vg::Collider& other) {
  if (other.object().compareTag("Player")) OnCheckPointReached.invoke();
}
