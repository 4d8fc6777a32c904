#pragma once
// A point a quest task wants driven to: the hero arriving at the wheel reports
// it with his vehicle. It stays in place; its task removes it.
#include "engine/core/Component.h"

class BaseTask;

class QwestVehiclePoint : public vg::Component {
  VG_TYPE(QwestVehiclePoint)
 public:
  BaseTask* Task = nullptr;

  void onTriggerEnter(vg::Collider& other) override;
  // The sphere trigger's radius.
  void SetRadius(float triggerRadius);
};
