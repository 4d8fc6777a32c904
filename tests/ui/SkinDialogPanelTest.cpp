// In the open shop a wearable that would take another item off first shows
// what is worn where: its own slots lit, the ones whose item comes off marked,
// and a lit slot puts it on. Empty slots, packs and purchases go on at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/GameItemAccessory.h"
#include "economy/GameItemClothes.h"
#include "economy/GameItemPack.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiImage.h"
#include "tests/economy/ShopKit.h"
#include "ui/DialogSkinSlotHelper.h"
#include "ui/SkinDialogPanel.h"

namespace {

// This order is the index used throughout: position 1 is the arms and position 3 is the hat, in
// the buttons as well as in the case tables.
constexpr SkinSlot kShown[] = {SkinSlot::Body, SkinSlot::Arms, SkinSlot::Forearms, SkinSlot::Hat,
                               SkinSlot::Mask};

// The shop kit supplies the items, the shop and its screen. On top of it come a wearable dialog
// with one button per slot and a small set of items whose slots overlap on purpose.
struct Wardrobe : ::testing::Test, ShopKit {
  vg::TestWorld world;
  SkinDialogPanel* dialog = nullptr;
  std::vector<DialogSkinSlotHelper*> buttons;  // in kShown's order
  GameItemClothes* jacket = nullptr;
  GameItemClothes* shirt = nullptr;
  GameItemAccessory* cap = nullptr;
  GameItemAccessory* balaclava = nullptr;
  GameItemClothes* coming = nullptr;
  GameItemPack* pack = nullptr;

  // Works for clothes and accessories alike, since both have occupied slots. The price of 10
  // matters only to the purchase test.
  template <class T>
  T* Add(const char* name, int id, ItemsTypes type, std::vector<SkinSlot> slots, const char* icon) {
    T* item = world.add<T>(name, &items->object());
    item->ID = id;
    item->Type = type;
    item->OccupiedSlots = std::move(slots);
    item->ShopVariables.ItemIcon = icon;
    item->ShopVariables.price = 10;
    return item;
  }

  void SetUp() override {
    // Purchases and the loadout are static and would otherwise leak in from an earlier test.
    ShopManager::BoughtItemsCoins.clear();
    ShopManager::BoughtItemsGems.clear();
    PlayerStoreProfile::CurrentLoadout = Loadout::New();
    // Must run first, because the items and the dialog are attached to objects that it builds.
    BuildScreen(world);
    dialog = world.add<SkinDialogPanel>("SkinDialog", Dialogs());
    dialog->DialogPanelTypes = {ItemsTypes::Clothes, ItemsTypes::Accessory};
    int index = 0;
    for (SkinSlot slot : kShown) {
      // The index passed here matches the position in the button list, which lets a test go from
      // one to the other.
      auto* button = AddSlotButton<DialogSkinSlotHelper>(world, *dialog, index++);
      button->SlotType = slot;
      buttons.push_back(button);
    }
    shop->Links.DialogPanelPrefabs = {dialog};

    const std::vector<SkinSlot> top{SkinSlot::Body, SkinSlot::Arms, SkinSlot::Forearms};
    jacket = Add<GameItemClothes>("Jacket", 101, ItemsTypes::Clothes, top, "IconJacket");
    shirt = Add<GameItemClothes>("Shirt", 111, ItemsTypes::Clothes, {SkinSlot::Body}, "IconTShirt");
    cap = Add<GameItemAccessory>("Cap", 107, ItemsTypes::Accessory, {SkinSlot::Hat}, "IconHat");
    cap->ModelPrefab = vg::TemplateRef("HatModel");
    // Shares the hat slot with the cap and also needs the mask slot, so the cap and the balaclava
    // can never be worn together.
    balaclava = Add<GameItemAccessory>("Balaclava", 109, ItemsTypes::Accessory,
                                       {SkinSlot::Hat, SkinSlot::Mask}, "IconMask");
    balaclava->ModelPrefab = vg::TemplateRef("MaskModel");
    coming =
        Add<GameItemClothes>("Cape", 112, ItemsTypes::Clothes, {SkinSlot::Body}, "IconCostume");
    coming->Placeholder = "capes";
    pack = world.add<GameItemPack>("Pack", &items->object());
    pack->ID = 110;
    pack->Type = ItemsTypes::Pack;
    pack->ShopVariables.ItemIcon = "IconPack";
    // The two pieces use different slots, so both can go on at once.
    pack->PackedItems = {jacket, cap};
    // Comes after all the items have been added, and before the shop is initialised from them.
    items->Init();
    shop->Init();
  }
  void Own(GameItem& item) { ShopManager::BoughtItemsCoins[item.ID] = 1; }
  // Writes straight into the loadout and bypasses the shop, so it never opens the dialog. A later
  // call overwrites slots it shares with an earlier one.
  void Wear(GameItemSkin& item) {
    for (SkinSlot s : item.OccupiedSlots)
      PlayerStoreProfile::CurrentLoadout.SetSkinSlot(s, item.ID);
  }
  int In(SkinSlot slot) { return PlayerStoreProfile::CurrentLoadout.IDInSkinSlot(slot); }
  bool Shown() { return dialog->object().activeInHierarchy(); }
};

// What each slot button shows for the jacket, slot by slot (Body, Arms,
// Forearms, Hat, Mask): lit, marked, and the icon of what is worn there.
TEST_F(Wardrobe, EachSlotShowsWhetherTheItemTakesItWhatIsWornThereAndWhatComesOff) {
  struct Case {
    const char* name;
    bool owned;
    std::vector<GameItemSkin*> worn;
    bool lit[5];
    bool marked[5];
    const char* icon[5];
  };
  // With a shirt and a cap worn, the jacket lights body, arms and forearms, but only the body is
  // marked, since only the shirt comes off. The cap's icon shows without light or mark. A worn
  // jacket does not mark its own slots, and an item that is not owned lights and marks nothing.
  const Case cases[] = {
      {"empty slots", true, {}, {1, 1, 1, 0, 0}, {0, 0, 0, 0, 0}, {"", "", "", "", ""}},
      {"a shirt and a cap worn",
       true,
       {shirt, cap},
       {1, 1, 1, 0, 0},
       {1, 0, 0, 0, 0},
       {"IconTShirt", "", "", "IconHat", ""}},
      {"the jacket worn",
       true,
       {jacket},
       {1, 1, 1, 0, 0},
       {0, 0, 0, 0, 0},
       {"IconJacket", "IconJacket", "IconJacket", "", ""}},
      {"not owned yet",
       false,
       {shirt},
       {0, 0, 0, 0, 0},
       {0, 0, 0, 0, 0},
       {"IconTShirt", "", "", "", ""}},
  };
  for (const Case& c : cases) {
    ShopManager::BoughtItemsCoins.clear();
    PlayerStoreProfile::CurrentLoadout = Loadout::New();
    if (c.owned) Own(*jacket);
    for (GameItemSkin* w : c.worn) Wear(*w);
    dialog->UpdatePanel(jacket);
    for (size_t i = 0; i < buttons.size(); ++i) {
      DialogSkinSlotHelper* b = buttons[i];
      const size_t slot = i;
      EXPECT_EQ(b->Available(), c.lit[i]) << c.name << ": " << slot;
      EXPECT_EQ(dialog->CheckHighlighted(b->SlotIndex, *jacket), c.marked[i])
          << c.name << ": " << slot;
      // A slot can be lit and marked at once, and then the mark decides the colour.
      EXPECT_EQ(b->ButtonIcon->color, c.marked[i] ? b->HighlightedColor
                                      : c.lit[i]  ? b->AvailavleColor
                                                  : b->NotAvailavleColor)
          << c.name << ": " << slot;
      EXPECT_EQ(b->ItemIcon->spriteName, c.icon[i]) << c.name << ": " << slot;
      // An empty slot hides the icon object altogether, so no blank picture is left on the button.
      EXPECT_EQ(b->ItemIcon->object().activeSelf(), *c.icon[i] != '\0') << c.name << ": " << slot;
    }
  }
  // A wearable still to come lights nothing, owned or not.
  Own(*coming);
  // The cape is owned by now, so its placeholder alone keeps the body slot dark.
  dialog->UpdatePanel(coming);
  for (DialogSkinSlotHelper* b : buttons) EXPECT_FALSE(b->Available());
}

TEST_F(Wardrobe, TheEquipButtonOverAShirtAsksFirstAndALitSlotPutsTheJacketOn) {
  Own(*jacket);
  Own(*shirt);
  Wear(*shirt);
  shop->Enable();
  // The shirt holds the body slot and would come off, so the dialog opens and the equip waits for
  // an answer.
  shop->Equip(*jacket, false);
  ASSERT_TRUE(Shown());
  EXPECT_EQ(shop->DialogPanel(), dialog);
  EXPECT_EQ(In(SkinSlot::Body), shirt->ID) << "nothing changes before the choice";
  EXPECT_EQ(In(SkinSlot::Arms), 0);

  // A click on a slot that is not lit does nothing and leaves the dialog open.
  buttons[3]->OnClick();  // the hat: not the jacket's
  EXPECT_TRUE(Shown());
  EXPECT_EQ(In(SkinSlot::Body), shirt->ID);

  buttons[1]->OnClick();
  EXPECT_FALSE(Shown());
  // One click on the arms fills all three of the jacket's slots, not just the one clicked.
  for (SkinSlot s : jacket->OccupiedSlots) EXPECT_EQ(In(s), jacket->ID);
  EXPECT_FALSE(stuff->AlredyEquiped(*shirt));

  // Cancelling leaves everything as it was.
  shop->Equip(*shirt, false);
  ASSERT_TRUE(Shown());
  shop->CloseDialogPanel();
  EXPECT_FALSE(Shown());
  EXPECT_EQ(In(SkinSlot::Body), jacket->ID);
}

TEST_F(Wardrobe, WhatTakesNothingOffGoesOnAtOnce) {
  Own(*jacket);
  Own(*cap);
  Own(*shirt);
  shop->Enable();
  // Empty slots; the worn jacket toggles off; a pack's pieces; a purchase.
  shop->Equip(*jacket, false);
  EXPECT_FALSE(Shown()) << "empty slots";
  EXPECT_EQ(In(SkinSlot::Body), jacket->ID);
  // The same call on a worn item takes it off, which replaces nothing and needs no question.
  shop->Equip(*jacket, false);
  EXPECT_FALSE(Shown()) << "taking off";
  EXPECT_EQ(In(SkinSlot::Body), 0);

  Wear(*shirt);
  Own(*pack);
  // The jacket from the pack replaces the shirt, which would raise the question if it were
  // equipped alone.
  shop->Equip(*pack, false);
  EXPECT_FALSE(Shown()) << "a pack";
  EXPECT_EQ(In(SkinSlot::Body), jacket->ID);
  EXPECT_EQ(In(SkinSlot::Hat), cap->ID);

  // Enough for the balaclava's price of 10, so the purchase cannot fail for lack of money.
  PlayerInfoManager::Instance()->ChangeInfoValue(PlayerInfoType::Money, 100, false);
  shop->Buy(*balaclava);  // over the cap
  EXPECT_FALSE(Shown()) << "a purchase";
  EXPECT_EQ(In(SkinSlot::Hat), balaclava->ID);
  EXPECT_EQ(In(SkinSlot::Mask), balaclava->ID);

  // With the shop closed, or without a wearable dialog, the equip goes on too.
  shop->Disable();
  shop->Equip(*cap, false);
  EXPECT_EQ(In(SkinSlot::Hat), cap->ID);
  // The cap needs only the hat slot, but the balaclava comes off as a whole, so the mask slot
  // empties too.
  EXPECT_EQ(In(SkinSlot::Mask), 0);
  // Opened again so that the missing dialog is the only reason left for not asking.
  shop->Enable();
  shop->Links.DialogPanelPrefabs.clear();
  shop->Equip(*shirt, false);
  EXPECT_EQ(shop->DialogPanel(), nullptr);
  EXPECT_EQ(In(SkinSlot::Body), shirt->ID);
}

}  // namespace
