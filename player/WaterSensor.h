#pragma once
// Tells whether its body is in water from the trigger volumes on the "Water"
// layer it is inside; a volume's object height is the water surface.
#include "engine/core/Component.h"
#include "player/SurfaceStatePack.h"

namespace vg {
class Collider;
}

class WaterSensor : public vg::Component {
  VG_TYPE(WaterSensor)
 public:
  static constexpr float defaultSurfaceHeight = -1000.0f;

  bool DebugLog = false;
  vg::Ref<vg::Collider> sensorCollider;  // the own collider when empty

  void awake() override;
  void start() override;
  void onEnable() override;
  void fixedUpdate() override;
  void onTriggerEnter(vg::Collider& other) override;
  void onTriggerExit(vg::Collider& other) override;

  virtual void Init();
  // No water volumes, default height, all flags false.
  virtual void Reset();
  virtual void CheckSurface();

  bool InWater() const { return currSurfaceStatePack.InWater; }
  bool AboveWater() const { return currSurfaceStatePack.AboveWater; }
  float CurrWaterSurfaceHeight() const { return waterHeight; }
  int WaterTriggersCount() const { return waterTriggersCount; }

  // The "Water" layer, looked up once.
  static int WaterLayer() { return waterLayer; }

 protected:
  bool Diagnostics() const;

  float waterHeight = defaultSurfaceHeight;
  SurfaceStatePack currSurfaceStatePack;
  int waterTriggersCount = 0;
  vg::Ref<vg::Collider> lastEnteredTrigger;
  bool gameIsStarted = false;

  inline static int waterLayer = -1;
};
