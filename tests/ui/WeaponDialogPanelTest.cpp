// In the open shop a weapon asks which slot it goes into: the dialog lights
// the slots of its kind and the universal ones, and the chosen button puts it
// there, moves it, or takes it out of its own slot.
#include <gtest/gtest.h>

#include "combat/MeleeWeapon.h"
#include "combat/RangedWeapon.h"
#include "combat/WeaponController.h"
#include "core/BaseProfile.h"
#include "economy/GameItemBonus.h"
#include "economy/GameItemWeapon.h"
#include "economy/StuffHelper.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "tests/combat/WeaponRange.h"
#include "tests/economy/ShopKit.h"
#include "ui/DialogSlotHelper.h"
#include "ui/UniversalYesNoPanel.h"
#include "ui/WeaponDialogPanel.h"

using Game::Factions::Faction;

namespace {

// Slots: fists, a pistol slot, a universal slot and a rifle slot.
struct SlotChoice : WeaponTests::WeaponRange, ShopKit {
  WeaponController* wc = nullptr;
  WeaponDialogPanel* dialog = nullptr;
  std::vector<DialogSlotHelper*> buttons;

  SlotChoice() {
    ShopManager::BoughtItemsCoins.clear();
    ShopManager::BoughtItemsGems.clear();
    PlayerStoreProfile::CurrentLoadout = Loadout::New();
    vg::Templates& templates = world.engine().templates();
    templates.create("TestFists")->addComponent<MeleeWeapon>()->AttackDelay = 0.5f;
    templates.create("TestPistol")->addComponent<RangedWeapon>()->Type = WeaponTypes::Pistol;
    HitEntity* hero = Holder("Hero", {0, 0, 0}, Faction::Player);
    wc = hero->object().addComponent<WeaponController>();
    WeaponSlot fists, pistol, universal, rifle;
    fists.WeaponSlotType = WeaponSlotTypes::None;
    fists.WeaponPrefab = vg::TemplateRef("TestFists");
    pistol.WeaponSlotType = WeaponSlotTypes::Additional;
    universal.WeaponSlotType = WeaponSlotTypes::Universal;
    rifle.WeaponSlotType = WeaponSlotTypes::Main;
    wc->WeaponSet.Slots = {fists, pistol, universal, rifle};
    world.frames(1);
    wc->Initialization();
    BuildScreen(world);
    profile->weaponController = wc;
    dialog = world.add<WeaponDialogPanel>("WeaponDialog", Dialogs());
    dialog->DialogPanelTypes = {ItemsTypes::Weapon};
    for (int slot = 0; slot < 4; ++slot) {
      buttons.push_back(AddSlotButton<DialogSlotHelper>(world, *dialog, slot));
    }
    shop->Links.DialogPanelPrefabs = {dialog};
  }
  GameItemWeapon* Pistol() {
    auto* g = world.add<GameItemWeapon>("Pistol", &items->object());
    g->ID = 302;
    g->Type = ItemsTypes::Weapon;
    g->ShopVariables.ItemIcon = "IconPistol";
    g->ShopVariables.price = 10;
    g->Weapon = vg::TemplateRef("TestPistol");
    return g;
  }
  int HeldIn(int slot) {
    auto& weapons = PlayerStoreProfile::CurrentLoadout.Weapons;
    auto found = weapons.find(Loadout::KeyFromWeaponSlot(slot));
    return found == weapons.end() ? 0 : found->second;
  }
  bool DialogShown() { return dialog->object().activeInHierarchy(); }
};

TEST(WeaponSlotDialog, TheSlotsOfTheWeaponsKindAndTheUniversalOnesAreOffered) {
  SlotChoice s;
  GameItemWeapon* pistol = s.Pistol();
  s.items->Init();
  s.shop->Init();
  EXPECT_FALSE(s.DialogShown());
  struct Case {
    int slot;
    bool fits;
  };
  const Case cases[] = {{0, false}, {1, true}, {2, true}, {3, false}, {7, false}, {-1, false}};
  for (const Case& c : cases)
    EXPECT_EQ(s.dialog->CheckAvailable(c.slot, *pistol), c.fits) << "slot " << c.slot;

  s.shop->Enable();
  ASSERT_TRUE(s.shop->OpenDialogPanel(*pistol));
  EXPECT_TRUE(s.DialogShown());
  EXPECT_TRUE(s.shop->Links.DialogPanelPlaceholder->activeSelf());
  for (const Case& c : cases) {
    if (c.slot < 0 || c.slot >= 4) continue;
    DialogSlotHelper* b = s.buttons[static_cast<size_t>(c.slot)];
    EXPECT_EQ(b->Available(), c.fits) << "slot " << c.slot;
    EXPECT_EQ(b->ButtonIcon->color, c.fits ? b->AvailavleColor : b->NotAvailavleColor);
    EXPECT_FALSE(b->ItemIcon->object().activeSelf());  // nothing of the shop's in it yet
  }
  s.shop->CloseDialogPanel();
  EXPECT_FALSE(s.DialogShown());
  EXPECT_FALSE(s.shop->Links.DialogPanelPlaceholder->activeSelf());
}

TEST(WeaponSlotDialog, BuyingInTheOpenShopAsksForTheSlotAndTheChoicePutsMovesAndTakesOut) {
  SlotChoice s;
  GameItemWeapon* pistol = s.Pistol();
  s.items->Init();
  s.shop->Init();
  s.shop->Enable();
  ASSERT_TRUE(s.shop->IsOpen());
  PlayerInfoManager::Instance()->ChangeInfoValue(PlayerInfoType::Money, 100, false);
  s.shop->Buy(*pistol);
  EXPECT_TRUE(s.shop->BoughtAlredy(*pistol));
  ASSERT_TRUE(s.DialogShown());  // not put anywhere before the player chooses
  EXPECT_EQ(s.HeldIn(1), 0);
  EXPECT_EQ(s.wc->WeaponSet.WeaponInSlot(1), nullptr);

  s.buttons[3]->OnClick();  // the rifle slot does not take it
  EXPECT_TRUE(s.DialogShown());
  EXPECT_EQ(s.HeldIn(3), 0);

  s.buttons[2]->OnClick();
  EXPECT_FALSE(s.DialogShown());
  EXPECT_EQ(s.HeldIn(2), 302);
  EXPECT_NE(s.wc->WeaponSet.WeaponInSlot(2), nullptr);

  ASSERT_TRUE(s.shop->OpenDialogPanel(*pistol));
  EXPECT_EQ(s.buttons[2]->ItemIcon->spriteName, "IconPistol");
  EXPECT_TRUE(s.buttons[2]->ItemIcon->object().activeSelf());
  s.buttons[1]->OnClick();  // another slot: it moves
  EXPECT_EQ(s.HeldIn(1), 302);
  EXPECT_EQ(s.HeldIn(2), 0);
  EXPECT_EQ(s.wc->WeaponSet.WeaponInSlot(2), nullptr);

  ASSERT_TRUE(s.shop->OpenDialogPanel(*pistol));
  s.buttons[1]->OnClick();  // its own slot: it comes out
  EXPECT_EQ(s.HeldIn(1), 0);
  EXPECT_FALSE(s.stuff->AlredyEquiped(*pistol));
  EXPECT_TRUE(s.shop->BoughtAlredy(*pistol));

  // The equip button of the unequipped weapon asks again; closing the shop closes it.
  s.shop->Equip(*pistol, false);
  EXPECT_TRUE(s.DialogShown());
  s.shop->Disable();
  EXPECT_FALSE(s.DialogShown());
}

// The dialog pictures what the hero holds, not what the profile names: a
// weapon the set was given shows its own picture, a stored id over an empty
// slot shows nothing.
TEST(WeaponSlotDialog, EachSlotShowsWhatTheHeroHoldsThere) {
  SlotChoice s;
  GameItemWeapon* pistol = s.Pistol();
  s.wc->WeaponSet.WeaponInSlot(0)->image = "Weapons/Fists";
  s.items->Init();
  s.shop->Init();
  s.shop->Enable();
  PlayerStoreProfile::CurrentLoadout.Weapons["WeaponSlot3"] = 302;
  ASSERT_TRUE(s.shop->OpenDialogPanel(*pistol));
  EXPECT_EQ(s.buttons[0]->ItemIcon->spriteName, "Weapons/Fists");
  EXPECT_TRUE(s.buttons[0]->ItemIcon->object().activeSelf());
  EXPECT_FALSE(s.buttons[3]->ItemIcon->object().activeSelf());
  s.buttons[1]->OnClick();
  ASSERT_TRUE(s.shop->OpenDialogPanel(*pistol));
  EXPECT_EQ(s.buttons[1]->ItemIcon->spriteName, "IconPistol");
  EXPECT_TRUE(s.buttons[1]->ItemIcon->object().activeSelf());
}

}  // namespace

namespace {

TEST(WeaponSlotDialog, AScreenWithoutAWeaponDialogTakesTheFirstFreeSlotOfItsKind) {
  SlotChoice s;
  s.shop->Links.DialogPanelPrefabs.clear();
  GameItemWeapon* pistol = s.Pistol();
  s.items->Init();
  s.shop->Init();
  s.shop->Enable();
  s.shop->Give(*pistol, true);
  EXPECT_EQ(s.HeldIn(1), 302);
  EXPECT_EQ(s.shop->DialogPanel(), nullptr);
}

}  // namespace

namespace {

// The universal slot is sold for 25 gems: its button offers it first.
struct SlotForSale : SlotChoice {
  GameItemBonus* unlock = nullptr;
  UniversalYesNoPanel* confirm = nullptr;
  vg::Button* yes = nullptr;
  vg::Text* header = nullptr;
  vg::Text* message = nullptr;

  SlotForSale() {
    UniversalYesNoPanel::CanShow = true;
    wc->WeaponSet.Slots[2].BuyToUnlock = 206;
    wc->WeaponSet.Slots[3].BuyToUnlock = 206;  // a rifle slot: the pistol never asks for it
    unlock = world.add<GameItemBonus>("ExtraSlot", &items->object());
    unlock->ID = 206;
    unlock->Type = ItemsTypes::Bonus;
    unlock->BonusType = BonusTypes::WeaponSlot;
    unlock->ShopVariables.Name = "Extra weapon slot";
    unlock->ShopVariables.ItemIcon = "IconSlotLock";
    unlock->ShopVariables.price = 25;
    unlock->ShopVariables.gemPrice = true;
    unlock->ShopVariables.InstantEquip = true;
    vg::SceneObject* root = world.create("Confirm");
    vg::SceneObject* content = world.create("Content", root);
    yes = world.add<vg::Button>("Yes", content);
    header = world.add<vg::Text>("Header", content);
    message = world.add<vg::Text>("Message", content);
    confirm = root->addComponent<UniversalYesNoPanel>();
    confirm->Content = content;
    confirm->HeaderText = header;
    confirm->MessageText = message;
    confirm->YesButton = yes;
  }
  int Gems() { return PlayerInfoManager::Gems(); }
};

TEST(WeaponSlotForSale, ALockedSlotOffersItselfForGemsAndOpensOnceBought) {
  struct Case {
    const char* name;
    int gems;
    bool yesEnabled;
    int gemsAfter;
    bool opened;
  };
  const Case cases[] = {{"gems short", 24, false, 24, false}, {"enough gems", 25, true, 0, true}};
  for (const Case& c : cases) {
    SlotForSale s;
    GameItemWeapon* pistol = s.Pistol();
    s.items->Init();
    s.shop->Init();
    s.shop->Enable();
    PlayerInfoManager::Instance()->ChangeInfoValue(PlayerInfoType::Gems, c.gems, false);
    ASSERT_TRUE(s.shop->OpenDialogPanel(*pistol)) << c.name;
    DialogSlotHelper* sold = s.buttons[2];
    EXPECT_TRUE(sold->Available()) << c.name;  // its kind fits: the click offers the slot
    EXPECT_TRUE(sold->BuyFirst) << c.name;
    EXPECT_EQ(sold->ItemIcon->spriteName, s.shop->ShopIcons.LockedSlotSprite) << c.name;
    EXPECT_FALSE(s.buttons[1]->BuyFirst) << c.name;
    EXPECT_FALSE(s.buttons[3]->Available()) << c.name;

    sold->OnClick();
    ASSERT_TRUE(s.confirm->IsShown()) << c.name;
    EXPECT_EQ(s.header->text, "Buy slot?");
    EXPECT_EQ(s.message->text, "Do you realy want to buy Extra weapon slot for 25 gems?");
    EXPECT_EQ(s.yes->interactable, c.yesEnabled) << c.name;
    EXPECT_EQ(s.HeldIn(2), 0) << c.name << ": the offer puts nothing in";
    s.confirm->YesClick();  // even a stale yes buys only what is affordable
    EXPECT_EQ(s.Gems(), c.gemsAfter) << c.name;
    EXPECT_EQ(s.shop->BoughtAlredy(*s.unlock), c.opened) << c.name;
    EXPECT_EQ(s.wc->WeaponSet.Slots[2].Available(), c.opened) << c.name;
    EXPECT_TRUE(s.DialogShown()) << c.name << ": the dialog stays for the choice";
    EXPECT_EQ(sold->BuyFirst, !c.opened) << c.name;
    EXPECT_NE(sold->ItemIcon->object().activeSelf(), c.opened) << c.name;

    sold->OnClick();  // bought: the weapon goes in; still locked: the offer again
    EXPECT_EQ(s.HeldIn(2), c.opened ? 302 : 0) << c.name;
    EXPECT_EQ(s.confirm->IsShown(), !c.opened) << c.name;
  }
}

TEST(WeaponSlotForSale, AnUnknownUnlockItemIsNamedAtStartAndANegativeOneIsRefused) {
  SlotForSale s;
  s.wc->WeaponSet.Slots[1].BuyToUnlock = -3;
  s.wc->Initialization();
  EXPECT_EQ(s.wc->WeaponSet.Slots[1].BuyToUnlock, 0);
  EXPECT_TRUE(s.wc->WeaponSet.Slots[1].Available());
  EXPECT_TRUE(s.world.log().contains("BuyToUnlock -3 is no item id"));
  s.wc->WeaponSet.Slots[3].BuyToUnlock = 999;
  s.items->Init();
  s.shop->Init();
  EXPECT_TRUE(s.world.log().contains("weapon slot 3 opens with item 999"));
  EXPECT_FALSE(s.world.log().contains("weapon slot 2 opens"));
  EXPECT_FALSE(s.wc->WeaponSet.Slots[3].Available());
}

TEST(WeaponSlotForSale, ABoughtSlotIsStoredWithTheGemItemsAndStaysOpenAfterReading) {
  SlotForSale s;
  s.items->Init();
  s.shop->Init();
  PlayerInfoManager::Instance()->ChangeInfoValue(PlayerInfoType::Gems, 30, false);
  s.shop->Buy(*s.unlock);
  EXPECT_EQ(s.Gems(), 5);
  EXPECT_EQ(*BaseProfile::ResolveArray<int>(ShopManager::GemsKeys), std::vector<int>{206});
  EXPECT_FALSE(BaseProfile::ResolveArray<int>(ShopManager::CoinsKeys).has_value() &&
               !BaseProfile::ResolveArray<int>(ShopManager::CoinsKeys)->empty());
  EXPECT_FALSE(s.shop->ItemAvailableForBuy(*s.unlock)) << "one slot, sold once";

  ShopManager::BoughtItemsGems.clear();
  EXPECT_FALSE(s.wc->WeaponSet.Slots[2].Available());
  ShopManager::LoadBI();
  EXPECT_TRUE(s.wc->WeaponSet.Slots[2].Available());
  EXPECT_TRUE(s.wc->WeaponSet.Slots[3].Available());  // the same item opens both

  // A slot whose unlock item the registry lacks stays shut and says so, at
  // the shop's start and on a tap.
  s.wc->WeaponSet.Slots[1].BuyToUnlock = 999;
  GameItemWeapon* pistol = s.Pistol();
  s.shop->Enable();
  ASSERT_TRUE(s.shop->OpenDialogPanel(*pistol));
  s.buttons[1]->OnClick();
  EXPECT_FALSE(s.confirm->IsShown());
  EXPECT_EQ(s.HeldIn(1), 0);
  EXPECT_EQ(s.world.log().count(vg::LogLevel::Error), 1);
}

// An older or hand-edited profile names a weapon for the slot still for
// sale: the slot stays empty at start and the key stays, so the weapon comes
// in once the slot is bought; bought before, it is held from the start.
TEST(WeaponSlotForSale, AWeaponStoredForAnUnboughtSlotWaitsAndComesInOnceBought) {
  for (const bool boughtBefore : {false, true}) {
    SlotForSale s;
    GameItemWeapon* pistol = s.Pistol();
    s.stuff->HeroStuffHelper = s.world.add<StuffHelper>("Model");
    PlayerStoreProfile::CurrentLoadout.Weapons["WeaponSlot2"] = 302;
    PlayerStoreProfile::SaveLoadout();
    PlayerStoreProfile::CurrentLoadout = Loadout::New();
    if (boughtBefore) {
      BaseProfile::StoreArray<int>({206}, ShopManager::GemsKeys);
      BaseProfile::StoreArray<int>({1}, ShopManager::GemsValues);
    }
    s.items->Init();
    s.shop->Init();
    EXPECT_EQ(s.wc->WeaponSet.WeaponInSlot(2) != nullptr, boughtBefore) << boughtBefore;
    EXPECT_EQ(s.stuff->AlredyEquiped(*pistol), boughtBefore) << boughtBefore;
    PlayerStoreProfile::LoadLoadout();
    EXPECT_EQ(s.HeldIn(2), 302) << boughtBefore << ": the key is kept";
    if (boughtBefore) continue;
    EXPECT_TRUE(s.world.log().contains("weapon slot 2 is not bought"));

    PlayerInfoManager::Instance()->ChangeInfoValue(PlayerInfoType::Gems, 25, false);
    s.shop->Buy(*s.unlock);
    EXPECT_NE(s.wc->WeaponSet.WeaponInSlot(2), nullptr) << "in once bought";
    EXPECT_TRUE(s.stuff->AlredyEquiped(*pistol));
    EXPECT_EQ(s.HeldIn(2), 302);
  }
}

// One weapon is held in one slot, whatever the profile says, and buying the
// slot it also names brings no second one.
TEST(WeaponSlotForSale, AWeaponStoredInTwoSlotsIsHeldInTheFirst) {
  for (const bool boughtBefore : {true, false}) {
    SlotForSale s;
    s.Pistol();
    s.stuff->HeroStuffHelper = s.world.add<StuffHelper>("Model");
    PlayerStoreProfile::CurrentLoadout.Weapons = {{"WeaponSlot1", 302}, {"WeaponSlot2", 302}};
    PlayerStoreProfile::SaveLoadout();
    if (boughtBefore) {
      BaseProfile::StoreArray<int>({206}, ShopManager::GemsKeys);
      BaseProfile::StoreArray<int>({1}, ShopManager::GemsValues);
    }
    s.items->Init();
    s.shop->Init();
    if (!boughtBefore) {
      PlayerInfoManager::Instance()->ChangeInfoValue(PlayerInfoType::Gems, 25, false);
      s.shop->Buy(*s.unlock);
      ASSERT_TRUE(s.wc->WeaponSet.Slots[2].Available());
    }
    EXPECT_NE(s.wc->WeaponSet.WeaponInSlot(1), nullptr) << boughtBefore;
    EXPECT_EQ(s.wc->WeaponSet.WeaponInSlot(2), nullptr) << boughtBefore;
    EXPECT_EQ(s.world.log().contains("stored in more than one weapon slot"), boughtBefore);
  }
}

}  // namespace

namespace {

// The hero starts with a pistol in its own slot; the shop's pistol put in the
// universal slot, bought there or stored there from an earlier game, is that
// one: the pistol slot empties and one pistol is held.
TEST(WeaponSlotForSale, TheShopsWeaponInAnotherSlotIsTheOneTheHeroStartedWith) {
  for (const bool atStart : {false, true}) {
    SlotForSale s;
    GameItemWeapon* pistol = s.Pistol();
    s.stuff->HeroStuffHelper = s.world.add<StuffHelper>("Model");
    ASSERT_EQ(s.wc->EquipWeapon(0, vg::TemplateRef("TestPistol"), 1, false), 0);
    ASSERT_NE(s.wc->WeaponSet.WeaponInSlot(1), nullptr);
    BaseProfile::StoreArray<int>({206}, ShopManager::GemsKeys);
    BaseProfile::StoreArray<int>({1}, ShopManager::GemsValues);
    if (atStart) {
      PlayerStoreProfile::CurrentLoadout.Weapons["WeaponSlot2"] = 302;
      PlayerStoreProfile::SaveLoadout();
      PlayerStoreProfile::CurrentLoadout = Loadout::New();
    }
    s.items->Init();
    s.shop->Init();
    if (!atStart) {
      s.shop->Enable();
      ASSERT_TRUE(s.shop->OpenDialogPanel(*pistol));
      s.buttons[2]->OnClick();
    }
    EXPECT_EQ(s.wc->WeaponSet.WeaponInSlot(1), nullptr) << atStart;
    EXPECT_NE(s.wc->WeaponSet.WeaponInSlot(2), nullptr) << atStart;
    EXPECT_EQ(s.HeldIn(1), 0) << atStart;
    EXPECT_EQ(s.HeldIn(2), 302) << atStart;
    EXPECT_TRUE(s.stuff->AlredyEquiped(*pistol)) << atStart;
  }
}

}  // namespace
