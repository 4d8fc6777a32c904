/*
 * Runs a traffic light from the shared game clock, so the colour it shows follows from the current
 * time and not from the moment it was switched on. WakeUp checks the table and prepares its times
 * once; Enable then works out where in the cycle the clock stands and lights that colour. After
 * that fixedUpdate calls NextSignal when the current colour's time is over, walking the table up
 * in one cycle and down in the next.
 */
#include "vehicles/TrafficLight.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace Game::Traffic {

void TrafficLight::LightObjects::describe(vg::TypeBuilder<TrafficLight::LightObjects>& b) {
  b.field("TrafficLight", &LightObjects::TrafficLight)
      .field("ActiveTime", &LightObjects::ActiveTime)
      .field("Objects", &LightObjects::Objects);
}
VG_REGISTER(TrafficLight::LightObjects, "Game.Traffic.TrafficLight.LightObjects")

void TrafficLight::describe(vg::TypeBuilder<TrafficLight>& b) {
  b.field("RedFirst", &TrafficLight::RedFirst).field("LightAndObjects", &TrafficLight::LightAndObjects);
}
VG_REGISTER(TrafficLight, "Game.Traffic.TrafficLight")

void TrafficLight::awake() { WakeUp(); }

// Both awake and onEnable come here, and awoken lets only the first call through: a second pass
// would halve the end times again and shorten the cycle.
void TrafficLight::WakeUp() {
  if (awoken) return;
  awoken = true;
  bool ordered = !LightAndObjects.empty();
  float total = 0.0f;
  for (size_t i = 0; i < LightAndObjects.size(); ++i) {
    const LightObjects& e = LightAndObjects[i];
    // Entry i must hold colour value i, because NextSignal checks the next colour's value as an
    // index into this table.
    if (static_cast<int>(e.TrafficLight) != static_cast<int>(i)) ordered = false;
    if (!std::isfinite(e.ActiveTime) || e.ActiveTime < 0.0f) ordered = false;
    total += e.ActiveTime;
  }
  faulty = !ordered || !(total > 0.0f);
  if (faulty)
    vg::log::error("TrafficLight '" + object().name() +
                       "': entries must hold Red, Yellow, Green in order with times summing above 0; "
                       "it shows its first colour",
                   &object());
  if (!LightAndObjects.empty()) {
    // The end colours are shown on both sides of a cycle boundary, so each cycle holds half their
    // time. With 10, 2 and 10 seconds the entries become 5, 2 and 5: the cycle is 12 seconds and
    // green still shows 5 + 5.
    LightAndObjects.front().ActiveTime *= 0.5f;
    LightAndObjects.back().ActiveTime *= 0.5f;  // one entry: halved twice
  }
  cycleTime = 0.0f;
  for (const LightObjects& e : LightAndObjects) cycleTime += e.ActiveTime;
  for (const LightObjects& e : LightAndObjects)
    for (const auto& o : e.Objects)
      if (vg::SceneObject* obj = o.get()) obj->setActive(false);
}

void TrafficLight::onEnable() {
  WakeUp();
  Enable();
}

void TrafficLight::Enable() {
  if (faulty) {
    if (!LightAndObjects.empty()) ActivateLight(LightAndObjects.front().TrafficLight);
    currentSignalLength = INFINITY;
    return;
  }
  const float now = vg::Time::time();
  // With a 12 second cycle and a clock at 30, two cycles are over, the cycle number is even and
  // phaseTime is 6. Entries of 5, 2 and 5 run forward then give yellow with 1 second left.
  const double cycles = std::floor(static_cast<double>(now) / cycleTime);
  const bool evenCycle = static_cast<long long>(cycles) % 2 == 0;
  const float phaseTime = static_cast<float>(now - cycles * cycleTime);
  float remaining = 0.0f;
  bool phase = true;
  const TrafficLightColor color = CalculateCurrentColor(phaseTime, evenCycle, remaining, phase);
  redPhase = phase;
  ActivateLight(color);
  // Must follow ActivateLight, which has just stored the colour's full time here.
  currentSignalLength = remaining;
}

TrafficLight::TrafficLightColor TrafficLight::CalculateCurrentColor(float phaseTime, bool evenCycle,
                                                                    float& signalLength,
                                                                    bool& phase) const {
  phase = RedFirst == evenCycle;
  const int count = static_cast<int>(LightAndObjects.size());
  float start = 0.0f;
  for (int k = 0; k < count; ++k) {
    const LightObjects& e = LightAndObjects[static_cast<size_t>(phase ? k : count - 1 - k)];
    const float end = start + e.ActiveTime;
    if (end > phaseTime) {
      signalLength = e.ActiveTime - (phaseTime - start);
      return e.TrafficLight;
    }
    start = end;
  }
  // Rounding at the very end of the cycle: the last colour with nothing left.
  signalLength = 0.0f;
  return count > 0 ? LightAndObjects[static_cast<size_t>(phase ? count - 1 : 0)].TrafficLight
                   : TrafficLightColor::None;
}

void TrafficLight::SetLightObjectsStatus(TrafficLightColor color, bool activate) {
  float unused = 0.0f;
  SetLightObjectsStatus(color, activate, unused);
}

void TrafficLight::SetLightObjectsStatus(TrafficLightColor color, bool activate, float& activeTime) {
  // Stays 0 when no entry has this colour.
  activeTime = 0.0f;
  for (LightObjects& e : LightAndObjects) {
    if (e.TrafficLight != color) continue;
    for (const auto& o : e.Objects)
      if (vg::SceneObject* obj = o.get()) obj->setActive(activate);
    activeTime = e.ActiveTime;
    return;
  }
}

void TrafficLight::ActivateLight(TrafficLightColor color) {
  if (currentTrafficLight != TrafficLightColor::None) SetLightObjectsStatus(currentTrafficLight, false);
  SetLightObjectsStatus(color, true, currentSignalLength);
  currentTrafficLight = color;
  lastSignalChangeTime = vg::Time::time();
}

int TrafficLight::CalculateNextLightIndex() const {
  return static_cast<int>(currentTrafficLight) + (redPhase ? 1 : -1);
}

void TrafficLight::NextSignal() {
  // The change is due at this time on the clock; the step that sees it comes a
  // little later, and counting from the step would let the light drift.
  const float due = lastSignalChangeTime + currentSignalLength;
  const int next = CalculateNextLightIndex();
  if (EntryExists(next)) {
    ActivateLight(static_cast<TrafficLightColor>(next));
    // ActivateLight stamps the present time, so the due time goes back in afterwards. A change due
    // at 10.00 and seen at 10.02 still counts from 10.00.
    lastSignalChangeTime = due;
    return;
  }
  // The cycle ends: the end colour stays lit its halved time from the boundary.
  redPhase = !redPhase;
  lastSignalChangeTime = due;
  currentSignalLength = 0.0f;
  for (const LightObjects& e : LightAndObjects)
    if (e.TrafficLight == currentTrafficLight) {
      currentSignalLength = e.ActiveTime;
      break;
    }
}

void TrafficLight::fixedUpdate() {
  if (faulty || LightAndObjects.empty()) return;
  // Colours without time pass in the same step; the bound keeps a broken table from spinning.
  for (int guard = 0; guard < 8 && vg::Time::time() >= lastSignalChangeTime + currentSignalLength; ++guard)
    NextSignal();
}

}  // namespace Game::Traffic
