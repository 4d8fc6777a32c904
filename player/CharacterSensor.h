#pragma once
// The hero's proximity trigger: greets talking NPCs, offers nearby vehicles
// and metro stations.
#include "engine/core/Component.h"

class CharacterSensor : public vg::Component {
  VG_TYPE(CharacterSensor)
 public:
  void onTriggerEnter(vg::Collider& other) override;
  void onTriggerStay(vg::Collider& other) override;
};
