/*
 * Draws outlines, labels and circles straight into ImGui's foreground list, which both shapes
 * fetch again on each call.
 */
#include "controls_camera/MobileDraw.h"

#include "controls_camera/BaseControl.h"
#include "engine/core/Engine.h"
#include "engine/render/DebugGui.h"

namespace Game::Character::Input::Mobile::MobileDraw {

namespace {
// Null means there is no running debug GUI, and the callers then return without drawing.
ImDrawList* list() {
  if (!vg::engine().findService<vg::DebugGui>() || !vg::DebugGui::active()) return nullptr;
  return ImGui::GetForegroundDrawList();
}
}  // namespace

void Box(const vg::Rect& r, const std::string& label, bool highlighted) {
  ImDrawList* d = list();
  if (!d) return;
  const ImU32 c = highlighted ? IM_COL32(255, 255, 255, 160) : IM_COL32(255, 255, 255, 70);
  d->AddRect({r.x, r.y}, {r.x + r.width, r.y + r.height}, c, 6.0f, 0, 2.0f);
  if (!label.empty()) d->AddText({r.x + 4.0f, r.y + 4.0f}, c, label.c_str());
}

void Circle(vg::Vec2 p, float diameter, bool filled) {
  ImDrawList* d = list();
  if (!d) return;
  // ImGui counts y downwards, so the touch point is flipped: y 100 on a 1080-pixel screen is drawn
  // at 980. Box needs no flip.
  const ImVec2 c{p.x, BaseControl::ScreenSize().y - p.y};
  if (filled)
    d->AddCircleFilled(c, diameter * 0.5f, IM_COL32(255, 255, 255, 110));
  else
    d->AddCircle(c, diameter * 0.5f, IM_COL32(255, 255, 255, 90), 0, 2.0f);
}

}  // namespace Game::Character::Input::Mobile::MobileDraw
