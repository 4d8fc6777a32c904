#pragma once
// The item registry: every GameItem under its object, keyed by the designer
// id that the stored tables and the loadout keep. An item with bad data
// (id <= 0 or taken, a Type that does not fit its kind, a missing template,
// model or icon, a negative price or MaxAmount, PerStackAmount < 1, a
// boosted stat without a row of the upgrade table) is left out with an
// error naming it; the rest of the catalogue stays.
#include <map>
#include <string>
#include <vector>

#include "economy/BonusTypes.h"
#include "economy/UpgradeList.h"
#include "engine/core/Component.h"

class GameItem;
class GameItemBonus;

class ItemsManager : public vg::Component {
  VG_TYPE(ItemsManager)
 public:
  bool ShowDebug = false;

  UpgradeList playerUpgrades;  // the upgrade table the bonuses are checked against
  bool inited = false;
  std::map<int, GameItem*> Items;

  // Set when it wakes, else looked up in the loaded scenes.
  static ItemsManager* Instance();

  void awake() override;
  // The economy starts once the scene's objects (the hero among them) are built.
  void start() override;
  void onDestroy() override;

  // Once: assembles the map.
  void Init();
  GameItem* GetItem(int id);
  bool AddItem(GameItem& item);
  std::map<int, GameItem*> AssembleGameitems();

  // The bonus item of that type and value, or null.
  const GameItemBonus* FindBonus(BonusTypes type, int value);
  // Every registered item of kind T, in id order.
  template <class T>
  std::vector<T*> ItemsOfKind() {
    std::vector<T*> out;
    for (auto& [id, item] : Items)
      if (auto* t = dynamic_cast<T*>(item)) out.push_back(t);
    return out;
  }

 private:
  bool CheckItem(const GameItem& item) const;
};
