#pragma once
// A reach point of a quest task: the hero walking in reports it to the hub and
// the point goes back to its pool.
#include "engine/core/Component.h"

class BaseTask;

class QwestPoint : public vg::Component {
  VG_TYPE(QwestPoint)
 public:
  BaseTask* Task = nullptr;

  void onTriggerEnter(vg::Collider& other) override;
  // The hero's sensor: what the trigger answers to.
  static bool IsHero(vg::Collider& other);
};
