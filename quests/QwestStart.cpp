/*
 * Starts a quest when the hero enters the trigger. Place stores the quest and checks whether he
 * already stands there, fixedUpdate arms the point once he is away, and onTriggerEnter asks the
 * hub to start the quest.
 */
#include "quests/QwestStart.h"

#include "core/PoolManager.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "quests/GameEventManager.h"
#include "quests/QwestPoint.h"

void QwestStart::describe(vg::TypeBuilder<QwestStart>& b) {
  b.field("ClearDistance", &QwestStart::ClearDistance);
}
VG_REGISTER(QwestStart, "QwestStart")

bool QwestStart::HeroAway() const {
  vg::SceneObject* hero = GameEventManager::Hero();
  if (!hero) return true;
  // With scale 2 and ClearDistance 4 the reach is 6, so he is away once the squared distance
  // exceeds 36.
  const float reach = transform().localScale().x + ClearDistance;
  return (hero->transform().position() - transform().position()).sqrLength() > reach * reach;
}

void QwestStart::Place(Qwest& q) {
  qwest = &q;
  // Measured from the current transform, so position and scale must be set before Place.
  waitForExit = !HeroAway();
}

void QwestStart::fixedUpdate() {
  if (waitForExit && HeroAway()) waitForExit = false;
}

void QwestStart::onTriggerEnter(vg::Collider& other) {
  if (!qwest || waitForExit || !QwestPoint::IsHero(other)) return;
  GameEventManager* hub = GameEventManager::Find();
  if (!hub || hub->TimeQwestActive()) return;
  Qwest* q = qwest;
  if (!hub->StartQwest(*q)) return;
  // A repeatable quest resolved at once has a new start point already.
  if (PoolManager::Exists() && qwest == q) PoolManager::Instance().ReturnToPool(&object());
}
