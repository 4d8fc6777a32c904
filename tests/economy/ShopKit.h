#pragma once
// The shop's managers for tests (wallet, registry, profile, stuff and the shop
// itself), and for the dialog tests a bare screen (categories, elements, the
// dialogs' place) and slot buttons.
#include "economy/GameItemWeapon.h"
#include "economy/ItemsManager.h"
#include "economy/PlayerInfoManager.h"
#include "economy/PlayerStoreProfile.h"
#include "economy/ShopManager.h"
#include "economy/StuffManager.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/UiImage.h"
#include "ui/DialogSlotHelper.h"
#include "ui/ShopDialogPanel.h"

struct ShopKit {
  ItemsManager* items = nullptr;
  PlayerStoreProfile* profile = nullptr;
  StuffManager* stuff = nullptr;
  ShopManager* shop = nullptr;

  void BuildManagers(vg::TestWorld& world) {
    world.add<PlayerInfoManager>("Wallet");
    items = world.add<ItemsManager>("Items");
    profile = world.add<PlayerStoreProfile>("Profile");
    stuff = world.add<StuffManager>("Stuff");
    shop = world.add<ShopManager>("Shop");
  }
  void BuildScreen(vg::TestWorld& world) {
    BuildManagers(world);
    vg::SceneObject* screen = world.create("Screen");
    shop->Links.Background = screen;
    shop->Links.Categories = world.create("Categories", screen);
    shop->Links.Elements = world.create("Elements", screen);
    shop->Links.DialogPanelPlaceholder = world.create("Dialogs", screen);
  }
  vg::SceneObject* Dialogs() const { return shop->Links.DialogPanelPlaceholder.get(); }

  // A weapon for sale in the registry.
  GameItemWeapon* AddWeapon(vg::TestWorld& world, const char* name, int id, const char* weapon) {
    auto* g = world.add<GameItemWeapon>(name, &items->object());
    g->ID = id;
    g->Type = ItemsTypes::Weapon;
    g->ShopVariables.ItemIcon = "IconPistol";
    g->Weapon = vg::TemplateRef(weapon);
    return g;
  }
  // A slot button of a dialog, with its frame and item icons.
  template <typename Helper>
  static Helper* AddSlotButton(vg::TestWorld& world, ShopDialogPanel& dialog, int index) {
    auto* button = world.add<Helper>("Slot", &dialog.object());
    button->SlotIndex = index;
    button->DialogPanel = &dialog;
    button->ButtonIcon = world.add<vg::UiImage>("Back", &button->object());
    button->ItemIcon = world.add<vg::UiImage>("Item", &button->object());
    dialog.DialogHelpers.push_back(button);
    return button;
  }
};
