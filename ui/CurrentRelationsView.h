#pragma once
// The HUD's police stars: the main slider shows whole stars, the sub slider
// the way toward the next one. Only a standing below zero shows stars. With
// clamping off both sliders show the raw standing from -10 to 10.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "npc/Faction.h"

namespace vg {
class Slider;
}

namespace Game::UI {

class CurrentRelationsView : public vg::Component {
  VG_TYPE(CurrentRelationsView)
 public:
  vg::Ref<vg::Slider> RelationSlider;
  vg::Ref<vg::Slider> RelationSubSlider;
  bool m_ClampInverted = true;
  Factions::Faction m_ObservedFaction = Factions::Faction::Police;

  static constexpr float MaxStars = 5.0f;

  void awake() override;
  void onEnable() override;

  // Shows the observed standing now (the relation-change listener calls it).
  void Refresh();
  // What the sliders show for a standing: {main, sub}.
  struct Shown {
    float main;
    float sub;
  };
  Shown ShownFor(float relationValue) const;
};

}  // namespace Game::UI
