/*
 * On each physics step, places the arrow at the hero plus an offset, turns it to the marked
 * quest's target and advances its bob. Without a hero or a target the model is switched off and
 * the rest is skipped.
 */
#include "quests/DirectionArrow.h"

#include <cmath>

#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "quests/GameEventManager.h"

void DirectionArrow::describe(vg::TypeBuilder<DirectionArrow>& b) {
  b.field("Shift", &DirectionArrow::Shift)
      .field("AnimSpeed", &DirectionArrow::AnimSpeed)
      .field("Model", &DirectionArrow::Model);
}
VG_REGISTER(DirectionArrow, "DirectionArrow")

void DirectionArrow::start() {
  currShift = Shift;
}

void DirectionArrow::fixedUpdate() {
  GameEventManager* hub = GameEventManager::Find();
  Qwest* q = hub ? hub->MarkedQwest : nullptr;
  vg::Transform* target = q ? q->GetQwestTarget() : nullptr;
  vg::SceneObject* hero = GameEventManager::Hero();
  const bool show = target && hero;
  if (Model && Model->activeSelf() != show) Model->setActive(show);
  if (!show) return;
  const vg::Vec3 base = hero->transform().position() + currShift;
  // The forward direction is still that of the previous step, as lookAt comes after. The cosine
  // keeps the shift within 0.3 units either way.
  transform().setPosition(base + transform().forward() * (std::cos(animValue) * 0.3f));
  transform().lookAt(target->position());
  animValue += AnimSpeed;
  // The wrap hardly shows, since the cosine is -1 at both pi and -pi.
  if (animValue > vg::math::pi) animValue = -vg::math::pi;
}
