/*
 * Supplies the shop items' shared naming, matching and data checks. CheckData appends one line per
 * problem to the caller's list instead of stopping at the first, covering the common fields before
 * it calls the virtual CheckKindData for those of the derived kind. The defaults are narrow: no
 * parameter list matches, and only the Money and None types fit.
 */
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

// typeid(*this) yields the dynamic type, so a derived item reached through a GameItem reference
// reports its own registered name; an unregistered type falls back to "GameItem".
std::string GameItem::KindName() const {
  const vg::TypeInfo* info = vg::TypeRegistry::instance().find(std::type_index(typeid(*this)));
  return info ? info->name : "GameItem";
}

std::string GameItem::DisplayName() const {
  return ShopVariables.Name.empty() ? object().name() : ShopVariables.Name;
}

// Out of line: GCC 12 warns falsely about strings pushed in inlined code.
[[gnu::noinline]] void GameItem::AddProblem(std::vector<std::string>& problems,
                                            std::string problem) {
  problems.push_back(std::move(problem));
}

// Adds at most one problem: either the name is empty, or the engine has no template called that.
void GameItem::RequireTemplate(const std::string& field, const std::string& name,
                               std::vector<std::string>& problems) {
  if (name.empty())
    AddProblem(problems, field + " names no template");
  else if (!vg::engine().templates().exists(name))
    AddProblem(problems, field + " template \"" + name + "\" is missing");
}

void GameItem::CheckData(const UpgradeList& rows, std::vector<std::string>& problems) const {
  if (ID <= 0) AddProblem(problems, "id " + std::to_string(ID) + " is not above 0");
  // Unknown values are caught first because the message in the next branch dereferences the enum's
  // name.
  if (!vg::enumName(Type))
    AddProblem(problems, "unknown Type " + std::to_string(static_cast<int>(Type)));
  else if (!MatchesType(Type))
    AddProblem(problems, "Type " + std::string(*vg::enumName(Type)) + " does not fit its kind " +
                       KindName());
  const auto& shop = ShopVariables;
  if (shop.price < 0) AddProblem(problems, "price " + std::to_string(shop.price) + " is below 0");
  if (shop.MaxAmount < 0)
    AddProblem(problems, "MaxAmount " + std::to_string(shop.MaxAmount) + " is below 0");
  if (shop.PerStackAmount < 1)
    AddProblem(problems, "PerStackAmount " + std::to_string(shop.PerStackAmount) + " is below 1");
  // Divisions need no icon. For other items, an ItemIcon of "knife" is looked up as
  // "Sprites/knife.png".
  if (!shop.isDivision) {
    if (shop.ItemIcon.empty())
      AddProblem(problems, "no ItemIcon");
    else if (!vg::engine().resources().exists("Sprites/" + shop.ItemIcon + ".png"))
      AddProblem(problems, "icon \"Sprites/" + shop.ItemIcon + ".png\" is missing");
  }
  // The common checks above apply to placeholders too; only the kind's own are put off.
  if (!IsPlaceholder()) CheckKindData(rows, problems);
}

void GameItem::CheckKindData(const UpgradeList&, std::vector<std::string>&) const {}
