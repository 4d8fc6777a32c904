/*
 * Polls the hero's vehicle state in update and switches the models only when it changes. The state
 * is found by a scene search and cached with a reference to its owning component, which guards the
 * raw interface pointer.
 */
#include "core/HideMe.h"

#include "core/IPlayerVehicleState.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"

void HideMe::describe(vg::TypeBuilder<HideMe>& b) { b.field("Models", &HideMe::Models); }
VG_REGISTER(HideMe, "HideMe")

IPlayerVehicleState* HideMe::FindState() {
  if (stateOwner_) return state_;
  // Searching every scene is costly: look again at most once a second.
  if (vg::Time::unscaledTime() < nextLookup_) return nullptr;
  nextLookup_ = vg::Time::unscaledTime() + 1.0f;
  state_ = vg::engine().findObjectOfType<IPlayerVehicleState>();
  stateOwner_ = dynamic_cast<vg::Component*>(state_);
  return stateOwner_ ? state_ : nullptr;
}

void HideMe::update() {
  auto* state = FindState();
  bool inVehicle = state && state->IsPlayerInVehicle();
  // A missing state counts as on foot, so models hidden before the owner vanished are shown again.
  if (inVehicle == isHiden) return;
  for (auto& m : Models)
    if (m) m->setActive(!inVehicle);
  isHiden = inVehicle;
}
