// A massacre's forced gun: lent to the hero's slot of its kind for the task's
// length, never stored, and his own equipment back as it was however the task ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "QuestWorld.h"
#include "combat/MeleeWeapon.h"
#include "combat/RangedWeapon.h"
#include "combat/WeaponController.h"
#include "core/BaseProfile.h"
#include "economy/GameItemWeapon.h"
#include "economy/ItemsManager.h"
#include "economy/PlayerInfoManager.h"
#include "economy/PlayerStoreProfile.h"
#include "economy/ShopManager.h"
#include "economy/StuffManager.h"
#include "engine/core/Templates.h"
#include "npc/EntityManager.h"
#include "player/HitEntity.h"
#include "player/IPlayerDeadEvents.h"
#include "quests/MassacreTask.h"
#include "quests/QwestTimerManager.h"
#include "quests/QwestUIRecord.h"
#include "tests/economy/ShopKit.h"

namespace {

using Game::Character::Extras::EntityManager;
constexpr int kOwnShotgun = 303;
constexpr int kForcedRifle = 401;
constexpr int kMain = 3;  // fists, melee, additional, main

// A hero with fists, a designer's pistol, an empty melee slot and a shotgun of
// his own bought and equipped into the main slot; a rifle for the massacre.
struct Armed : ShopKit, questtest::QuestHub {
  HitEntity* hero = nullptr;
  WeaponController* wc = nullptr;
  GameItemWeapon* shotgun = nullptr;
  GameItemWeapon* rifle = nullptr;
  Weapon* ownShotgun = nullptr;

  Armed() {
    ShopManager::BoughtItemsCoins.clear();
    ShopManager::BoughtItemsGems.clear();
    PlayerStoreProfile::CurrentLoadout = Loadout::New();
    vg::Templates& templates = world.engine().templates();
    templates.create("TestFists")->addComponent<MeleeWeapon>();
    auto gun = [&](const char* name, WeaponTypes type) {
      auto* g = templates.create(name)->addComponent<RangedWeapon>();
      g->Type = type;
      g->AmmoCartridgeCapacity = 6;
      g->AmmoOutOfCartridgeCount = 12;
    };
    gun("TestPistol", WeaponTypes::Pistol);
    gun("TestShotgun", WeaponTypes::Shotgun);
    gun("TestRifle", WeaponTypes::Rifle);
    hero = world.add<HitEntity>("Hero");
    hero->Faction = Game::Factions::Faction::Player;
    wc = hero->object().addComponent<WeaponController>();
    auto slot = [](WeaponSlotTypes type, const char* weapon) {
      WeaponSlot s;
      s.WeaponSlotType = type;
      s.WeaponPrefab = vg::TemplateRef(weapon);
      return s;
    };
    wc->WeaponSet.Slots = {
        slot(WeaponSlotTypes::None, "TestFists"), slot(WeaponSlotTypes::Melee, ""),
        slot(WeaponSlotTypes::Additional, "TestPistol"), slot(WeaponSlotTypes::Main, "")};
    world.frames(1);
    wc->Initialization();
    BuildManagers(world);
    profile->weaponController = wc;
    shotgun = Item("Shotgun", kOwnShotgun, "TestShotgun");
    rifle = Item("Rifle", kForcedRifle, "TestRifle");
    items->Init();
    shop->Init();
    shop->Give(*shotgun, true);
    ownShotgun = wc->WeaponSet.WeaponInSlot(kMain);
    wc->ChooseSlot(2);  // the pistol in hand
  }
  GameItemWeapon* Item(const char* name, int id, const char* weapon) {
    return AddWeapon(world, name, id, weapon);
  }
  // A massacre of `victims` forcing the rifle, as its own quest.
  Qwest& Massacre(int victims, float timer = 0.0f) {
    auto q = std::make_unique<Qwest>();
    q->Name = q->QwestTitle = "Massacre";
    q->TimerValue = timer;
    q->ShowQwestCompletePanel = false;
    auto& task = static_cast<MassacreTask&>(q->AddTask(std::make_unique<MassacreTask>()));
    task.TaskText = "Take them down";
    task.WeaponItemID = kForcedRifle;
    task.RequiredVictimsCount = victims;
    pending.push_back(std::move(q));
    return *pending.back();
  }
  static MassacreTask& Task(Qwest& q) { return static_cast<MassacreTask&>(*q.TasksList[0]); }
  RangedWeapon* InHand() const { return dynamic_cast<RangedWeapon*>(wc->CurrentWeapon()); }
  // The stored loadout as a later launch reads it.
  Loadout StoredLoadout() const {
    return BaseProfile::GetValue<Loadout>(PlayerStoreProfile::LoadoutKey);
  }
  // The hero as before the task: his shotgun (finite) in the main slot, the pistol in hand,
  // nothing lent or locked, the stored and live loadout naming the shotgun.
  void ExpectOwnEquipment() {
    EXPECT_FALSE(wc->HasLentWeapons());
    EXPECT_FALSE(wc->WeaponSet.Locked);
    EXPECT_EQ(wc->WeaponSet.WeaponInSlot(kMain), ownShotgun);
    auto* own = dynamic_cast<RangedWeapon*>(ownShotgun);
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(own->IsFiniteAmmo);
    EXPECT_EQ(wc->CurrentSlotIndex(), 2);
    EXPECT_EQ(wc->CurrentWeapon(), wc->WeaponSet.WeaponInSlot(2));
    EXPECT_EQ(wc->WeaponSet.Slots[kMain].WeaponPrefab.name, "TestShotgun");
    EXPECT_EQ(PlayerStoreProfile::CurrentLoadout.Weapons.at("WeaponSlot3"), kOwnShotgun);
    EXPECT_EQ(StoredLoadout().Weapons.at("WeaponSlot3"), kOwnShotgun);
    EXPECT_EQ(WeaponController::StoredSlotItem(kMain), kOwnShotgun);
  }
};

struct ForcedWeapon : ::testing::Test, Armed {};

TEST_F(ForcedWeapon, TheRifleIsInHandWithEndlessAmmunitionAndTheSetLocked) {
  Qwest& q = Massacre(3);
  StartHub();
  ASSERT_TRUE(hub->StartQwest(q));
  MassacreTask& task = Task(q);
  EXPECT_EQ(task.ForcedSlot(), kMain);
  EXPECT_EQ(task.defaultWeaponID, kOwnShotgun);
  EXPECT_TRUE(wc->IsLentSlot(kMain));
  ASSERT_NE(InHand(), nullptr);
  EXPECT_EQ(wc->CurrentWeapon(), wc->WeaponSet.WeaponInSlot(kMain));
  EXPECT_NE(wc->CurrentWeapon(), ownShotgun);
  EXPECT_EQ(InHand()->Type, WeaponTypes::Rifle);
  EXPECT_FALSE(InHand()->IsFiniteAmmo);
  EXPECT_FALSE(ownShotgun->object().activeSelf());
  EXPECT_TRUE(wc->WeaponSet.Locked);
  EXPECT_FALSE(wc->ChooseSlot(2));
  // Neither the live nor the stored loadout ever names the lent rifle.
  EXPECT_EQ(PlayerStoreProfile::CurrentLoadout.Weapons.at("WeaponSlot3"), kOwnShotgun);
  EXPECT_EQ(WeaponController::StoredSlotItem(kMain), kOwnShotgun);
  EXPECT_FALSE(stuff->AlredyEquiped(*rifle));
}

// However the task ends, the hero's own equipment comes back as it was.
TEST(ForcedWeaponEnds, EveryEndOfTheTaskGivesTheHeroHisOwnWeaponsBack) {
  struct End {
    const char* how;
    float timer;
    std::function<void(Armed&, Qwest&)> end;
    bool done;
  } ends[] = {
      {"done at the third kill", 0.0f,
       [](Armed& f, Qwest&) {
         auto* person = f.world.add<HitEntity>("Person");
         for (int i = 0; i < 3; ++i) EntityManager::Instance().PlayerKillEvent.invoke(person);
       },
       true},
      {"failed by the clock", 2.0f, [](Armed& f, Qwest&) { f.world.seconds(2.5f); }, false},
      {"cancelled from the quest list", 0.0f,
       [](Armed& f, Qwest& q) {
         auto* record = f.world.add<QwestUIRecord>("Record");
         record->qwest = &q;
         record->CancelQwest();
       },
       false},
  };
  for (const End& e : ends) {
    SCOPED_TRACE(e.how);
    Armed f;
    f.world.add<QwestTimerManager>("Timer");
    Qwest& q = f.Massacre(3, e.timer);
    f.StartHub();
    ASSERT_TRUE(f.hub->StartQwest(q));
    ASSERT_TRUE(f.wc->IsLentSlot(kMain));
    e.end(f, q);
    EXPECT_FALSE(f.Active(q));
    EXPECT_EQ(f.Available(q), !e.done);
    EXPECT_EQ(f.Task(q).ForcedSlot(), -1);
    f.ExpectOwnEquipment();
  }
}

// Death does not end a massacre: the hero gets up still holding the lent rifle
// and finishes with it; his own shotgun comes back at the end.
TEST_F(ForcedWeapon, TheHeroDiesAndGetsUpWithTheLentRifleUntilTheTaskEnds) {
  Qwest& q = Massacre(2);
  StartHub();
  ASSERT_TRUE(hub->StartQwest(q));
  Weapon* lent = wc->CurrentWeapon();
  hub->PlayerDead(DethType::Shooting);
  wc->ActivateFists();  // what climbing, swimming and dying ask for: refused while locked
  EXPECT_TRUE(Active(q));
  EXPECT_EQ(wc->CurrentWeapon(), lent);
  EXPECT_TRUE(wc->IsLentSlot(kMain));
  auto* person = world.add<HitEntity>("Person");
  EntityManager::Instance().PlayerKillEvent.invoke(person);
  EntityManager::Instance().PlayerKillEvent.invoke(person);
  EXPECT_FALSE(Active(q));
  ExpectOwnEquipment();
}

// Holding his own shotgun when the rifle takes its slot, he holds it again after.
TEST_F(ForcedWeapon, TheOwnWeaponInHandBeforeTheTaskIsInHandAfterIt) {
  ASSERT_TRUE(wc->ChooseSlot(kMain));
  Qwest& q = Massacre(1);
  StartHub();
  ASSERT_TRUE(hub->StartQwest(q));
  EXPECT_NE(wc->CurrentWeapon(), ownShotgun);
  EXPECT_FALSE(ownShotgun->object().activeSelf());
  EntityManager::Instance().PlayerKillEvent.invoke(world.add<HitEntity>("Person"));
  EXPECT_FALSE(Active(q));
  EXPECT_EQ(wc->CurrentWeapon(), ownShotgun);
  EXPECT_EQ(wc->CurrentSlotIndex(), kMain);
  EXPECT_TRUE(ownShotgun->object().activeSelf());
  EXPECT_TRUE(dynamic_cast<RangedWeapon*>(ownShotgun)->IsFiniteAmmo);
}

// Saves during the task (the shop's, a pause's) store the hero's own loadout:
// read back through the profile store it names the shotgun, never the rifle.
TEST_F(ForcedWeapon, ASaveDuringTheTaskKeepsTheStoredLoadout) {
  Qwest& q = Massacre(5);
  StartHub();
  const Loadout before = StoredLoadout();
  ASSERT_TRUE(hub->StartQwest(q));
  PlayerStoreProfile::SaveLoadout();
  world.engine().sendApplicationPause(true);
  // The shop cannot take the own shotgun off or put another gun in while the set is locked.
  shop->Equip(*shotgun, false);
  shop->Give(*rifle, true);
  PlayerStoreProfile::LoadLoadout();
  EXPECT_EQ(PlayerStoreProfile::CurrentLoadout.Weapons, before.Weapons);
  EXPECT_EQ(StoredLoadout().Weapons, before.Weapons);
  EXPECT_EQ(StoredLoadout().Weapons.at("WeaponSlot3"), kOwnShotgun);
  EXPECT_EQ(WeaponController::StoredSlotItem(kMain), kOwnShotgun);
  EXPECT_TRUE(stuff->AlredyEquiped(*shotgun));
  EXPECT_FALSE(stuff->AlredyEquiped(*rifle));
  EXPECT_TRUE(wc->IsLentSlot(kMain));
  hub->QwestFailed(q);
  ExpectOwnEquipment();
}

// A later launch dresses the hero from the stored loadout: his own shotgun,
// whatever was lent when the game was left.
TEST_F(ForcedWeapon, LeftDuringTheTaskTheNextLaunchFindsTheOwnShotgunStored) {
  Qwest& q = Massacre(5);
  StartHub();
  ASSERT_TRUE(hub->StartQwest(q));
  world.engine().sendApplicationQuit();
  PlayerStoreProfile::CurrentLoadout = Loadout::New();
  PlayerStoreProfile::LoadLoadout();
  EXPECT_EQ(PlayerStoreProfile::CurrentLoadout.Weapons.at("WeaponSlot3"), kOwnShotgun);
  for (const auto& [key, id] : PlayerStoreProfile::CurrentLoadout.Weapons)
    EXPECT_NE(id, kForcedRifle) << key;
}

// The holder alone: a lend stores nothing, a second lend keeps the same own
// weapon aside, a permanent choice under a lend waits for the lend's end.
TEST_F(ForcedWeapon, TheHolderLendsWithoutStoringAndGivesTheOwnWeaponBack) {
  EXPECT_EQ(wc->EquipWeapon(kForcedRifle, vg::TemplateRef("TestRifle"), kMain, true), kOwnShotgun);
  EXPECT_EQ(WeaponController::StoredSlotItem(kMain), kOwnShotgun);
  EXPECT_EQ(wc->EquipWeapon(500, vg::TemplateRef("TestPistol"), kMain, true), kOwnShotgun);
  EXPECT_EQ(wc->WeaponSet.Slots[kMain].WeaponPrefab.name, "TestPistol");
  EXPECT_TRUE(wc->ReturnLentWeapon(kMain));
  EXPECT_FALSE(wc->ReturnLentWeapon(kMain));
  EXPECT_FALSE(wc->HasLentWeapons());
  EXPECT_EQ(wc->WeaponSet.WeaponInSlot(kMain), ownShotgun);
  EXPECT_EQ(WeaponController::StoredSlotItem(kMain), kOwnShotgun);

  // A lent pooled gun goes back with its template's limits.
  wc->EquipWeapon(kForcedRifle, vg::TemplateRef("TestRifle"), kMain, true);
  auto* lent = dynamic_cast<RangedWeapon*>(wc->WeaponSet.WeaponInSlot(kMain));
  ASSERT_NE(lent, nullptr);
  EXPECT_FALSE(lent->IsFiniteAmmo);
  EXPECT_EQ(wc->EquipWeapon(600, vg::TemplateRef("TestRifle"), kMain, false), kOwnShotgun);
  EXPECT_EQ(wc->WeaponSet.WeaponInSlot(kMain), lent);  // still lent
  EXPECT_EQ(WeaponController::StoredSlotItem(kMain), 600);
  wc->ReturnLentWeapons();
  EXPECT_TRUE(lent->IsFiniteAmmo);
  Weapon* own = wc->WeaponSet.WeaponInSlot(kMain);
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(wc->WeaponSet.Slots[kMain].WeaponPrefab.name, "TestRifle");
  EXPECT_TRUE(dynamic_cast<RangedWeapon*>(own)->IsFiniteAmmo);
  EXPECT_EQ(wc->CurrentSlotIndex(), 2);

  // Emptying a lent slot empties it: no lend, no own weapon aside, nothing stored.
  wc->EquipWeapon(kForcedRifle, vg::TemplateRef("TestRifle"), kMain, true);
  wc->UnEquipWeapon(kMain);
  EXPECT_FALSE(wc->HasLentWeapons());
  EXPECT_TRUE(wc->WeaponSlotIsEmpty(kMain));
  EXPECT_EQ(WeaponController::StoredSlotItem(kMain), 0);
  EXPECT_FALSE(wc->ReturnLentWeapon(kMain));
  EXPECT_TRUE(wc->WeaponSlotIsEmpty(kMain));
}

// Bad forced weapons leave the hero his own: an item that is no weapon, a kind
// the hero has no slot for.
TEST(ForcedWeaponBad, AForcedWeaponThatCannotBeLentLeavesTheHeroHisOwn) {
  struct Case {
    int id;
    const char* error;
  } cases[] = {{999, "is no weapon item"}, {402, "no slot of its kind"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    Armed f;
    f.world.engine().templates().create("TestBazooka")->addComponent<RangedWeapon>()->Type =
        WeaponTypes::Heavy;
    f.Item("Bazooka", 402, "TestBazooka");
    f.items->inited = false;
    Qwest& q = f.Massacre(2);
    f.Task(q).WeaponItemID = c.id;
    f.StartHub();
    ASSERT_TRUE(f.hub->StartQwest(q));
    EXPECT_TRUE(f.world.log().containsAt(vg::LogLevel::Error, c.error));
    EXPECT_FALSE(f.wc->HasLentWeapons());
    EXPECT_FALSE(f.wc->WeaponSet.Locked);
    EXPECT_TRUE(f.Active(q));
    f.hub->QwestFailed(q);
    f.ExpectOwnEquipment();
  }
}

}  // namespace
