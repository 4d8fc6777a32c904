/*
 * Each frame compares the squared speed of the watched body with two squared thresholds, then
 * hides the lines or places them by how far the speed lies between the two. The thresholds are
 * computed in start, which has to run before update.
 */
#include "combat/SpeedEffect.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quat.h"
#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "player/Player.h"
#include "player/PlayerManager.h"

void SpeedEffect::describe(vg::TypeBuilder<SpeedEffect>& b) {
  b.field("m_SpeedEffectCamera", &SpeedEffect::m_SpeedEffectCamera)
      .field("m_RootLines", &SpeedEffect::m_RootLines)
      .field("lines", &SpeedEffect::lines)
      .field("minZPos", &SpeedEffect::minZPos)
      .field("maxZPos", &SpeedEffect::maxZPos)
      .field("lineLocalZPos", &SpeedEffect::lineLocalZPos)
      .field("deltaZ", &SpeedEffect::deltaZ)
      .field("deltaRot", &SpeedEffect::deltaRot)
      .field("velocityForMaxEffect", &SpeedEffect::velocityForMaxEffect)
      .field("velocityForEnableEffect", &SpeedEffect::velocityForEnableEffect)
      .field("Body", &SpeedEffect::Body);
}
VG_REGISTER(SpeedEffect, "SpeedEffect")

void SpeedEffect::start() {
  // Squared once here, so changing either speed field later has no effect on the running
  // component.
  velForMaxEffectSqr = velocityForMaxEffect * velocityForMaxEffect;
  velForEnableEffectSqr = velocityForEnableEffect * velocityForEnableEffect;
  // Equal thresholds would make update divide by zero; this flag selects full effect instead.
  rangeValid_ = velForMaxEffectSqr > velForEnableEffectSqr;
  if (!rangeValid_)
    vg::log::warning("SpeedEffect: velocityForMaxEffect (" + std::to_string(velocityForMaxEffect) +
                         ") must be above velocityForEnableEffect (" +
                         std::to_string(velocityForEnableEffect) +
                         "); the lines show at full effect above the enable speed",
                     &object());
}

vg::Rigidbody* SpeedEffect::WatchedBody() const {
  if (Body) return Body.get();
  // Looked up again on each call, so a change of hero is followed without any notification.
  PlayerManager* players = PlayerManager::Instance();
  Player* hero = players ? players->Player() : nullptr;
  return hero ? hero->MainRigidbody() : nullptr;
}

void SpeedEffect::ShowLines(bool show) {
  // Called every frame, hence the comparison first: objects are switched only when the state
  // changes.
  if (vg::SceneObject* root = m_RootLines.get(); root && root->activeSelf() != show)
    root->setActive(show);
  if (vg::Camera* cam = m_SpeedEffectCamera.get(); cam && cam->enabled() != show)
    cam->setEnabled(show);
}

void SpeedEffect::update() {
  vg::Rigidbody* body = WatchedBody();
  if (!body) return;
  currentPlayerVelSqr = body->velocity().sqrLength();
  // The comparison is inclusive: a body moving at exactly the enable speed shows no lines.
  if (!body->object().activeInHierarchy() || currentPlayerVelSqr <= velForEnableEffectSqr) {
    ShowLines(false);
    return;
  }
  ShowLines(true);
  // Squares of the speeds, not the speeds: the lines close in faster near the top.
  const float t =
      rangeValid_ ? (std::clamp(currentPlayerVelSqr, velForEnableEffectSqr, velForMaxEffectSqr) -
                     velForEnableEffectSqr) /
                        (velForMaxEffectSqr - velForEnableEffectSqr)
                  : 1.0f;
  if (vg::SceneObject* root = m_RootLines.get()) {
    vg::Transform& rt = root->transform();
    const vg::Vec3 p = rt.localPosition();
    // With the default fields, 10 m/s gives t = (100 - 25) / (400 - 25) = 0.2 and z = -8 + 4 * 0.2
    // = -7.2.
    rt.setLocalPosition({p.x, p.y, minZPos + (maxZPos - minZPos) * t});
    rt.setRotation(vg::Quat::euler(0.0f, 0.0f, vg::Random::range(-deltaRot, deltaRot)));
  }
  for (auto& line : lines) {
    if (!line) continue;
    vg::Transform& lt = line->transform();
    const vg::Vec3 p = lt.localPosition();
    // The jitter is taken around lineLocalZPos, not the current z, so it never accumulates into
    // drift.
    lt.setLocalPosition({p.x, p.y, lineLocalZPos + vg::Random::range(-deltaZ, deltaZ)});
  }
}
