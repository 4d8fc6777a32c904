#pragma once
// The shop's managers for tests (wallet, registry, profile, stuff and the shop
// itself), and for the dialog tests a bare screen: categories, elements and the
// dialogs' place.
#include "economy/ItemsManager.h"
#include "economy/PlayerInfoManager.h"
#include "economy/PlayerStoreProfile.h"
#include "economy/ShopManager.h"
#include "economy/StuffManager.h"
#include "engine/testing/TestWorld.h"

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
};
