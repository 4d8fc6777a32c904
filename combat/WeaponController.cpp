/*
 * Fills a fighter's weapon slots from templates, keeps at most one weapon in hand and passes
 * attacks to it. An attack takes two steps: Attack records the request, and InvokedAttack carries
 * it out at the hit moment. The weapon's events then come back here for sound, muzzle flash,
 * camera kick and damage. Taking another weapon goes through SetCurrentWeapon, which unhooks the
 * old one before hooking the new. A lent weapon covers the slot's own one until it is returned,
 * while the profile keeps the own choice. Initialization has to run before the rest.
 */
#include "combat/WeaponController.h"

#include <algorithm>

#include "combat/MeleeWeapon.h"
#include "combat/RangedWeapon.h"
#include "combat/Weapon.h"
#include "combat/WeaponManager.h"
#include "controls_camera/EffectManager.h"
#include "controls_camera/FireKick.h"
#include "core/BaseProfile.h"
#include "core/PoolManager.h"
#include "economy/StatsManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "player/HitEntity.h"
#include "player/Player.h"

void WeaponController::describe(vg::TypeBuilder<WeaponController>& b) {
  b.field("DebugLog", &WeaponController::DebugLog)
      .field("AudioSource", &WeaponController::AudioSource)
      .field("Owner", &WeaponController::Owner)
      .field("AmmoText", &WeaponController::AmmoText)
      .field("WeaponImage", &WeaponController::WeaponImage)
      .field("Weapons", &WeaponController::Weapons)
      .field("StartWeapon", &WeaponController::StartWeapon)
      .field("WeaponSet", &WeaponController::WeaponSet)
      .field("PlaceholderBone", &WeaponController::PlaceholderBone)
      .field("PlaceholderRotation", &WeaponController::PlaceholderRotation);
  b.method("AttackWithWeapon", &WeaponController::AttackWithWeapon)
      .method("ActivateFists", &WeaponController::ActivateFists)
      .method("ShowWeapon", &WeaponController::ShowWeapon)
      .method("HideWeapon", &WeaponController::HideWeapon);
}
VG_REGISTER(WeaponController, "WeaponController")

namespace {
// The first object of that name below t, wherever the rig puts it.
vg::Transform* FindBelow(const vg::Transform& t, const std::string& name) {
  for (vg::Transform* c : t.children()) {
    // The search goes depth first: a child's whole branch is tried before its next sibling, so the
    // match need not be the shallowest one. The starting transform itself is not tested.
    if (c->object().name() == name) return c;
    if (vg::Transform* found = FindBelow(*c, name)) return found;
  }
  return nullptr;
}
}  // namespace

std::string WeaponController::SlotName(int slotIndex) const {
  return "WeaponController " + object().name() + ": slot " + std::to_string(slotIndex);
}

// ---- creation ----------------------------------------------------------------

void WeaponController::Initialization() {
  // Stays null on a body without a Player, which is what makes OwnerIsHero false there.
  player = getComponent<Player>();
  if (!Owner) Owner = getComponent<HitEntity>();
  if (!AudioSource) AudioSource = getComponent<vg::AudioSource>();
  if (!Owner) vg::log::error("Can't find owner!", &object());
  if (OwnerIsHero() && !AmmoText) vg::log::error("AmmoText is not set", &object());
  // Needs player and Owner from above, as ShowAmmoText acts only for the hero. ActivateFists below
  // may show the text again.
  ShowAmmoText(false);
  // Slots given a template by the designer get their instance now.
  for (int i = 0; i < WeaponSet.Count(); ++i) {
    WeaponSlot& slot = WeaponSet.Slots[static_cast<size_t>(i)];
    // An instance that is already set is kept and not rebuilt.
    if (!slot.WeaponInstance && !slot.WeaponPrefab.empty()) UpdateWeaponSlotPlaceholder(i);
    if (slot.BuyToUnlock < 0) {
      vg::log::error(SlotName(i) + ": BuyToUnlock " + std::to_string(slot.BuyToUnlock) +
                         " is no item id; the slot is open",
                     &object());
      slot.BuyToUnlock = 0;
    }
  }
  const int fists = WeaponSet.FirstSlotOfType(WeaponSlotTypes::None);
  if (fists < 0 && WeaponSet.Count() > 0)
    vg::log::error("WeaponController " + object().name() +
                       ": no slot of type None holds the fists; the body is unarmed",
                   &object());
  else if (fists >= 0 && WeaponSet.SlotIsEmpty(fists))
    vg::log::error(SlotName(fists) + " (the fists) holds no weapon; the body is unarmed",
                   &object());
  ActivateFists();
  // StartWeapon is used only when the fists left the hand empty. It does not change
  // currentSlotIndex.
  if (!currentWeapon_ && StartWeapon) SetCurrentWeapon(StartWeapon.get());
  attackTargetParameters = {};
  initialized_ = true;
}

// Puts away only the weapon in hand; the slots keep their instances and the loans stay recorded.
void WeaponController::Deinitialization() {
  if (Weapon* w = currentWeapon_.get()) DeInitWeapon(w);
  currentWeapon_ = nullptr;
}

// ---- attacks -----------------------------------------------------------------

void WeaponController::Attack() {
  // With an empty hand nothing is recorded, so an earlier request stays in place.
  if (!currentWeapon_) return;
  attackTargetParameters.AttackMethod = ::AttackMethod::Attack;
}

void WeaponController::Attack(HitEntity* target) {
  if (!currentWeapon_) return;
  // Only the method and the victim change. A direction left from an earlier request stays stored
  // but is ignored for this method.
  attackTargetParameters.AttackMethod = ::AttackMethod::AttackEntity;
  attackTargetParameters.Victim = target;
}

void WeaponController::Attack(vg::Vec3 direction) {
  if (!currentWeapon_) return;
  attackTargetParameters.AttackMethod = ::AttackMethod::AttackByDirection;
  attackTargetParameters.Direction = direction;
}

// Uses the weapon in hand at this moment, which may differ from the one held when the attack was
// recorded.
void WeaponController::InvokedAttack() {
  Weapon* w = currentWeapon_.get();
  if (!w) return;
  // The request stays: every hit moment repeats the last recorded attack.
  switch (attackTargetParameters.AttackMethod) {
    case ::AttackMethod::Attack:
      w->Attack(Owner.get());
      break;
    case ::AttackMethod::AttackByDirection:
      w->Attack(Owner.get(), attackTargetParameters.Direction);
      break;
    case ::AttackMethod::AttackEntity:
      w->Attack(Owner.get(), attackTargetParameters.Victim.get());
      break;
    default:
      vg::log::error("Unsupported attack method!", &object());
  }
}

void WeaponController::MeleeWeaponAttack(int attackState) {
  if (auto* melee = dynamic_cast<MeleeWeapon*>(currentWeapon_.get()))
    melee->MeleeAttack(attackState);
}

// Runs when the weapon in hand raises its event of the same name. Each weapon gets its sound and a
// gun with a muzzle its flash; the kick is kept to the hero, since it moves the camera.
void WeaponController::PerformAttackEvent(Weapon* weapon) {
  if (!weapon) return;
  weapon->PlayAttackSound(AudioSource.get());
  auto* gun = dynamic_cast<RangedWeapon*>(weapon);
  if (!gun) return;
  if (gun->Muzzle && gun->ShotSfx != ShotSFXType::None)
    MakeShotFlash(gun->Muzzle->transform(), gun->ShotSfx);
  if (OwnerIsHero()) MakeShotFireKick(gun->FireKickPower);
}

void WeaponController::MakeShotFlash(const vg::Transform& muzzle, ShotSFXType type) {
  if (WeaponManager* manager = WeaponManager::Instance()) manager->StartShootSFX(muzzle, type);
}

void WeaponController::MakeShotFireKick(float kickPower) {
  using Game::Character::CameraEffects::EffectManager;
  using Game::Character::CameraEffects::FireKick;
  EffectManager* effects = EffectManager::Instance();
  // Without an effect manager the shot simply has no kick.
  if (!effects) return;
  FireKick* kick = effects->Create<FireKick>();
  // A short tip up and back; a new shot starts it again.
  kick->Length = 0.3f;
  kick->FadeIn = 0.0f;
  kick->FadeOut = 0.0f;
  kick->KickTime = 0.05f;
  kick->KickAngle = kickPower;
  kick->Play();
}

bool WeaponController::OwnerIsHero() const {
  // The cast compares both pointers as HitEntity, the type that Owner holds. Without a player the
  // answer is false, even when Owner is unset too.
  return player && Owner.get() == static_cast<const HitEntity*>(player.get());
}

void WeaponController::ShowAmmoText(bool show) {
  // The hero check keeps another body from switching the counter when it draws or puts away a gun.
  if (vg::Text* text = AmmoText.get(); text && OwnerIsHero()) text->object().setActive(show);
}

void WeaponController::UpdateAmmoText() {
  // When the hand holds no gun the cast gives null, and the overload leaves the text as it was.
  UpdateAmmoText(dynamic_cast<RangedWeapon*>(currentWeapon_.get()));
}

void WeaponController::UpdateAmmoText(RangedWeapon* weapon) {
  vg::Text* text = AmmoText.get();
  if (!text || !weapon || !OwnerIsHero()) return;
  text->text = weapon->AmmoCountText();
}

void WeaponController::InflictDamageEvent(Weapon* weapon, HitEntity* owner, HitEntity* victim,
                                          vg::Vec3 hitPos, vg::Vec3 hitVector,
                                          float defenceReduction) {
  // A hit without a victim is dropped, but a null owner is passed on as it is.
  if (!weapon || !victim) return;
  // Only melee hits from a body with a Player are scaled. With Damage 10 and a multiplier of 1.5
  // the victim takes 15, while a gun or an NPC deals the plain 10.
  float multiplier = 1.0f;
  if (player && weapon->Archetype == WeaponArchetype::Melee)
    multiplier = meleeWeaponDamageMultipler;
  victim->OnHit(weapon->WeaponDamageType, owner, multiplier * weapon->Damage, hitPos, hitVector,
                defenceReduction);
}

void WeaponController::RechargeStarted(Weapon* weapon) {
  if (auto* gun = dynamic_cast<RangedWeapon*>(weapon)) gun->PlayRechargeSound(AudioSource.get());
}

void WeaponController::UpdatePlayerStats() {
  Player* hero = player.get();
  // Without stats the multiplier keeps its last value.
  if (!hero || !hero->Stats()) return;
  meleeWeaponDamageMultipler = hero->Stats()->GetPlayerStat(StatsList::MeleeWeaponDamage);
  if (auto* melee = dynamic_cast<MeleeWeapon*>(WeaponSet.WeaponInSlot(1))) melee->UpdateStats(hero);
}

// ---- the weapon in hand --------------------------------------------------------

void WeaponController::SetCurrentWeapon(Weapon* weapon) {
  // The order matters: the old weapon is unhooked and hidden while it is still current, and
  // OnChangeWeapon runs with the new one already in hand but before its Init. Passing the same
  // weapon does nothing, so it is not set up twice; passing null empties the hand.
  // currentSlotIndex is left to the callers.
  Weapon* old = currentWeapon_.get();
  if (old == weapon) return;
  if (old) DeInitWeapon(old);
  currentWeapon_ = weapon;
  OnChangeWeapon(old, weapon);
  InitWeapon();
}

void WeaponController::InitWeapon() {
  Weapon* w = currentWeapon_.get();
  if (!w) return;
  if (vg::UiImage* icon = WeaponImage.get(); icon && OwnerIsHero()) icon->spriteName = w->image;
  w->object().setActive(true);
  w->Init();
  // Both events are cleared before adding, so a weapon taken out again reports once. A second
  // damage listener would make each hit count twice.
  w->PerformAttackEvent.clear();
  w->PerformAttackEvent.add([this](Weapon* x) { PerformAttackEvent(x); }, *this);
  w->InflictDamageEvent.clear();
  w->InflictDamageEvent.add(
      [this](Weapon* x, HitEntity* owner, HitEntity* victim, vg::Vec3 at, vg::Vec3 v, float r) {
        InflictDamageEvent(x, owner, victim, at, v, r);
      },
      *this);
  // Only guns without an energy cost show the ammo counter and report ammo changes; an energy gun
  // hides the counter just as a melee weapon does.
  if (auto* gun = dynamic_cast<RangedWeapon*>(w); gun && gun->EnergyCost == 0.0f) {
    gun->AmmoChangedEvent.add([this](Weapon* x) { AmmoChanged(x); }, *this);
    gun->RechargeStartedEvent.add([this](Weapon* x) { RechargeStarted(x); }, *this);
    ShowAmmoText(true);
    UpdateAmmoText();
  } else {
    ShowAmmoText(false);
  }
}

// Does not touch currentWeapon_: each caller replaces or clears it right afterwards.
void WeaponController::DeInitWeapon(Weapon* weapon) {
  if (!weapon) return;
  // The listeners go before DeInit, so an attack or hit raised while the weapon is being put away
  // no longer reaches this body.
  weapon->PerformAttackEvent.clear();
  weapon->InflictDamageEvent.clear();
  weapon->DeInit();
  ShowAmmoText(false);
  weapon->object().setActive(false);
}

// Takes the slot's weapon in hand and returns true, also when it was there already. A refusal
// leaves both the hand and currentSlotIndex unchanged; a locked set refuses without an error.
bool WeaponController::ChooseSlot(int slotIndex) {
  if (WeaponSet.Locked) return false;
  if (!WeaponSet.InRange(slotIndex)) {
    vg::log::error(SlotName(slotIndex) + " is outside the set of " +
                       std::to_string(WeaponSet.Count()) + " slots; the weapon in hand stays",
                   &object());
    return false;
  }
  Weapon* w = WeaponSet.WeaponInSlot(slotIndex);
  if (!w) {
    vg::log::error(SlotName(slotIndex) + " is empty; the weapon in hand stays", &object());
    return false;
  }
  SetCurrentWeapon(w);
  currentSlotIndex = slotIndex;
  return true;
}

void WeaponController::ActivateFists() {
  if (WeaponSet.Locked) return;
  const int fists = WeaponSet.FirstSlotOfType(WeaponSlotTypes::None);
  Weapon* w = WeaponSet.WeaponInSlot(fists);
  // Covers a set without a slot of type None as well as an empty fists slot: the weapon in hand
  // stays.
  if (!w) return;
  SetCurrentWeapon(w);
  currentSlotIndex = fists;
}

bool WeaponController::ActivateWeaponByType(WeaponArchetype archetype) {
  // This works on the Weapons list and not on the slots, so currentSlotIndex stays as it is. A
  // list with a single entry offers nothing to change to.
  if (Weapons.size() <= 1) return false;
  for (auto& ref : Weapons) {
    Weapon* w = ref.get();
    if (!w || w->Archetype != archetype) continue;
    // When a ranged weapon is wanted, an entry must be a gun with ammo left: of two guns with 0
    // and 12 rounds, the second is taken.
    if (auto* gun = dynamic_cast<RangedWeapon*>(w);
        archetype == WeaponArchetype::Ranged && (!gun || gun->AmmoCount() <= 0))
      continue;
    SetCurrentWeapon(w);
    return true;
  }
  return false;
}

void WeaponController::SwitchWeapon(bool right) {
  if (Weapons.size() <= 1) return;
  const int n = static_cast<int>(Weapons.size());
  // Adding n before the second remainder keeps a negative step in range. With 3 weapons, left from
  // 0 gives (-1 % 3 + 3) % 3 = 2, and right from 2 gives 0.
  currentWeaponIndex = ((currentWeaponIndex + (right ? 1 : -1)) % n + n) % n;
  InitWeapon(currentWeaponIndex);
}

void WeaponController::InitWeapon(int index) {
  // An unset entry leaves the weapon in hand, although SwitchWeapon has already moved its index
  // on.
  if (Weapon* w = GetWeapon(index)) SetCurrentWeapon(w);
}

Weapon* WeaponController::GetWeapon(const std::string& name) const {
  if (Weapons.empty()) return nullptr;
  for (const auto& w : Weapons)
    if (w && w->object().name() == name) return w.get();
  // An unknown name yields the first entry, so a result does not prove that the name was found.
  return Weapons.front().get();
}

Weapon* WeaponController::GetWeapon(int index) const {
  if (Weapons.empty()) return nullptr;
  const int n = static_cast<int>(Weapons.size());
  // Any index wraps around: with 4 weapons, -1 gives entry 3 and 5 gives entry 1.
  return Weapons[static_cast<size_t>((index % n + n) % n)].get();
}

void WeaponController::AddWeaponInList(Weapon* weapon) {
  if (!weapon) return;
  // A weapon is listed once at most, however often it is added here.
  if (std::none_of(Weapons.begin(), Weapons.end(), [weapon](auto& w) { return w == weapon; }))
    Weapons.emplace_back(weapon);
}

void WeaponController::RemoveWeaponFromList(Weapon* weapon) {
  // The switch to melee has to come before the erase. ActivateWeaponByType refuses a list of one,
  // so with two entries, erasing first would leave the hand as it was.
  ActivateWeaponByType(WeaponArchetype::Melee);
  std::erase_if(Weapons, [weapon](auto& w) { return w == weapon; });
}

bool WeaponController::CheckIsThisWeaponControllerWeapon(const Weapon* weapon) const {
  // An empty hand never matches, not even a null weapon.
  return weapon && currentWeapon_.get() == weapon;
}

void WeaponController::ShowWeapon() {
  if (Weapon* w = currentWeapon_.get())
    for (auto& part : w->WeaponObjects)
      if (part) part->setActive(true);
}

void WeaponController::HideWeapon() {
  // The weapon's own object is skipped even if it is listed, because switching it off would
  // deactivate the weapon itself and not just hide its parts.
  if (Weapon* w = currentWeapon_.get())
    for (auto& part : w->WeaponObjects)
      if (part && part.get() != &w->object()) part->setActive(false);
}

void WeaponController::CheckReloadOnWakeUp() {
  // Only an empty cartridge is refilled this way; a partly used one stays as it is.
  if (auto* gun = dynamic_cast<RangedWeapon*>(currentWeapon_.get()); gun && gun->IsCartridgeEmpty())
    gun->RechargeFinish();
}

// ---- slots ---------------------------------------------------------------------

WeaponSlotTypes WeaponController::GetTargetSlot(const Weapon* weapon) {
  if (!weapon) return WeaponSlotTypes::None;
  // Weapon types share slots: rifles and shotguns go to Main, pistols and SMGs to Additional. A
  // null weapon counts as None, the type of the fists' slot.
  switch (weapon->Type) {
    case WeaponTypes::None:
      return WeaponSlotTypes::None;
    case WeaponTypes::Melee:
      return WeaponSlotTypes::Melee;
    case WeaponTypes::Pistol:
      return WeaponSlotTypes::Additional;
    case WeaponTypes::Rifle:
      return WeaponSlotTypes::Main;
    case WeaponTypes::Heavy:
      return WeaponSlotTypes::Heavy;
    case WeaponTypes::Shotgun:
      return WeaponSlotTypes::Main;
    case WeaponTypes::SMG:
      return WeaponSlotTypes::Additional;
  }
  // Reached only by a Type value that none of the cases lists.
  return WeaponSlotTypes::Universal;
}

int WeaponController::StoredSlotItem(int slotIndex) {
  // 0 means that no item is stored; UnEquipWeapon writes the same value.
  return BaseProfile::ResolveValue<int>(SlotKey(slotIndex), 0);
}

const WeaponController::Lend* WeaponController::FindLend(int slotIndex) const {
  for (const Lend& l : lent_)
    if (l.slot == slotIndex) return &l;
  return nullptr;
}

// The pointer aims into lent_, so adding or erasing a loan makes it invalid.
WeaponController::Lend* WeaponController::FindLend(int slotIndex) {
  for (Lend& l : lent_)
    if (l.slot == slotIndex) return &l;
  return nullptr;
}

// Returns the item id stored before the call, or -1 when nothing could be equipped. A permanent
// weapon is written to the profile, a temporary one is not. With 5 stored, lending 9 returns 5 and
// keeps 5 stored. Equipping 7 for good then stores 7 and returns 5, while 9 stays in the slot
// until it is returned.
int WeaponController::EquipWeapon(int itemId, const vg::TemplateRef& weapon, int slotIndex,
                                  bool temporary) {
  if (WeaponSet.Locked) return -1;
  if (!WeaponSet.InRange(slotIndex)) {
    vg::log::error(SlotName(slotIndex) + " is outside the set of " +
                       std::to_string(WeaponSet.Count()) + " slots; nothing equipped",
                   &object());
    return -1;
  }
  // Read before anything is stored, or the new id would be returned as the previous one.
  const int previous = StoredSlotItem(slotIndex);
  WeaponSlot& slot = WeaponSet.Slots[static_cast<size_t>(slotIndex)];
  Lend* lend = FindLend(slotIndex);
  if (!temporary && lend) {
    // The hero's own choice changes beneath the lent weapon, which stays until given back.
    BaseProfile::StoreValue<int>(itemId, SlotKey(slotIndex));
    if (Weapon* own = lend->ownInstance.get()) {
      // The real slot holds the lent weapon, so the own instance goes through a throwaway slot to
      // be released.
      WeaponSlot aside;
      aside.WeaponInstance = own;
      ReleaseInstance(aside);
    }
    // Without an instance, ReturnLent later builds one from the new template.
    lend->ownInstance = nullptr;
    lend->ownPrefab = weapon;
    return previous;
  }
  if (temporary && !lend) {
    // Only the first loan notes the slot in hand, and it must do so before ActivateFists below
    // changes currentSlotIndex.
    if (lent_.empty()) slotBeforeLend_ = currentSlotIndex;
    // The own weapon is put aside, not pooled, so it comes back as it was.
    lent_.push_back({slotIndex, itemId, slot.WeaponPrefab, slot.WeaponInstance});
  }
  // The hand lets go of this slot before its weapon is replaced. The new weapon is not drawn here;
  // that takes a later ChooseSlot.
  if (slotIndex == currentSlotIndex) ActivateFists();
  if (temporary) {
    // lend was looked up before the push above, so null still means a new loan. A loan replacing
    // another changes only the item id, and the own weapon already waiting aside is not touched.
    if (lend) {
      lend->itemId = itemId;
    } else if (Weapon* own = slot.WeaponInstance.get()) {
      // Still true when ActivateFists could not change the hand, for example when the fists' own
      // slot is being lent.
      if (currentWeapon_ == own) {
        DeInitWeapon(own);
        currentWeapon_ = nullptr;
      }
      own->object().setActive(false);
      // Emptied so that UpdateWeaponSlotPlaceholder finds nothing to release; otherwise the own
      // weapon would go to the pool.
      slot.WeaponInstance = nullptr;
    }
  } else {
    BaseProfile::StoreValue<int>(itemId, SlotKey(slotIndex));
  }
  slot.WeaponPrefab = weapon;
  UpdateWeaponSlotPlaceholder(slotIndex);
  Weapon* w = WeaponSet.WeaponInSlot(slotIndex);
  // A gun given for a while shoots without limit.
  if (auto* gun = dynamic_cast<RangedWeapon*>(w)) gun->IsFiniteAmmo = !temporary;
  // Hands the hero's current stats on after a melee weapon has been equipped.
  if (dynamic_cast<MeleeWeapon*>(w)) UpdatePlayerStats();
  // The stored loadout is written by the shop's loadout code (StuffManager).
  return previous;
}

void WeaponController::UnEquipWeapon(int slotIndex) {
  if (WeaponSet.Locked || !WeaponSet.InRange(slotIndex)) return;
  // If this is the fists' own slot, the call changes nothing and ReleaseInstance below empties the
  // hand.
  if (slotIndex == currentSlotIndex) ActivateFists();
  // Emptied, a lent slot loses the lend and the own weapon waiting aside alike.
  for (size_t i = 0; i < lent_.size(); ++i)
    if (lent_[i].slot == slotIndex) {
      WeaponSlot aside;
      aside.WeaponInstance = lent_[i].ownInstance;
      ReleaseInstance(aside);
      lent_.erase(lent_.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  BaseProfile::StoreValue<int>(0, SlotKey(slotIndex));
  WeaponSlot& slot = WeaponSet.Slots[static_cast<size_t>(slotIndex)];
  slot.WeaponPrefab = vg::TemplateRef();
  ReleaseInstance(slot);
}

bool WeaponController::ReturnLentWeapon(int slotIndex) {
  for (size_t i = 0; i < lent_.size(); ++i)
    if (lent_[i].slot == slotIndex) {
      ReturnLent(i);
      return true;
    }
  return false;
}

// Each pass erases the last loan, so the loop ends once lent_ is empty.
void WeaponController::ReturnLentWeapons() {
  while (!lent_.empty()) ReturnLent(lent_.size() - 1);
}

void WeaponController::ReturnLent(size_t lendIndex) {
  // Taken out of the list first, so that lent_.empty() below speaks of the other loans only.
  Lend lend = std::move(lent_[lendIndex]);
  lent_.erase(lent_.begin() + static_cast<std::ptrdiff_t>(lendIndex));
  if (!WeaponSet.InRange(lend.slot)) return;
  WeaponSlot& slot = WeaponSet.Slots[static_cast<size_t>(lend.slot)];
  Weapon* lentWeapon = slot.WeaponInstance.get();
  // Noted before ReleaseInstance, which clears currentWeapon_ when the lent weapon is in hand.
  const bool inHand = lentWeapon && currentWeapon_ == lentWeapon;
  // The pooled gun goes back as its template made it, limits and all.
  if (auto* gun = dynamic_cast<RangedWeapon*>(lentWeapon)) {
    // Must be read while the slot still names the lent template. EquipWeapon lifted the ammo limit
    // for the loan; if the template cannot be found, ammo becomes finite.
    vg::SceneObject* proto = slot.WeaponPrefab.get();
    const RangedWeapon* made = proto ? proto->getComponent<RangedWeapon>() : nullptr;
    gun->IsFiniteAmmo = made ? made->IsFiniteAmmo : true;
  }
  ReleaseInstance(slot);
  slot.WeaponPrefab = lend.ownPrefab;
  // An own weapon put aside returns with its state intact; one that was changed during the loan
  // has no instance yet and is built from its template.
  if (Weapon* own = lend.ownInstance.get())
    slot.WeaponInstance = own;
  else if (!slot.WeaponPrefab.empty())
    UpdateWeaponSlotPlaceholder(lend.slot);
  // A hand that holds some other weapon is left alone.
  if (!inHand && currentWeapon_) return;
  // The hand goes back to what it held before the lend (the fists when that is gone).
  int hand = lent_.empty() ? slotBeforeLend_ : -1;
  // While other loans remain, the index is -1 and the fists are taken; only the last return goes
  // by slotBeforeLend_.
  if (!WeaponSet.WeaponInSlot(hand)) hand = WeaponSet.FirstSlotOfType(WeaponSlotTypes::None);
  if (Weapon* w = WeaponSet.WeaponInSlot(hand)) {
    SetCurrentWeapon(w);
    currentSlotIndex = hand;
  }
}

// Empties the slot, then the hand if it held this weapon, and only then gives the object up. It
// goes to the pool, or is destroyed when there is no pool or the pool does not take it.
void WeaponController::ReleaseInstance(WeaponSlot& slot) {
  Weapon* w = slot.WeaponInstance.get();
  slot.WeaponInstance = nullptr;
  if (!w) return;
  // Without this step the released weapon would stay hooked to this body and currentWeapon_ would
  // still refer to it.
  if (currentWeapon_ == w) {
    DeInitWeapon(w);
    currentWeapon_ = nullptr;
  }
  if (!PoolManager::Exists() || !PoolManager::Instance().ReturnToPool(&w->object()))
    vg::engine().destroy(&w->object());
}

vg::SceneObject* WeaponController::WeaponsPlaceholder() {
  // A holder made by an earlier call is found here by its name, so a hand does not collect
  // several.
  if (vg::Transform* found = FindBelow(transform(), PlaceholderName)) return &found->object();
  if (PlaceholderBone.empty()) return nullptr;
  vg::Transform* hand = FindBelow(transform(), PlaceholderBone);
  if (!hand) return nullptr;
  // The rig carries no holder of its own: the hand gets one, which a model swap moves along.
  vg::Scene* scene = hand->object().scene();
  if (!scene) return nullptr;
  vg::SceneObject* holder = scene->createObject(PlaceholderName);
  holder->transform().setParent(hand, false);
  holder->transform().setLocalRotation(PlaceholderRotation);
  return holder;
}

// Rebuilds the slot's instance from its template. The old instance is released first, so a failure
// on the way leaves the slot empty and not with the former weapon.
void WeaponController::UpdateWeaponSlotPlaceholder(int slotIndex) {
  if (!WeaponSet.InRange(slotIndex)) return;
  WeaponSlot& slot = WeaponSet.Slots[static_cast<size_t>(slotIndex)];
  ReleaseInstance(slot);
  if (slot.WeaponPrefab.empty()) return;
  vg::SceneObject* prototype = slot.WeaponPrefab.get();
  if (!prototype) {
    vg::log::error(SlotName(slotIndex) + ": no template \"" + slot.WeaponPrefab.name +
                       "\"; the slot stays empty",
                   &object());
    return;
  }
  if (!prototype->getComponent<Weapon>()) {
    vg::log::error(SlotName(slotIndex) + ": template \"" + slot.WeaponPrefab.name +
                       "\" holds no Weapon; the slot stays empty",
                   &object());
    return;
  }
  // Looked up once per slot and then kept. Without a holder, the weapon hangs on the body itself.
  if (!slot.Placeholder) slot.Placeholder = WeaponsPlaceholder();
  vg::SceneObject* parent = slot.Placeholder ? slot.Placeholder.get() : &object();
  vg::SceneObject* instance = nullptr;
  try {
    instance = PoolManager::Exists() ? PoolManager::Instance().GetFromPool(*prototype)
                                     : vg::engine().instantiate(*prototype, &parent->transform());
  } catch (const PoolManager::PoolError& e) {
    // A full pool leaves this slot empty; the body keeps what else it holds.
    vg::log::error(SlotName(slotIndex) + ": " + e.what() + "; the slot stays empty", &object());
    return;
  }
  if (!instance) return;
  // The pool is given no parent, so the parent is set here for both sources, and the local pose is
  // reset so that the weapon sits exactly on its holder.
  instance->transform().setParent(&parent->transform(), false);
  instance->transform().setLocalRotation(vg::Quat::identity());
  instance->transform().setLocalPosition(vg::Vec3::zero());
  instance->transform().setLocalScale(vg::Vec3::one());
  // Waits inactive in the slot until InitWeapon switches it on.
  instance->setActive(false);
  slot.WeaponInstance = instance->getComponent<Weapon>();
}

// ---- answers for the body --------------------------------------------------------

WeaponArchetype WeaponController::CurrentArchetype() const {
  // An empty hand counts as melee.
  return currentWeapon_ ? currentWeapon_->Archetype : WeaponArchetype::Melee;
}

const char* WeaponController::CurrentWeaponName() const {
  const int fists = WeaponSet.FirstSlotOfType(WeaponSlotTypes::None);
  // An empty hand and the weapon in the fists' slot give the same name, so callers see one answer
  // for an unarmed body.
  if (!currentWeapon_ || currentWeapon_ == WeaponSet.WeaponInSlot(fists)) return "Fists";
  return currentWeapon_->object().name().c_str();
}

int WeaponController::CurrentRangedWeaponType() const {
  auto* gun = dynamic_cast<const RangedWeapon*>(currentWeapon_.get());
  // No gun is -1, unlike the melee counterpart below, which answers 0 without a melee weapon.
  return gun ? static_cast<int>(gun->RangedWeaponType) : -1;
}

int WeaponController::CurrentMeleeWeaponType() const {
  auto* melee = dynamic_cast<const MeleeWeapon*>(currentWeapon_.get());
  return melee ? static_cast<int>(melee->MeleeType) : 0;
}

bool WeaponController::CurrentWeaponHasAmmo() const {
  auto* gun = dynamic_cast<const RangedWeapon*>(currentWeapon_.get());
  // Anything that is not a gun, an empty hand included, counts as having ammo, so this test alone
  // holds back only an empty gun.
  return !gun || gun->AmmoCount() > 0;
}

int WeaponController::CurrentAmmoType() const {
  return currentWeapon_ ? static_cast<int>(currentWeapon_->AmmoType) : -1;
}

bool WeaponController::CurrentWeaponUsesEnergy() const {
  auto* gun = dynamic_cast<const RangedWeapon*>(currentWeapon_.get());
  // The same condition by which InitWeapon leaves the ammo counter hidden.
  return gun && gun->EnergyCost != 0.0f;
}

RangedAttackState WeaponController::CurrentRangedAttackState() const {
  auto* gun = dynamic_cast<RangedWeapon*>(currentWeapon_.get());
  return gun ? gun->GetRangedAttackState() : RangedAttackState::None;
}

MeleeAttackState WeaponController::CurrentMeleeAttackState() const {
  auto* melee = dynamic_cast<MeleeWeapon*>(currentWeapon_.get());
  return melee ? melee->GetMeleeAttackState() : MeleeAttackState::None;
}

bool WeaponController::MeleeOnCooldown() const {
  auto* melee = dynamic_cast<const MeleeWeapon*>(currentWeapon_.get());
  return melee && melee->IsOnCooldown();
}

bool WeaponController::IsRecharging() const {
  auto* gun = dynamic_cast<const RangedWeapon*>(currentWeapon_.get());
  return gun && gun->IsRecharging;
}

float WeaponController::CurrentAttackDelay() const {
  const float delay = currentWeapon_ ? currentWeapon_->AttackDelay : 1.0f;
  // The result is always above 0: a weapon whose start has not run yet may still carry a delay of
  // 0, which becomes 1 here.
  return delay > 0.0f ? delay : 1.0f;
}

vg::Vec3 WeaponController::AimOffset() const {
  if (!currentWeapon_) return vg::Vec3::zero();
  // The weapon's offset has two axes, so z stays 0.
  return {currentWeapon_->AimOffset.x, currentWeapon_->AimOffset.y, 0.0f};
}
