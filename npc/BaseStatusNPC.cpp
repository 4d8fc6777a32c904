/*
 * Turns contacts, hits and the body's own speed into damage, alarms and falls. A hard contact
 * becomes an OnHit, which tells the combatant registry before HitEntity takes the damage; the
 * registry answers through OnStatusAlarm on the statuses it picks, and each passes the alarm to
 * its BaseNPC. Falls go through OnCollisionSpecific, empty in this class, which is reached from
 * contacts and from the periodic SpeedCheck. fixedUpdate uses the timer unchecked, so awake, which
 * creates it, has to run first.
 */
#include "npc/BaseStatusNPC.h"

#include <cmath>

#include "core/GameManager.h"
#include "core/SlowUpdateProc.h"
#include "engine/core/Layers.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collision.h"
#include "npc/BaseNPC.h"
#include "npc/SpecificNPCLinks.h"
#include "player/ICombatantRegistry.h"
#include "player/IPickUpDrops.h"
#include "player/IVehicleDriverSource.h"
#include "player/PlayerManager.h"

void BaseStatusNPC::describe(vg::TypeBuilder<BaseStatusNPC>& b) {
  b.inherit<HitEntity>();
  b.method("DropPickup", &BaseStatusNPC::DropPickup);
}
VG_REGISTER(BaseStatusNPC, "BaseStatusNPC")

BaseStatusNPC::BaseStatusNPC() = default;
BaseStatusNPC::~BaseStatusNPC() = default;

void BaseStatusNPC::awake() {
  HitEntity::awake();
  // Shared by the whole class, so one successful lookup serves all NPCs; while it stays -1 the
  // next awake asks again and CollisionImpact skips the big-body scale.
  if (bigDynamicLayerNumber == -1) bigDynamicLayerNumber = vg::layers::nameToLayer("BigDynamic");
  slowUpdateProc = std::make_unique<SlowUpdateProc>([this] { SpeedCheck(); }, SpeedCheckPeriod);
  // The car-robots carry a Transformer component.
  if (const vg::TypeInfo* t = vg::TypeRegistry::instance().find("Transformer"))
    isTransformer = object().getComponent(*t) != nullptr;
  baseNPC = getComponent<BaseNPC>();
}

void BaseStatusNPC::onEnable() {
  lastPosition = transform().position();
  checkSpeedTimer = CheckSpeedTime;
  // The checks count from the enable, whatever the timer did before.
  SlowUpdateProc::Start(
      slowUpdateProc, [this] { SpeedCheck(); }, SpeedCheckPeriod);
  // Makes the next check count zero elapsed time. lastCheckTime may date from before a stay in the
  // pool, and that gap would use up the grace time at once.
  firstCheck = true;
}

void BaseStatusNPC::fixedUpdate() {
  slowUpdateProc->ProceedOnFixedUpdate();
}

void BaseStatusNPC::Init() {
  Initialization(true);
}

void BaseStatusNPC::DeInit() {}

void BaseStatusNPC::OnHit(DamageType damageType, HitEntity* owner, float damage, vg::Vec3 hitPos,
                          vg::Vec3 hitVector, float defenceReduction) {
  // A hit without an owner alarms nobody. The final false marks it as non-melee, which lets the
  // registry drop repeats that come too quickly.
  if (owner)
    if (auto* registry = ICombatantRegistry::Current())
      registry->OverallAlarm(*owner, this, transform().position(), AlarmShoutRange, false);
  HitEntity::OnHit(damageType, owner, damage, hitPos, hitVector, defenceReduction);
}

void BaseStatusNPC::OnStatusAlarm(HitEntity& disturber) {
  if (BaseNPC* body = baseNPC.get()) body->OnAlarm(disturber);
}

float BaseStatusNPC::CollisionImpact(const vg::Collision& collision) const {
  if (collision.contacts.empty()) return 0.0f;
  float impact = vg::dot(collision.relativeVelocity, collision.contacts.front().normal);
  if (bigDynamicLayerNumber >= 0 && collision.layer() == bigDynamicLayerNumber)
    impact *= OnBigDynamicCollisionForceCounter;
  // 0.2 is the cosine of about 78 degrees: a relative velocity within that angle of the body's
  // forward counts as a hit from behind.
  if (vg::dot(transform().forward(), collision.relativeVelocity.normalized()) > 0.2f)
    impact *= OnBackCollisionRelativeForceCouter;
  return impact;
}

void BaseStatusNPC::onCollisionEnter(const vg::Collision& collision) {
  if (collision.contacts.empty() || Dead) return;
  // The size of the impact is the damage, whichever way the normal points.
  const float impact = std::fabs(CollisionImpact(collision));
  // The scaled impact is compared: 4 along the normal is ignored from an ordinary body, but 4 *
  // 1.8 * 2 = 14.4 from a big one behind passes 12.
  if (impact < OnCollisionKnockingTreshold) return;
  HitEntity* driver = nullptr;
  if (collision.object)
    if (auto* vehicle = collision.object->getComponentInParent<IVehicleDriverSource>())
      driver = vehicle->GetVehicleDriver();
  const vg::ContactPoint& contact = collision.contacts.front();
  OnHit(DamageType::Collision, driver, impact * OnCollisionDamageCounter, contact.point,
        contact.normal.normalized(), 0.0f);
  // Runs even when the hit above has just killed the NPC, so overrides must cope with Dead.
  OnCollisionSpecific(&collision);
}

void BaseStatusNPC::SpeedCheck() {
  const float now = vg::Time::fixedTime();
  const float elapsed = firstCheck ? 0.0f : now - lastCheckTime;
  firstCheck = false;
  lastCheckTime = now;
  const vg::Vec3 position = transform().position();
  vg::Vec3 moved = position - lastPosition;
  moved.y = 0.0f;
  lastPosition = position;
  // Position and time were already refreshed above, so the first real measurement spans one period
  // and not the whole grace time. With checks one second apart the timer reads 2, 1, 0, and the
  // fourth check is the first to measure.
  if (checkSpeedTimer > 0.0f) {
    checkSpeedTimer -= elapsed;
    return;
  }
  if (elapsed <= 0.0f || Dead) return;
  // Height was removed from moved, so a plain drop does not count: 9 m sideways in 1 s exceeds 8,
  // 9 m straight down gives 0.
  if (moved.length() / elapsed > MinVelocityToFall) OnCollisionSpecific(nullptr);
}

void BaseStatusNPC::DropPickup() {
  IPickUpDrops* drops = IPickUpDrops::Current();
  if (!drops) return;
  const vg::Vec3 at = transform().position() + transform().right();
  const HitEntity* hero = nullptr;
  if (PlayerManager* players = PlayerManager::Instance())
    if (vg::SceneObject* o = players->CurrentInstance()) hero = o->getComponent<HitEntity>();
  // With a maximum of 100, a hero at 25 or less gets health. If no hero is found, the drop falls
  // through to the money below.
  if (hero && hero->Health.Current <= MinPlayerHealthProcentForHealthPack * hero->Health.Max) {
    drops->DropHealthPack(at);
    return;
  }
  const GameManager* game = GameManager::Instance();
  // Energy drops for the robots come with their game; until then they drop nothing.
  if (game && game->IsTransformersGame) return;
  drops->DropMoney(at);
}

bool BaseStatusNPC::IsCoward() const {
  const BaseNPC* body = baseNPC.get();
  const SpecificNPCLinks* links = body ? body->SpecificNpcLinks.get() : nullptr;
  // A body without links counts as a coward.
  return !links || links->SmartActionType == SpecificNPCLinks::ActionType::Coward;
}
