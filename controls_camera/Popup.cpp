/*
 * Draws a drop-down in one immediate-mode call per frame; the open flag and chosen index live with
 * the caller, so both must outlast the frame.
 */
#include "controls_camera/Popup.h"

#include "engine/render/DebugGui.h"

namespace Game::Character::Utils {

bool Popup::List(const vg::Rect& position, bool& showList, int& listEntry,
                 const std::string& buttonContent, const std::vector<std::string>& list,
                 const std::function<void()>& callBack) {
  // Decided before the controls: the release that opens the list does not close it.
  const bool done = showList && ImGui::IsMouseReleased(ImGuiMouseButton_Left);
  // The flag's address is the ID, so several lists can share button text; it must stay the same
  // between frames.
  ImGui::PushID(&showList);
  ImGui::SetCursorPos(ImVec2(position.x, position.y));
  if (ImGui::Button(buttonContent.c_str(), ImVec2(position.width, position.height)))
    showList = true;
  if (showList) {
    const float top = position.y + position.height;
    for (size_t i = 0; i < list.size(); ++i) {
      // With y 10 and height 30, entry 2 sits at 10 + 30 + 2 * 20 = 80.
      ImGui::SetCursorPos(ImVec2(position.x, top + EntryHeight * static_cast<float>(i)));
      // The index as ID keeps entries with equal text apart.
      ImGui::PushID(static_cast<int>(i));
      const bool selected = static_cast<int>(i) == listEntry;
      if (ImGui::Selectable(list[i].c_str(), selected, 0, ImVec2(position.width, EntryHeight)))
        listEntry = static_cast<int>(i);
      ImGui::PopID();
    }
  }
  ImGui::PopID();
  if (!done) return false;
  showList = false;
  if (callBack) callBack();
  return true;
}

}  // namespace Game::Character::Utils
