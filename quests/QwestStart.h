#pragma once
// The glowing start point of an available quest: the hero walking in starts
// it. A point placed under the hero waits until he has left it.
#include "engine/core/Component.h"

class Qwest;

class QwestStart : public vg::Component {
  VG_TYPE(QwestStart)
 public:
  Qwest* qwest = nullptr;  // the quest to start, set by the hub
  // Metres beyond the point's scale the hero must be away before it arms again.
  float ClearDistance = 4.0f;

  void fixedUpdate() override;
  void onTriggerEnter(vg::Collider& other) override;

  // Placed by the hub: waits for the hero to leave when he stands on it.
  void Place(Qwest& q);
  bool WaitsForExit() const { return waitForExit; }

 private:
  bool HeroAway() const;
  bool waitForExit = false;
};
