#pragma once
// A trigger that raises its event when the hero (a collider tagged "Player") enters it.
#include "engine/core/Component.h"
#include "engine/core/EventList.h"

class CashPickup : public vg::Component {
  VG_TYPE(CashPickup)
 public:
  vg::EventList OnPick;

  void onTriggerEnter(vg::Collider& other) override;
};
