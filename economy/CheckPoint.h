#pragma once
// A trigger with two designer-bound events: one when it is enabled, one when
// the hero (a collider tagged "Player") enters it.
#include "engine/core/Component.h"
#include "engine/core/EventList.h"

class CheckPoint : public vg::Component {
  VG_TYPE(CheckPoint)
 public:
  vg::EventList OnCheckPointEnabled;
  vg::EventList OnCheckPointReached;

  void onEnable() override;
  void onTriggerEnter(vg::Collider& other) override;
};
