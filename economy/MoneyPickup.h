#pragma once
// Money: a random sum between the manager's bounds, with the VIP bonus.
#include "economy/PickUp.h"
#include "engine/core/EventList.h"

class MoneyPickup : public PickUp {
  VG_TYPE(MoneyPickup)
 public:
  vg::EventList OnPick;  // after the money is paid

  void TakePickUp() override;
  PickupType Type() const override { return PickupType::Money; }
};
