/*
 * Runs a gun's ammunition, reload and hitscan shots. An attack goes through PrepareAttack, which
 * asks GetRangedAttackState and, on Shoot, starts the cooldown and takes one round; then one ray
 * per pellet is cast through TargetManager and AfterPellet reports the result. An empty cartridge
 * leads the state query to CheckRecharge, which starts the timed reload that moves rounds from the
 * reserve. The reserve is either a shared container or the gun's own count, and guns with an
 * EnergyCost draw on the hero's stamina instead. start() must run before shots, since it derives
 * the scatter radius.
 */
#include "combat/RangedWeapon.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "combat/JointAmmoContainer.h"
#include "combat/TargetManager.h"
#include "combat/WeaponManager.h"
#include "economy/StatsManager.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "player/CastResult.h"
#include "player/HitEntity.h"
#include "player/ICombatantRegistry.h"
#include "player/IHelpOffers.h"
#include "player/Player.h"
#include "player/PlayerManager.h"

void RangedWeapon::describe(vg::TypeBuilder<RangedWeapon>& b) {
  b.inherit<Weapon>();
  b.field("RangedWeaponType", &RangedWeapon::RangedWeaponType)
      .field("BigGun", &RangedWeapon::BigGun)
      .field("ShotSfx", &RangedWeapon::ShotSfx)
      .field("Tracer", &RangedWeapon::Tracer)
      .field("RechargeSound", &RangedWeapon::RechargeSound)
      .field("ShotgunBulletsCount", &RangedWeapon::ShotgunBulletsCount)
      .field("RechargeDelay", &RangedWeapon::RechargeDelay)
      .field("ScatterAngle", &RangedWeapon::ScatterAngle)
      .field("FireKickPower", &RangedWeapon::FireKickPower)
      .field("IsFiniteAmmo", &RangedWeapon::IsFiniteAmmo)
      .field("ShootAlarmRange", &RangedWeapon::ShootAlarmRange)
      .field("Muzzle", &RangedWeapon::Muzzle)
      .field("IgnoreMuzzleDirection", &RangedWeapon::IgnoreMuzzleDirection)
      .field("RangedFireDistanceNPC", &RangedWeapon::RangedFireDistanceNPC)
      .field("AmmoCartridgeCapacity", &RangedWeapon::AmmoCartridgeCapacity)
      .field("AmmoOutOfCartridgeCount", &RangedWeapon::AmmoOutOfCartridgeCount)
      .field("EnergyCost", &RangedWeapon::EnergyCost);
  b.method("Discharge", &RangedWeapon::Discharge)
      .method("RechargeCall", &RangedWeapon::RechargeCall)
      .method("CheckRecharge", &RangedWeapon::CheckRecharge);
}
VG_REGISTER(RangedWeapon, "RangedWeapon")

namespace {
std::string Named(const vg::SceneObject& o) {
  return "RangedWeapon " + o.name() + ": ";
}
}  // namespace

void RangedWeapon::ClampDesignerValues() {
  auto warn = [this](const std::string& what) {
    vg::log::warning(Named(object()) + what, &object());
  };
  // Written as a negated range test so that NaN, which fails both comparisons, is caught too.
  if (!(ScatterAngle >= 0.0f && ScatterAngle <= 89.0f)) {
    warn("ScatterAngle " + std::to_string(ScatterAngle) + " is outside 0..89 degrees; clamped");
    // std::clamp would hand NaN back unchanged, so it is replaced by 0 first. The upper limit
    // stays below 90 degrees, where the tangent in start() has no finite value.
    ScatterAngle = std::isnan(ScatterAngle) ? 0.0f : std::clamp(ScatterAngle, 0.0f, 89.0f);
  }
  // With a capacity of 0 the cartridge could never count as below full, and no reload would begin.
  if (AmmoCartridgeCapacity < 1) {
    warn("AmmoCartridgeCapacity " + std::to_string(AmmoCartridgeCapacity) +
         " is below 1; set to 1");
    AmmoCartridgeCapacity = 1;
  }
  if (!(RechargeDelay >= 0.0f)) {
    warn("RechargeDelay " + std::to_string(RechargeDelay) + " is below 0; set to 0");
    RechargeDelay = 0.0f;
  }
  if (ShotgunBulletsCount <= 0) {
    warn("ShotgunBulletsCount " + std::to_string(ShotgunBulletsCount) +
         " is not above 0; set to 1");
    ShotgunBulletsCount = 1;
  }
}

void RangedWeapon::start() {
  if (started_) return;
  Weapon::start();
  ClampDesignerValues();
  // Must follow the clamping. The radius is the sideways offset at distance 1: 10 degrees gives
  // about 0.18, 45 degrees gives 1.
  maxScatterRadius = std::tan(ScatterAngle * std::numbers::pi_v<float> / 180.0f);
  if (DebugLog)
    vg::log::info(Named(object()) + "max scatter radius " + std::to_string(maxScatterRadius),
                  &object());
  if (!Muzzle) {
    if (vg::Transform* found = transform().find(MuzzleName))
      Muzzle = &found->object();
    else
      vg::log::error("Can't find Muzzle", &object());
  }
  Archetype = WeaponArchetype::Ranged;
  // With no parts listed the weapon's own object fills the list, and ShowWeaponObjects leaves that
  // one alone.
  if (WeaponObjects.empty()) WeaponObjects.emplace_back(&object());
  if (!RechargeSound.empty()) rechargeClip_ = vg::AudioClip::load(RechargeSound);
}

void RangedWeapon::Init() {
  Weapon::Init();
  if (charactetLayerNumber < 0) {
    charactetLayerNumber = vg::layers::nameToLayer("Character");
    characterLayerMask = vg::layers::mask({"Character"});
  }
  // Stays null for holders that are not a Player; the stamina, alarm and camera-ray branches
  // depend on it.
  player = dynamic_cast<Player*>(WeaponOwner());
  // The hero's shared ammunition containers come with the ammunition store;
  // until then every gun keeps its own reserve.
  if (IsCartridgeEmpty()) RechargeFinish();
}

// Loaded rounds go back to the reserve, and the next Init refills an empty cartridge without the
// delay. With capacity 10, 7 loaded and 20 in reserve become 0 and 27, then 10 and 17.
void RangedWeapon::DeInit() {
  Discharge();
  AmmoChangedEvent.clear();
  RechargeStartedEvent.clear();
}

bool RangedWeapon::IsHeroWeapon() const {
  // Compares with the current owner as well, so a player left over from an earlier holder does not
  // count.
  return player && player.get() == WeaponOwner();
}

const vg::Transform& RangedWeapon::MuzzleTransform() const {
  return Muzzle ? Muzzle->transform() : transform();
}

int RangedWeapon::PelletCount() const {
  return RangedWeaponType == ::RangedWeaponType::Shotgun ? ShotgunBulletsCount : 1;
}

// ---- ammunition --------------------------------------------------------------

int RangedWeapon::AmmoInCartridgeCount() const {
  // Stamina is turned into whole shots, rounding down: 45 stamina at a cost of 10 gives 4. Other
  // holders of such a gun use the ordinary count.
  if (EnergyCost > 0.0f && IsHeroWeapon() && player->Stats())
    return static_cast<int>(player->Stats()->stamina.Current / EnergyCost);
  return ammoInCartridgeCount;
}

int RangedWeapon::Reserve() const {
  return AmmoContainer ? AmmoContainer->GetAmmoCount() : AmmoOutOfCartridgeCount;
}

void RangedWeapon::ChangeReserve(int amount) {
  if (JointAmmoContainer* container = AmmoContainer.get())
    container->ChangeCount(amount);
  else
    AmmoOutOfCartridgeCount += amount;
}

void RangedWeapon::SaveContainerForDefaultHero() {
  JointAmmoContainer* container = AmmoContainer.get();
  // Energy guns are skipped, since their shots do not come out of the container.
  if (!container || EnergyCost > 0.0f) return;
  const PlayerManager* players = PlayerManager::Instance();
  if (players && players->DefaulPlayer() && players->DefaulPlayer() == WeaponOwner())
    container->SaveAmmo();
}

int RangedWeapon::AmmoCount() const {
  return Reserve() + AmmoInCartridgeCount();
}

std::string RangedWeapon::AmmoCountText() const {
  if (!IsFiniteAmmo) return std::to_string(AmmoInCartridgeCount());
  return std::to_string(AmmoInCartridgeCount()) + " / " + std::to_string(Reserve());
}

void RangedWeapon::ChangeAmmo(int amount) {
  // The sign picks the store: zero or less is a shot and touches the cartridge or stamina, while a
  // positive amount is a pickup and goes to the reserve, not into the gun.
  if (amount <= 0) {
    // One call costs one EnergyCost, whatever the amount.
    if (EnergyCost != 0.0f) {
      // Only the hero's shots draw on the hero's stamina; other holders spend nothing.
      if (IsHeroWeapon() && player->Stats()) player->Stats()->stamina.Change(-EnergyCost);
    } else {
      ammoInCartridgeCount += amount;
    }
  } else {
    ChangeReserve(amount);
  }
  AmmoChangedEvent(this);
}

void RangedWeapon::CheckRecharge() {
  const int reserve = Reserve();
  // A running reload blocks a second one, which would otherwise finish on its own timer. Infinite
  // ammunition ignores the reserve, but a full cartridge still needs nothing.
  if (!IsRecharging && (reserve > 0 || !IsFiniteAmmo) &&
      AmmoInCartridgeCount() < AmmoCartridgeCapacity)
    startRoutine(Recharge());
  // Out of ammunition, the hero is offered some for a watched advertisement.
  if (reserve <= 0 && IsFiniteAmmo && IsHeroWeapon() && player->CheckIsPlayerWeapon(this))
    if (IHelpOffers* offers = IHelpOffers::Current())
      offers->OfferAssistance(
          EnergyCost != 0.0f ? IHelpOffers::Kind::Stamina : IHelpOffers::Kind::Ammo, nullptr);
}

vg::Routine RangedWeapon::Recharge() {
  RechargeStart();
  // Rounds move only after the wait, so both counts keep their values while the reload runs.
  co_await vg::wait::seconds(RechargeDelay);
  RechargeFinish();
}

void RangedWeapon::RechargeCall() {
  startRoutine(Recharge());
}

void RangedWeapon::RechargeStart() {
  IsRecharging = true;
  rechargeStartTime = vg::Time::time();
  RechargeStartedEvent(this);
  if (BigGun) ShowWeaponObjects(true);
}

void RangedWeapon::RechargeFinish() {
  IsRecharging = false;
  if (IsFiniteAmmo) {
    // Moves what is missing or what is left, whichever is smaller: capacity 30 with 12 loaded
    // takes 18 from a reserve of 50, but only 10 from a reserve of 10. The inner max keeps the
    // upper bound from going below 0, which std::clamp does not allow.
    const int moved =
        std::clamp(Reserve(), 0, std::max(0, AmmoCartridgeCapacity - ammoInCartridgeCount));
    ammoInCartridgeCount += moved;
    ChangeReserve(-moved);
  } else {
    ammoInCartridgeCount = AmmoCartridgeCapacity;
  }
  // Sent after both counts have changed, so listeners read the finished totals.
  AmmoChangedEvent(this);
  RechargeSuccessfullEvent(this);
  SaveContainerForDefaultHero();
}

void RangedWeapon::Discharge() {
  if (IsFiniteAmmo) {
    // Must come before the cartridge is zeroed, or the loaded rounds would be lost. With infinite
    // ammunition there is no reserve to credit and they are simply dropped.
    ChangeReserve(ammoInCartridgeCount);
    SaveContainerForDefaultHero();
  }
  ammoInCartridgeCount = 0;
}

float RangedWeapon::GetRechargeStatus() const {
  // Without a delay there is nothing to divide by, so the reload counts as complete.
  if (RechargeDelay <= 0.0f) return 1.0f;
  // Half a second into a 2 second reload gives 0.25. The value is not capped and keeps growing
  // past 1 after the reload ends.
  return (vg::Time::time() - rechargeStartTime) / RechargeDelay;
}

void RangedWeapon::PlayRechargeSound(vg::AudioSource* audioSource) {
  PlaySound(audioSource, rechargeClip_);
}

// ---- state and shots -----------------------------------------------------------

bool RangedWeapon::FriendOnTheLine() const {
  HitEntity* owner = WeaponOwner();
  TargetManager* aim = TargetManager::Instance();
  if (!owner || !aim) return false;
  // The hero aims through the camera, so his line is the screen ray; others are checked from the
  // muzzle along the way their body faces.
  const vg::Ray ray = player ? aim->GetCameraScreenPointToRay()
                             : vg::Ray(MuzzleTransform().position(), owner->transform().forward());
  return aim->IsFriendlyOnRay(owner, ray, AttackDistance);
}

RangedAttackState RangedWeapon::GetRangedAttackState() {
  LastGetStateTime = vg::Time::time();
  // The order sets which answer wins: a friend in the way is reported even during cooldown or
  // reload, and cooldown hides a running reload.
  if (FriendOnTheLine()) return RangedAttackState::ShootInFriendly;
  if (IsOnCooldown()) return RangedAttackState::Idle;
  if (IsRecharging) return RangedAttackState::Recharge;
  if (AmmoInCartridgeCount() > 0) return RangedAttackState::Shoot;
  // Reached with an empty cartridge and no reload running, so merely asking for the state can
  // start one.
  CheckRecharge();
  // Energy guns answer Idle here, since their shots return with stamina and not with the reload.
  return IsRecharging && EnergyCost == 0.0f ? RangedAttackState::Recharge : RangedAttackState::Idle;
}

bool RangedWeapon::PrepareAttack() {
  // The state is asked for again here, so an attack called at the wrong moment costs nothing and
  // fires nothing.
  if (GetRangedAttackState() != RangedAttackState::Shoot) return false;
  lastAttackTime = vg::Time::time();
  ChangeAmmo(-1);
  PerformAttackEvent(this);
  return true;
}

vg::Vec3 RangedWeapon::GetScatterVector() const {
  if (ScatterAngle == 0.0f) return vg::Vec3::zero();
  // Squaring the random value gathers shots near the centre: 0.5 gives a quarter of the radius, so
  // half of the shots land within that quarter.
  const float r = vg::Random::value();
  const float a = vg::Random::range(0.0f, 360.0f) * std::numbers::pi_v<float> / 180.0f;
  float radius = r * r * maxScatterRadius;
  // The hero's stat scales the spread, so 0.5 halves it and 0 removes it.
  if (IsHeroWeapon() && player->Stats())
    radius *= player->Stats()->GetPlayerStat(StatsList::ScatterBullets);
  const vg::Transform& basis = MuzzleTransform();
  // The offset lies across the muzzle's forward axis and is meant to be added to a direction of
  // length 1.
  return basis.up() * (radius * std::sin(a)) + basis.right() * (radius * std::cos(a));
}

void RangedWeapon::AfterPellet(HitEntity* owner, vg::Vec3 direction, const CastResult& result) {
  // The result is shared by every cast: copy it before anyone casts again.
  const vg::Vec3 hitPos = result.HitPosition;
  const vg::Vec3 hitVector = result.HitVector;
  const float length = result.RayLength;
  // Other target types count as no victim: they still get a trace and an alarm, but no damage
  // event or hit sound.
  HitEntity* victim = result.TargetType == TargetType::Enemy ? result.HitEntity.get() : nullptr;
  if (victim) {
    // Damage is not dealt here; whoever listens to this event applies it.
    InflictDamageEvent(this, owner, victim, hitPos, hitVector, DefenceIgnorence);
    PlayHitSound(hitPos);
  }
  MakeShootTrace(direction, length);
  LastHitDirectionVector = direction;
  LastHitPosition = hitPos;
  AfterAttackEvent(this);
  OnShootAlarm(owner, victim);
}

void RangedWeapon::LogShot(const char* what, const HitEntity* who) const {
  // Written into a stack buffer: a stream of shots allocates nothing for its log lines.
  char line[160];
  std::snprintf(line, sizeof line, "%s%s", what, who ? who->object().name().c_str() : "none");
  vg::log::info(line, &object());
}

void RangedWeapon::Attack(HitEntity* owner) {
  LogShot("Shooting owner ", owner);
  if (!PrepareAttack()) return;
  TargetManager* aim = TargetManager::Instance();
  if (!aim) return;
  // PrepareAttack ran once before the loop, so a shotgun blast of 8 pellets spends one round,
  // while scatter is drawn anew for each pellet.
  for (int i = 0; i < PelletCount(); ++i) {
    vg::Vec3 direction = vg::Vec3::zero();
    const CastResult& result = aim->ShootFromCamera(owner, GetScatterVector(), direction,
                                                    AttackDistance, &MuzzleTransform(), true);
    AfterPellet(owner, direction, result);
  }
}

void RangedWeapon::Attack(HitEntity* owner, vg::Vec3 direction) {
  LogShot("Shooting owner dir ", owner);
  if (!PrepareAttack()) return;
  TargetManager* aim = TargetManager::Instance();
  if (!aim) return;
  for (int i = 0; i < PelletCount(); ++i) {
    // The direction should have length 1: at length 2 the same scatter would spread about half as
    // wide. Normalising afterwards removes the length the scatter added.
    const vg::Vec3 pellet = (direction + GetScatterVector()).normalized();
    // Without a muzzle the weapon's own object is where shots leave.
    const CastResult& result =
        aim->ShootFromAt(owner, MuzzleTransform().position(), pellet, AttackDistance);
    AfterPellet(owner, pellet, result);
  }
}

void RangedWeapon::Attack(HitEntity* owner, HitEntity* victim) {
  LogShot("Shooting owner 3", owner);
  LogShot("Shooting victim ", victim);
  if (!victim) return;
  const vg::Vec3 aimPoint = victim->transform().position() + victim->NPCShootVectorOffset();
  // Normalised here because the scatter is added to it at unit scale; a raw 20 m offset would make
  // the spread almost vanish.
  Attack(owner, (aimPoint - MuzzleTransform().position()).normalized());
}

void RangedWeapon::MakeShootTrace(vg::Vec3 direction, float length) {
  // The scene's one trace emitter belongs to the weapon manager; the template only says "traced".
  if (Tracer.empty()) return;
  if (WeaponManager* manager = WeaponManager::Instance())
    manager->StartTraceSfx(MuzzleTransform(), direction, length);
}

void RangedWeapon::OnShootAlarm(HitEntity* owner, HitEntity* victim) {
  // Other holders' shots raise no alarm, and a range of 0 or less silences the gun.
  if (!IsHeroWeapon() || ShootAlarmRange <= 0.0f || !owner) return;
  // A miss alarms the bystanders too, with no victim.
  if (ICombatantRegistry* registry = ICombatantRegistry::Current())
    registry->OverallAlarm(*owner, victim, MuzzleTransform().position(), ShootAlarmRange, false);
}

void RangedWeapon::update() {
  // During a reload the model stays as RechargeStart set it, visible, even if nobody asks for the
  // state.
  if (!BigGun || IsRecharging) return;
  // State queries keep a big gun in view: its parts hide once none has come for longer than
  // TimeToDisableBigGunModel.
  ShowWeaponObjects(vg::Time::time() - LastGetStateTime <= TimeToDisableBigGunModel);
}

void RangedWeapon::ShowWeaponObjects(bool show) {
  for (auto& part : WeaponObjects)
    if (part && part.get() != &object() && part->activeSelf() != show) part->setActive(show);
}
