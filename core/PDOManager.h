#pragma once
// Runs the speed cap of every kind of street prop once per physics step.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class PdoConfiguration;

class PDOManager : public vg::Component {
  VG_TYPE(PDOManager)
 public:
  std::vector<vg::Ref<PdoConfiguration>> m_PdoConfigs;
  int m_Lenght = 0;

  void awake() override;
  void fixedUpdate() override;
};
