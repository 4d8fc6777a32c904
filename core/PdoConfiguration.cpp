#include "core/PdoConfiguration.h"

#include <algorithm>

#include "core/PseudoDynamicObject.h"
#include "engine/core/Reflect.h"
#include "engine/physics/Rigidbody.h"

void PdoConfiguration::describe(vg::TypeBuilder<PdoConfiguration>& b) {
  b.field("BodyMass", &PdoConfiguration::BodyMass)
      .field("StayImpulse", &PdoConfiguration::StayImpulse)
      .field("MaxVelocity", &PdoConfiguration::MaxVelocity)
      .field("isAnimated", &PdoConfiguration::isAnimated)
      .field("IsDebug", &PdoConfiguration::IsDebug);
}
VG_REGISTER(PdoConfiguration, "PdoConfiguration")

// Props may enable before their configuration does, so the square is ready from awake.
void PdoConfiguration::awake() { MaxSqrVelocity = MaxVelocity * MaxVelocity; }

void PdoConfiguration::onEnable() { MaxSqrVelocity = MaxVelocity * MaxVelocity; }

void PdoConfiguration::Add(PseudoDynamicObject* prop) {
  if (prop && std::find(m_UpdateList.begin(), m_UpdateList.end(), prop) == m_UpdateList.end())
    m_UpdateList.push_back(prop);
}

void PdoConfiguration::Remove(PseudoDynamicObject* prop) {
  auto it = std::find(m_UpdateList.begin(), m_UpdateList.end(), prop);
  if (it == m_UpdateList.end()) return;
  // Order does not matter to the cap; swap-remove keeps it cheap with hundreds of props.
  *it = m_UpdateList.back();
  m_UpdateList.pop_back();
}

void PdoConfiguration::CallOnFixedUpdate() {
  for (PseudoDynamicObject* prop : m_UpdateList) {
    vg::Rigidbody* body = prop->OwnRigidbody();
    if (!body) continue;
    const vg::Vec3 v = body->velocity();
    if (v.sqrLength() > MaxSqrVelocity) body->setVelocity(v.normalized() * MaxVelocity);
  }
}
