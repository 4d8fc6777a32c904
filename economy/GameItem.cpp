#include "economy/GameItem.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"

#include <typeindex>
#include <typeinfo>

void GameItem::describe(vg::TypeBuilder<GameItem>& b) {
  b.field("ID", &GameItem::ID)
      .field("Type", &GameItem::Type)
      .field("ShopVariables", &GameItem::ShopVariables)
      .field("PreviewVariables", &GameItem::PreviewVariables)
      .field("Placeholder", &GameItem::Placeholder);
}
VG_REGISTER(GameItem, "GameItem")

bool GameItem::SameParametrWithOther(const std::vector<std::any>&) const {
  return false;
}

bool GameItem::MatchesType(ItemsTypes type) const {
  return type == ItemsTypes::Money || type == ItemsTypes::None;
}

std::string GameItem::KindName() const {
  const vg::TypeInfo* info = vg::TypeRegistry::instance().find(std::type_index(typeid(*this)));
  return info ? info->name : "GameItem";
}

std::string GameItem::DisplayName() const {
  return ShopVariables.Name.empty() ? object().name() : ShopVariables.Name;
}

void GameItem::RequireTemplate(const std::string& field, const std::string& name,
                               std::vector<std::string>& problems) {
  if (name.empty())
    problems.push_back(field + " names no template");
  else if (!vg::engine().templates().exists(name))
    problems.push_back(field + " template \"" + name + "\" is missing");
}

void GameItem::CheckData(const UpgradeList& rows, std::vector<std::string>& problems) const {
  if (ID <= 0) problems.push_back("id " + std::to_string(ID) + " is not above 0");
  if (!vg::enumName(Type))
    problems.push_back("unknown Type " + std::to_string(static_cast<int>(Type)));
  else if (!MatchesType(Type))
    problems.push_back("Type " + std::string(*vg::enumName(Type)) + " does not fit its kind " +
                       KindName());
  const auto& shop = ShopVariables;
  if (shop.price < 0) problems.push_back("price " + std::to_string(shop.price) + " is below 0");
  if (shop.MaxAmount < 0)
    problems.push_back("MaxAmount " + std::to_string(shop.MaxAmount) + " is below 0");
  if (shop.PerStackAmount < 1)
    problems.push_back("PerStackAmount " + std::to_string(shop.PerStackAmount) + " is below 1");
  if (!shop.isDivision) {
    if (shop.ItemIcon.empty())
      problems.push_back("no ItemIcon");
    else if (!vg::engine().resources().exists("Sprites/" + shop.ItemIcon + ".png"))
      problems.push_back("icon \"Sprites/" + shop.ItemIcon + ".png\" is missing");
  }
  if (!IsPlaceholder()) CheckKindData(rows, problems);
}

void GameItem::CheckKindData(const UpgradeList&, std::vector<std::string>&) const {}
