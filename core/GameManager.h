#pragma once
// Scene flags of the game, and the global switch for optional diagnostics.
#include <vector>

#include "engine/core/Component.h"

class GameManager : public vg::Component {
  VG_TYPE(GameManager)
 public:
  bool IsTransformersGame = false;
  // Control panel kinds the hero can transform into (values of ControlsType).
  std::vector<int> TransformationTypes;

  // Gates every optional diagnostic together with a component's own DebugLog flag.
  static bool ShowDebugs;

  // The registered instance, else the first one in the loaded scenes (cached).
  static GameManager* Instance();

  void awake() override;
  void onDestroy() override;

 private:
  static vg::Ref<GameManager> instance_;
};

// Process-wide flags of the menus.
struct GameManagers {
  // Set once the main menu has asked for its first interstitial in this process.
  static bool adloaded;
};
