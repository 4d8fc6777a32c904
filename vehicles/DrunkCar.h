#pragma once
// A scripted car on a path that stops when the hero's car touches it.
#include "engine/core/Component.h"
#include "engine/core/EventList.h"

namespace Game::Vehicle {

class DrunkCar : public vg::Component {
  VG_TYPE(DrunkCar)
 public:
  vg::EventList OnCarStop;

  void onTriggerEnter(vg::Collider& other) override;

  bool Stopped() const { return stopped; }

 private:
  bool stopped = false;
};

}  // namespace Game::Vehicle
