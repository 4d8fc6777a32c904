/*
 * Forwards a trigger entry to the OnPick listeners, filtered by tag; it neither pays money nor
 * removes the object itself.
 */
#include "economy/CashPickup.h"

#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

void CashPickup::describe(vg::TypeBuilder<CashPickup>& b) {
  b.field("OnPick", &CashPickup::OnPick);
}
VG_REGISTER(CashPickup, "CashPickup")

void CashPickup::onTriggerEnter(vg::Collider& other) {
  if (other.object().compareTag("Player")) OnPick.invoke();
}
