#pragma once
// The shop paid in money and gems, and the owner of the bought-item tables:
// an item is owned when its id is a key of its currency's table (gems for
// gem-priced items, else coins), the value its amount. It starts the economy
// when the game scene starts, sells (Buy), hands out without payment (Give),
// equips through the equipment applier and runs the shop screen, whose
// category and item buttons are generated from the item registry at start.
//
// Stored: "BoughtItemsKeys"/"BoughtItemsValues" (coins) and
// "GemsBoughtItemsKeys"/"GemsBoughtItemsValues" (gems), int arrays. Read back,
// arrays of unequal length keep their common prefix and a repeated key keeps
// its first amount (both logged); ids the registry does not know are kept.
#include <any>
#include <map>
#include <string>
#include <vector>

#include "economy/IBoughtItemValues.h"
#include "economy/ItemsTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Color.h"

class GameItem;
class ShopCategory;
class ShopItem;
class ShopInfoPanelManager;
class ShopDialogPanel;
namespace vg {
class Text;
class UiImage;
}  // namespace vg

struct ShopLinks {
  VG_TYPE(ShopLinks)
 public:
  vg::Ref<vg::SceneObject> Categories;  // parent of the category buttons
  vg::Ref<vg::SceneObject> Elements;    // parent of the item lists
  vg::Ref<vg::UiImage> PriceIcon;
  vg::Ref<vg::Text> Price;
  vg::Ref<vg::SceneObject> BuyPanel;
  vg::Ref<vg::SceneObject> EquipButton;
  vg::Ref<vg::SceneObject> UnequipButton;
  vg::Ref<vg::SceneObject> BuyButton;
  vg::Ref<vg::SceneObject> OpenExchangPanelButton;
  vg::Ref<vg::SceneObject> GoToMoneyButton;
  vg::Ref<vg::SceneObject> Background;  // the screen shown while the shop is open
  vg::Ref<vg::SceneObject> ResetVehicleButton;
  vg::Ref<ShopInfoPanelManager> InfoPanelManager;   // the selected item's information
  vg::Ref<vg::SceneObject> DialogPanelPlaceholder;  // shown behind an open slot dialog
  std::vector<vg::Ref<ShopDialogPanel>> DialogPanelPrefabs;
};

struct ShopIcons {
  VG_TYPE(ShopIcons)
 public:
  std::string Money = "IconMoney";
  std::string Gems = "IconGems";
  std::string LockedSlotSprite = "IconSlotLock";  // a slot still to be bought
  vg::Color ShopButtonOff{0.22f, 0.25f, 0.32f, 1.0f};
  vg::Color ShopCategoryOn{0.85f, 0.6f, 0.15f, 1.0f};
  vg::Color ShopItemOn{0.3f, 0.55f, 0.85f, 1.0f};
  vg::Color LockedItem{0.14f, 0.14f, 0.16f, 1.0f};  // level, VIP or "coming" locks
  vg::Color AvailablePriceColor = vg::Color::white();
  vg::Color NotAvailablePriceColor{0.9f, 0.3f, 0.3f, 1.0f};
};

class ShopManager : public vg::Component, public IBoughtItemValues {
  VG_TYPE(ShopManager)
 public:
  bool ShowDebug = false;
  ::ShopLinks Links;
  ::ShopIcons ShopIcons;

  using ShopOpened = vg::Event<>;
  using ShopClosed = vg::Event<>;
  ShopOpened ShopOpeningEvent;
  ShopClosed ShopCloseningEvent;

  static inline std::map<int, int> BoughtItemsCoins;
  static inline std::map<int, int> BoughtItemsGems;

  static constexpr const char* CoinsKeys = "BoughtItemsKeys";
  static constexpr const char* CoinsValues = "BoughtItemsValues";
  static constexpr const char* GemsKeys = "GemsBoughtItemsKeys";
  static constexpr const char* GemsValues = "GemsBoughtItemsValues";

  // Set when it wakes, else looked up in the loaded scenes.
  static ShopManager* Instance();

  void awake() override;
  // The economy starts once the scene's objects (the hero among them) are built.
  void start() override;
  void onDestroy() override;

  // Once: registry, loadout and equipment, tables, screen.
  void Init();
  bool Inited() const { return inited; }

  // Charges the sale price and gives the item (the screen offers it only when
  // available and affordable).
  void Buy(GameItem& item);
  void Buy();
  void Give(GameItem& item, bool onBuy);
  void Equip(GameItem& item, bool equipOnly);
  void Equip();

  bool BoughtAlredy(const GameItem& item) const;
  bool BoughtAlredy(int id) const;
  int GetBIValue(int id, bool inGems) override;
  void SetBIValue(int id, int value) override;
  void DeleteFromBI(int id, bool fromGems);
  static void LoadBI();
  static void SaveBI();
  static void ClearBI(bool coinsOnly);

  bool ItemAvailableForBuy(const GameItem& item) const;
  bool EnoughMoneyToBuyItem(const GameItem& item) const;
  bool ItemAvailableForEquip(const GameItem& item) const;

  // Prices after a sale of s percent, in single precision: charged rounds to
  // the nearest (halves to even), shown and compared truncate.
  static int ChargedPrice(int price, float salePercent);
  static int ShownPrice(int price, float salePercent);
  // The item's daily sale in percent (0 until daily sales exist).
  static float SalePercent(const GameItem& item);

  // Screen.
  bool IsOpen() const;
  void Enable();
  void Disable();
  void Open() { Enable(); }
  void Close() { Disable(); }
  void ChangeCategory(ShopCategory& category);
  void SelectItem(ShopItem& item);
  void UpdateInfo();
  void ManageBuyPanel(bool available, bool enoughMoney);
  void ManageEquipButton(bool interactable, bool alreadyEquiped);
  void JumpToMoneyCategory();
  // The first slot dialog serving the item's kind, shown; false when there is none.
  bool OpenDialogPanel(GameItem& item);
  void UpdateDialogPanel(GameItem* item);
  void CloseDialogPanel();
  ShopDialogPanel* DialogPanel() const { return currDialogPanel.get(); }
  // Builds the category buttons and item lists from the registry.
  void GenerateUI();
  // The first listed item of kind T under that type's categories that has these parameters.
  template <class T>
  T* GetShopItemByType(ItemsTypes type, const std::vector<std::any>& parametrs,
                       ShopCategory*& category, ShopItem*& shopItem);
  std::vector<ShopCategory*> GetShopCategores() const;
  ShopCategory* GetFirstCategory() const;
  ShopItem* GetFirstItemInCategory(ShopCategory& category) const;
  bool GetShopItem(int itemId, ShopItem*& item, ShopCategory*& category) const;
  GameItem* CurrentItem() const;
  ShopCategory* ActiveCategory() const { return activeCategory.get(); }

 private:
  void FillShopStuffDictionary();
  // A weapon slot sold for an item the registry lacks could never open: said at start.
  void CheckWeaponSlotItems() const;
  std::map<int, int>& TableOf(const GameItem& item);
  const std::map<int, int>& TableOf(const GameItem& item) const;

  bool inited = false;
  bool selected = false;
  bool pausedByShop_ = false;
  vg::Ref<ShopCategory> activeCategory;
  vg::Ref<ShopItem> currentItem;
  vg::Ref<ShopDialogPanel> currDialogPanel;
  std::map<ItemsTypes, std::map<ShopCategory*, std::vector<ShopItem*>>> ShopStuff;
};
