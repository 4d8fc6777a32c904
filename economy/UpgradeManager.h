#pragma once
// The upgrade screen: spends upgrade points on stat levels within the level
// gate (LevelPerStatLevel[i] = the player level needed to raise a stat from
// stat level i), and switches the screen's tabs.
#include <string>
#include <vector>

#include "economy/PanelsList.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "player/IPlayerSwapListener.h"

class UpgradeElement;

struct UpgradePanel {
  VG_TYPE(UpgradePanel)
 public:
  std::string name;
  PanelsList type = PanelsList::none;
  vg::Ref<vg::SceneObject> OnState;
  vg::Ref<vg::SceneObject> OffState;
};

class UpgradeManager : public vg::Component, public IPlayerSwapListener {
  VG_TYPE(UpgradeManager)
 public:
  static constexpr int MaxStatLevel = 5;

  vg::Ref<vg::SceneObject> Content;  // the screen's visible part, opened and closed
  std::vector<UpgradePanel> Panels;
  std::vector<int> LevelPerStatLevel{1, 3, 6, 10, 15};

  // Set when it wakes, else looked up in the loaded scenes.
  static UpgradeManager* Instance();

  void awake() override;
  void onDestroy() override;

  // False (nothing changed) without points, below the level gate or at the top level.
  bool Upgrade(UpgradeElement& element);
  bool UpgradeStat(UpgradeElement& element) { return Upgrade(element); }
  bool EnoughLevelForStatUping(const UpgradeElement& element) const;
  void SwitchBackground(PanelsList panel);
  void Open();
  void Close();
  bool IsOpen() const;

  // The screen follows a new hero model.
  void AfterPlayerSwap(PlayerSetuperHelper& helper) override;
  void RefreshElements();
};
