/*
 * Counts the hero's kills until the required number is reached, then moves the quest on and calms
 * the police. TaskStart raises the hub's massacre flag, lends a weapon if one is set, subscribes
 * to kill events and creates a search object that marks targets. Finished undoes each of these and
 * zeroes the count. The weapon loan is remembered in forcedController and forcedSlot, which stay
 * empty when ForceWeapon gives up, so ReturnWeapon then has nothing to undo.
 */
#include "quests/MassacreTask.h"

#include "combat/Weapon.h"
#include "combat/WeaponController.h"
#include "economy/GameItemWeapon.h"
#include "economy/ItemsManager.h"
#include "economy/PlayerStoreProfile.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "npc/EntityManager.h"
#include "npc/FactionsManager.h"
#include "player/HitEntity.h"
#include "player/PlayerManager.h"
#include "quests/GameEventManager.h"
#include "quests/ICalmPolice.h"
#include "quests/SearchProcessing.h"
#include "vehicles/IVehicleStatus.h"

using Game::Character::Extras::EntityManager;

MassacreTask::~MassacreTask() {
  Unsubscribe();
}

void MassacreTask::Unsubscribe() {
  // Zero means not subscribed, so repeated calls are harmless. The listener captures this task, so
  // it must be removed before the task dies.
  if (killListener) EntityManager::Instance().PlayerKillEvent.remove(killListener);
  killListener = 0;
}

void MassacreTask::TaskStart() {
  // Only the hero in his own body fights the massacre; otherwise it waits for the next start.
  if (PlayerManager* players = PlayerManager::Instance())
    if (!players->PlayerIsDefault()) return;
  BaseTask::TaskStart();
  if (GameEventManager* hub = GameEventManager::Find()) hub->MassacreTaskActive = true;
  if (WeaponItemID != 0) ForceWeapon();
  // Drops a listener left from an earlier start, which would otherwise count each kill twice.
  Unsubscribe();
  killListener =
      EntityManager::Instance().PlayerKillEvent.add([this](HitEntity* e) { CheckForComplite(e); });
  if (vg::Engine::hasCurrent())
    if (vg::Scene* scene = vg::engine().scenes().activeScene()) {
      vg::SceneObject* go = scene->createObject(std::string("SearchProcessing_") + KindName());
      auto search = std::make_unique<SearchProcess<HitEntity>>();
      search->countMarks = MarksCount;
      search->markType = MarksTypeNPC;
      go->addComponent<SearchProcessing>()->Init(std::move(search));
      // Kept so that Finished can destroy the search object and its marks with it.
      searchGo = go;
    }
}

namespace {
// The default hero's holder; the loadout's own reference when no hero manager runs.
WeaponController* HeroWeapons() {
  if (PlayerManager* players = PlayerManager::Instance())
    if (auto* wc = dynamic_cast<WeaponController*>(players->DefaultWeaponController())) return wc;
  if (PlayerStoreProfile::Exists()) return PlayerStoreProfile::Instance().weaponController.get();
  return nullptr;
}
}  // namespace

void MassacreTask::ForceWeapon() {
  const std::string task =
      "MassacreTask \"" + TaskText + "\": weapon " + std::to_string(WeaponItemID);
  ItemsManager* items = ItemsManager::Instance();
  // Items are looked up by ID, so the registry is initialised first if nothing has done so yet.
  if (items && !items->inited) items->Init();
  auto* item = items ? dynamic_cast<GameItemWeapon*>(items->GetItem(WeaponItemID)) : nullptr;
  vg::SceneObject* proto = item ? item->Weapon.get() : nullptr;
  const Weapon* weapon = proto ? proto->getComponent<Weapon>() : nullptr;
  // A missing registry, an unknown ID, an item of another kind and a template without a Weapon all
  // end here; the massacre still runs.
  if (!weapon) {
    vg::log::error(task + " is no weapon item with a weapon template; the hero keeps his own");
    return;
  }
  WeaponController* wc = HeroWeapons();
  if (!wc) {
    vg::log::warning(task + ": no hero weapon holder; the hero keeps his own");
    return;
  }
  const int slot = wc->WeaponSet.FirstSlotOfType(WeaponController::GetTargetSlot(weapon));
  if (slot < 0) {
    vg::log::error(task + ": the hero has no slot of its kind; the hero keeps his own");
    return;
  }
  const int previous = wc->EquipWeapon(item->ID, item->Weapon, slot, true);
  // A negative result means nothing was equipped, so the loan fields stay unset.
  if (previous < 0) {
    vg::log::warning(task + ": the hero's weapon set is locked; the hero keeps what he holds");
    return;
  }
  defaultWeaponID = previous;
  forcedController = wc;
  forcedSlot = slot;
  // The lent weapon is brought to hand before the set is locked.
  wc->ChooseSlot(slot);
  wc->LockWeponSet();
}

void MassacreTask::ReturnWeapon() {
  // The lent gun goes and the hero's own weapon of that slot comes back as it
  // was, in hand what he held before; the stored loadout never named the lent
  // one, so nothing needs equipping again.
  if (WeaponController* wc = forcedController.get()) {
    // The lock set by ForceWeapon comes off before the lent weapon is handed back.
    wc->UnlockWeponSet();
    wc->ReturnLentWeapon(forcedSlot);
  }
  // Clearing the loan makes a second call do nothing.
  forcedController.reset();
  forcedSlot = -1;
}

void MassacreTask::CheckForComplite(HitEntity* enemy) {
  if (!enemy || enemy->object().getComponentInParent<IVehicleStatus>()) return;
  ++currVictimsCount;
  // Equality lets the ending run once: with 50 required, kill 49 returns here, kill 50 goes on,
  // and a 51st would return again.
  if (currVictimsCount != RequiredVictimsCount) return;
  Next();
  if (Game::Factions::FactionsManager::Exists()) {
    auto& factions = Game::Factions::FactionsManager::Instance();
    const float police = factions.GetPlayerRelationsValue(Game::Factions::Faction::Police);
    // The change is the current value negated, so a relation of -6 is answered with +6, bringing
    // it to neutral.
    factions.ChangePlayerRelations(Game::Factions::Faction::Police, -police);
  }
  if (ICalmPolice* police = ICalmPolice::Current()) police->CalmDownCops();
}

void MassacreTask::Finished() {
  BaseTask::Finished();
  if (GameEventManager* hub = GameEventManager::Find()) hub->MassacreTaskActive = false;
  ReturnWeapon();
  // A later start of the same task counts from zero again.
  currVictimsCount = 0;
  Unsubscribe();
  if (vg::SceneObject* go = searchGo.get()) vg::engine().destroy(go);
  searchGo.reset();
}

std::string MassacreTask::TaskStatus() const {
  return TaskText + "\nKilled  " + std::to_string(currVictimsCount) + "/" +
         std::to_string(RequiredVictimsCount);
}
