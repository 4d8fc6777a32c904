#pragma once
// The autopilot of a car that is a robot in disguise: once it has caught up
// with a hero standing still, the robot rises out of the car instead of a
// crew stepping out, and the car goes back to its pool.
#include "engine/core/Object.h"
#include "vehicles/Autopilot.h"

namespace Game::Traffic {

class TransformerAutopilot : public Autopilot {
  VG_TYPE(TransformerAutopilot)
 public:
  void DropPassangers() override;
  void DropedCopKillEvent() override;
  void ChangeDropedCopKillEvent() override;

  vg::SceneObject* Robot() const { return transformer.get(); }

 private:
  vg::Ref<vg::SceneObject> transformer;
  uint64_t robotDeathListener = 0;
};

}  // namespace Game::Traffic
