/*
 * Writes an item's name, description and requirements into the linked texts and skips those not
 * linked. ShowInfo joins the item's own description with a placeholder notice and an owned count,
 * then the requirement helper writes and colours the level and VIP lines. The ammunition, skin and
 * weapon panels call this ShowInfo first and add their own parts after it.
 */
#include "ui/ShopInfoPanel.h"

#include <cstdio>

#include "economy/GameItem.h"
#include "economy/PlayerInfoManager.h"
#include "economy/ShopManager.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "ui/ShopInfoPanelManager.h"

void ShopInfoPanel::describe(vg::TypeBuilder<ShopInfoPanel>& b) {
  b.field("Type", &ShopInfoPanel::Type)
      .field("ItemName", &ShopInfoPanel::ItemName)
      .field("Description", &ShopInfoPanel::Description)
      .field("LvlRequirement", &ShopInfoPanel::LvlRequirement)
      .field("VipRequirement", &ShopInfoPanel::VipRequirement);
}
VG_REGISTER(ShopInfoPanel, "ShopInfoPanel")

namespace {
// "Level 3" / "VIP 2", hidden when there is no requirement.
void requirement(vg::Text* text, const char* what, int needed, int have) {
  if (!text) return;
  text->object().setActive(needed > 0);
  char line[48];
  std::snprintf(line, sizeof line, "%s %d", what, needed);
  text->text = line;
  const ShopInfoPanelManager* panels = ShopInfoPanelManager::Instance();
  // Without a panel manager, fixed colours stand in for the configured ones.
  const vg::Color met = panels ? panels->ReqSatisfiedColor : vg::Color::white();
  const vg::Color unmet = panels ? panels->ReqNotSatisfiedColor : vg::Color{0.9f, 0.3f, 0.3f, 1.0f};
  // Meeting the requirement exactly is enough: with 5 needed, level 5 gets the met colour and
  // level 4 the unmet one.
  text->color = needed <= have ? met : unmet;
}
}  // namespace

void ShopInfoPanel::ShowInfo(GameItem& item) {
  const ShopVariables& v = item.ShopVariables;
  if (vg::Text* name = ItemName.get()) name->text = item.DisplayName();
  if (vg::Text* text = Description.get()) {
    std::string info = v.Description;
    // The line break is added only after existing text, so an empty description does not begin
    // with a blank line.
    if (item.IsPlaceholder()) info += std::string(info.empty() ? "" : "\n") + "Coming soon.";
    ShopManager* shop = ShopManager::Instance();
    // Items whose MaxAmount is 1 get no count line.
    if (shop && v.MaxAmount != 1 && shop->BoughtAlredy(item)) {
      char line[48];
      std::snprintf(line, sizeof line, "%sOwned: %d", info.empty() ? "" : "\n",
                    shop->GetBIValue(item.ID, v.gemPrice));
      info += line;
    }
    text->text = info;
  }
  requirement(LvlRequirement.get(), "Level", v.playerLvl, PlayerInfoManager::Level());
  requirement(VipRequirement.get(), "VIP", v.VipLvl, PlayerInfoManager::VipLevel());
}
