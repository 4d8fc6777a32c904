#pragma once
// A traffic light: switches groups of objects on and off by colour on the
// shared game clock. A colour's group holds its lamps and, for red and
// yellow, invisible boxes on "TrafficPseudoObstacles" across the lanes it
// closes; traffic drivers stop at them. Phases run forward one cycle and
// backward the next, so the first and last colours join across the boundary.
#include <vector>

#include "core/IStashable.h"
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Object.h"

namespace Game::Traffic {

class TrafficLight : public vg::Component, public IStashable {
  VG_TYPE(TrafficLight)
 public:
  enum class TrafficLightColor : int32_t { None = -1, Red = 0, Yellow = 1, Green = 2 };

  struct LightObjects {
    VG_TYPE(LightObjects)
   public:
    TrafficLightColor TrafficLight = TrafficLightColor::Red;
    float ActiveTime = 0.0f;  // seconds this colour shows in a full cycle
    std::vector<vg::Ref<vg::SceneObject>> Objects;
  };

  static constexpr const char* TrafficObstaclesLayerName = "TrafficPseudoObstacles";
  static inline bool IsDebug = false;

  bool RedFirst = false;
  std::vector<LightObjects> LightAndObjects;  // entry i holds colour value i

  void awake() override;
  void onEnable() override;
  void fixedUpdate() override;

  bool IsStreetProp() const override { return false; }

  void ActivateLight(TrafficLightColor color);
  void SetLightObjectsStatus(TrafficLightColor color, bool activate);
  void SetLightObjectsStatus(TrafficLightColor color, bool activate, float& activeTime);
  TrafficLightColor CalculateCurrentColor(float phaseTime, bool evenCycle, float& signalLength,
                                          bool& redPhase) const;
  void NextSignal();
  int CalculateNextLightIndex() const;

  TrafficLightColor CurrentColor() const { return currentTrafficLight; }
  float CycleTime() const { return cycleTime; }
  // Game time at which the current colour changes.
  float NextChangeTime() const { return lastSignalChangeTime + currentSignalLength; }
  bool IsFaulty() const { return faulty; }

 private:
  void WakeUp();
  void Enable();
  bool EntryExists(int index) const {
    return index >= 0 && index < static_cast<int>(LightAndObjects.size());
  }

  float lastSignalChangeTime = 0.0f;
  TrafficLightColor currentTrafficLight = TrafficLightColor::Red;
  float currentSignalLength = 0.0f;
  bool redPhase = true;
  float cycleTime = 0.0f;
  bool awoken = false;
  bool faulty = false;  // entries out of colour order or no time: shows its first colour
};

}  // namespace Game::Traffic

VG_ENUM(Game::Traffic::TrafficLight::TrafficLightColor,
        {"None", Game::Traffic::TrafficLight::TrafficLightColor::None},
        {"Red", Game::Traffic::TrafficLight::TrafficLightColor::Red},
        {"Yellow", Game::Traffic::TrafficLight::TrafficLightColor::Yellow},
        {"Green", Game::Traffic::TrafficLight::TrafficLightColor::Green})
