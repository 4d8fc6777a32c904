#pragma once
// The sight trigger of a fighting NPC: people (and the drivers of cars) who
// come into it become targets of its combat brain, and stop being seen when
// they leave.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class BaseControllerNPC;

class NPCSensor : public vg::Component {
  VG_TYPE(NPCSensor)
 public:
  bool DebugLog = false;
  vg::Ref<BaseControllerNPC> SmartNpcController;  // the combat brain this sensor feeds

  void onTriggerEnter(vg::Collider& other) override;
  void onTriggerExit(vg::Collider& other) override;
};
