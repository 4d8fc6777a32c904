/*
 * Draws labelled edit rows with ImGui: Label places the text and keeps the cursor on the same
 * line, then the control follows under a hidden form of the same label. The widgets edit the
 * caller's variable in place and keep no state of their own, so the caller owns the value and acts
 * on the returned change flag.
 */
#include "controls_camera/GUIUtils.h"

#include <algorithm>
#include <cstring>

#include "engine/render/DebugGui.h"

namespace Game::Character::Utils {

namespace {
// ImGui does not show text after "##" but still hashes it into the widget's ID, so rows in one
// window need different labels to stay distinct.
std::string Hidden(const std::string& label) {
  return "##" + label;
}
}  // namespace

void GUIUtils::Label(const std::string& label) {
  ImGui::AlignTextToFramePadding();
  ImGui::TextUnformatted(label.c_str());
  ImGui::SameLine(LabelWidth);
}

bool GUIUtils::SliderEdit(const std::string& label, float min, float max, float& value) {
  Label(label);
  const float before = value;
  ImGui::SliderFloat(Hidden(label).c_str(), &value, min, max);
  // A value typed by ctrl-click can leave the slider's range, hence the clamp. The test guards
  // std::clamp, whose behaviour is undefined when min exceeds max.
  if (min <= max) value = std::clamp(value, min, max);
  return value != before;
}

bool GUIUtils::SliderEdit(const std::string& label, int min, int max, int& value) {
  Label(label);
  const int before = value;
  ImGui::SliderInt(Hidden(label).c_str(), &value, min, max);
  if (min <= max) value = std::clamp(value, min, max);
  return value != before;
}

bool GUIUtils::Toggle(const std::string& label, bool& value) {
  Label(label);
  return ImGui::Checkbox(Hidden(label).c_str(), &value);
}

bool GUIUtils::String(const std::string& label, std::string& value) {
  Label(label);
  // The buffer holds at most 255 bytes and a terminator. The caller's string stays untouched until
  // an edit replaces it with the buffer's text.
  char buffer[256];
  const size_t n = std::min(value.size(), sizeof buffer - 1);
  std::memcpy(buffer, value.data(), n);
  buffer[n] = '\0';
  if (!ImGui::InputText(Hidden(label).c_str(), buffer, sizeof buffer)) return false;
  value = buffer;
  return true;
}

bool GUIUtils::Vector2(const std::string& label, vg::Vec2& value) {
  Label(label);
  // ImGui writes two consecutive floats from this address, so y must directly follow x in
  // vg::Vec2.
  return ImGui::InputFloat2(Hidden(label).c_str(), &value.x);
}

bool GUIUtils::Vector3(const std::string& label, vg::Vec3& value) {
  Label(label);
  return ImGui::InputFloat3(Hidden(label).c_str(), &value.x);
}

bool GUIUtils::Selection(const std::string& label, const std::vector<std::string>& choices,
                         int& index) {
  Label(label);
  // Taken before the clamp, so a corrected index counts as a change: index 7 with three choices
  // becomes 2 and returns true.
  const int before = index;
  // Must come before the clamp, whose upper bound would be -1 for an empty list. The index is left
  // as it was.
  if (choices.empty()) {
    ImGui::TextDisabled("(no choices)");
    return false;
  }
  index = std::clamp(index, 0, static_cast<int>(choices.size()) - 1);
  const std::string& shown = choices[static_cast<size_t>(index)];
  if (ImGui::BeginCombo(Hidden(label).c_str(), shown.c_str())) {
    for (size_t i = 0; i < choices.size(); ++i) {
      const bool selected = static_cast<int>(i) == index;
      if (ImGui::Selectable(choices[i].c_str(), selected)) index = static_cast<int>(i);
    }
    ImGui::EndCombo();
  }
  return index != before;
}

void GUIUtils::Separator(const std::string& label, float height) {
  const ImVec2 size(ImGui::GetContentRegionAvail().x, height);
  const ImVec2 at = ImGui::GetCursorScreenPos();
  ImDrawList* draw = ImGui::GetWindowDrawList();
  draw->AddRectFilled(at, ImVec2(at.x + size.x, at.y + size.y),
                      ImGui::GetColorU32(ImGuiCol_FrameBg));
  const ImVec2 pad = ImGui::GetStyle().FramePadding;
  // Added after the rectangle because the draw list paints in order and the box would otherwise
  // cover the text.
  draw->AddText(ImVec2(at.x + pad.x, at.y + pad.y), ImGui::GetColorU32(ImGuiCol_Text),
                label.c_str());
  // Draw-list calls do not move the layout cursor; the dummy item reserves the box so that the
  // next widget starts below it.
  ImGui::Dummy(size);
}

}  // namespace Game::Character::Utils
