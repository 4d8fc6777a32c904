#pragma once
// Shows the selected shop item on the panel made for its kind (else the
// default one) and, while the item is not owned and its level or VIP lock
// holds, the blocked-item panel with the VIP item that would open it.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"

class GameItem;
class GameItemBonus;
class ShopInfoPanel;
namespace vg {
class Text;
class UiImage;
}  // namespace vg

class ShopInfoPanelManager : public vg::Component {
  VG_TYPE(ShopInfoPanelManager)
 public:
  vg::Ref<ShopInfoPanel> DefaultInfoPanelPrefab;
  std::vector<vg::Ref<ShopInfoPanel>> InfoPanelsPrefabs;
  vg::Color ReqSatisfiedColor = vg::Color::white();
  vg::Color ReqNotSatisfiedColor{0.9f, 0.3f, 0.3f, 1.0f};
  vg::Ref<vg::SceneObject> BlockedItemPanel;
  vg::Ref<vg::UiImage> VIPImage;
  vg::Ref<vg::Text> LvlText;

  // Set when it wakes, else looked up in the loaded scenes.
  static ShopInfoPanelManager* Instance();
  void awake() override;
  void onDestroy() override;

  // Hides every panel; called by the shop's start.
  void Init();
  void ShowItemInfo(GameItem& item, bool owned);
  void ShowBlockedItemPanel(GameItem& item, bool owned);
  // Opens the shop on the VIP item the blocked panel shows.
  void JumpToVIP();

  ShopInfoPanel* Shown() const { return shown_.get(); }
  GameItemBonus* VipItem() const;

 private:
  ShopInfoPanel* PanelFor(const GameItem& item) const;
  vg::Ref<ShopInfoPanel> shown_;
  vg::Ref<vg::Component> vipItem_;
};
