#pragma once
// Lives on the controls root of the in-game UI ("UI/Canvas/Game/Controls"):
// keeps one ControlPanel per ControlsType among its children and switches
// them through the MenuPanelManager on the same object. Also shows or hides
// the on-screen controls by the input source setting.
#include <map>

#include "controls_camera/ControlPanel.h"
#include "controls_camera/ControlsSource.h"
#include "controls_camera/ControlsType.h"
#include "core/MenuPanelManager.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace Game::GlobalComponent {

class ControlsPanelManager : public vg::Component {
  VG_TYPE(ControlsPanelManager)
 public:
  static constexpr const char* ControlsPath = "UI/Canvas/Game/Controls";

  // Keyboard hides the on-screen controls; Touch ignores the key table. A
  // value stored in the profile under Controls::ControlsSourceKey wins.
  ControlsSource InputSource = ControlsSource::Both;

  // The registered manager, else the one at ControlsPath (cached); may be null.
  static ControlsPanelManager* Instance();
  static ControlsPanelManager* Current() { return instance.get(); }

  // Registers the panels and opens the first one; a first panel that is
  // neither a ControlPanel nor a MenuPanelManager throws.
  void awake() override;
  void onDestroy() override;

  void SwitchPanel(ControlsType type);
  void SwitchSubPanel(ControlsType type, int subPanelIndex);
  // The transform of that type's panel, after registering the panels again; null when none.
  vg::Transform* GetControlPanel(ControlsType type);
  ControlPanel* ActivePanel() const { return activePanel.get(); }

  // Shows or hides the on-screen controls for Controls::Source.
  void ApplySource();

 private:
  void RegisterPanels();
  MenuPanelManager* PanelManager();

  vg::Ref<ControlPanel> activePanel;
  std::map<ControlsType, vg::Ref<ControlPanel>> panels;
  vg::Ref<MenuPanelManager> panelManager;
  static vg::Ref<ControlsPanelManager> instance;
};

}  // namespace Game::GlobalComponent
