/*
 * Turns the player's standing with one faction into the positions of two sliders. The ranges are
 * set once in awake, and each Refresh then reads the standing, maps it through ShownFor and writes
 * both values. The m_ClampInverted flag picks both the ranges and the mapping, so it has to be
 * settled before awake runs.
 */
#include "ui/CurrentRelationsView.h"

#include <algorithm>

#include "engine/core/Reflect.h"
#include "engine/ui/Slider.h"
#include "npc/FactionsManager.h"
#include "npc/PlayerRelations.h"

namespace Game::UI {

void CurrentRelationsView::describe(vg::TypeBuilder<CurrentRelationsView>& b) {
  b.field("RelationSlider", &CurrentRelationsView::RelationSlider)
      .field("RelationSubSlider", &CurrentRelationsView::RelationSubSlider)
      .field("m_ClampInverted", &CurrentRelationsView::m_ClampInverted)
      .field("m_ObservedFaction", &CurrentRelationsView::m_ObservedFaction);
  b.method("Refresh", &CurrentRelationsView::Refresh);
}
VG_REGISTER(CurrentRelationsView, "CurrentRelationsView")

void CurrentRelationsView::awake() {
  const float lo = m_ClampInverted ? 0.0f : Factions::PlayerRelations::HostileRelationsTreshold;
  const float hi =
      m_ClampInverted ? MaxStars : Factions::PlayerRelations::FriendlyRelationsTreshold;
  for (vg::Slider* s : {RelationSlider.get(), RelationSubSlider.get()}) {
    if (!s) continue;
    s->minValue = lo;
    s->maxValue = hi;
  }
}

void CurrentRelationsView::onEnable() {
  Refresh();
}

// The sub value isn't rounded or capped here: if a star weighed 2, a standing of -3 would give
// 1.5, while the main value is whatever Stars returns.
CurrentRelationsView::Shown CurrentRelationsView::ShownFor(float value) const {
  if (!m_ClampInverted) return {value, value};
  // Attention is the standing below zero; a good standing is no attention at all.
  const float attention = std::max(0.0f, -value) / Factions::PlayerRelations::OneStarWeight;
  return {static_cast<float>(Factions::PlayerRelations::Stars(value)), attention};
}

void CurrentRelationsView::Refresh() {
  float value = 0.0f;
  // Without a factions manager the standing counts as 0.
  if (Factions::FactionsManager::Exists())
    value =
        Factions::FactionsManager::Instance().RelationTables().GetPlayerRelation(m_ObservedFaction);
  const Shown shown = ShownFor(value);
  if (RelationSlider) RelationSlider->setValueWithoutNotify(shown.main);
  if (RelationSubSlider) RelationSubSlider->setValueWithoutNotify(shown.sub);
}

}  // namespace Game::UI
