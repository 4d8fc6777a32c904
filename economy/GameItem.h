#pragma once
// Anything the shop sells, the daily bonus gives or a quest rewards: one
// component per item under the item registry's object. The kinds differ in
// what buying, equipping and activating them does.
//
// An item whose feature is not in the game yet carries Placeholder (the
// feature's name): it is shown locked as "coming", never sold nor equipped,
// and its templates are not required yet.
#include <any>
#include <string>
#include <vector>

#include "economy/ItemsTypes.h"
#include "economy/PreviewVariables.h"
#include "economy/ShopVariables.h"
#include "engine/core/Component.h"

class UpgradeList;

class GameItem : public vg::Component {
  VG_TYPE(GameItem)
 public:
  static constexpr const char* ComingText = "coming";

  int ID = 0;  // > 0, unique in the registry; the stored tables and the loadout keep it
  ItemsTypes Type = ItemsTypes::None;
  ::ShopVariables ShopVariables;
  ::PreviewVariables PreviewVariables;
  std::string Placeholder;

  bool IsPlaceholder() const { return !Placeholder.empty(); }

  virtual bool CanBeBought() const { return !IsPlaceholder(); }
  virtual bool CanBeEquiped() const { return !IsPlaceholder(); }
  virtual void Init() {}
  virtual void UpdateItem() {}
  virtual void OnBuy() {}
  virtual void OnEquip() {}
  virtual void OnUnequip() {}
  // Whether this item is the one of its kind with these parameters.
  virtual bool SameParametrWithOther(const std::vector<std::any>& parametrs) const;

  // The Type values this kind may carry.
  virtual bool MatchesType(ItemsTypes type) const;
  // Appends what is wrong with the item's data (the registry leaves such an
  // item out); templates are checked only once the item is no placeholder.
  void CheckData(const UpgradeList& rows, std::vector<std::string>& problems) const;
  // Shop name, else the object's name.
  std::string DisplayName() const;
  // The registered name of the item's kind.
  std::string KindName() const;

 protected:
  virtual void CheckKindData(const UpgradeList& rows, std::vector<std::string>& problems) const;
  static void AddProblem(std::vector<std::string>& problems, std::string problem);
  static void RequireTemplate(const std::string& field, const std::string& name,
                              std::vector<std::string>& problems);
};
