#pragma once
// Settings shared by one kind of street prop (bins, lamps, benches), and the
// props of that kind that are enabled right now, for the speed cap.
#include <vector>

#include "engine/core/Component.h"

class PseudoDynamicObject;

class PdoConfiguration : public vg::Component {
  VG_TYPE(PdoConfiguration)
 public:
  int BodyMass = 10;         // kg of the body a hit prop gets
  float StayImpulse = 50.0f;  // N s; softer collisions leave the prop standing
  float MaxVelocity = 15.0f;  // m/s, cap for flying props
  bool isAnimated = false;
  bool IsDebug = false;

  float MaxSqrVelocity = 225.0f;
  std::vector<PseudoDynamicObject*> m_UpdateList;

  void awake() override;
  void onEnable() override;

  void Add(PseudoDynamicObject* prop);
  void Remove(PseudoDynamicObject* prop);
  // Caps the speed of the listed props that are physical.
  void CallOnFixedUpdate();
};
