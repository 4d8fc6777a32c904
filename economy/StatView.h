#pragma once
// One stat line of a shop info panel: icon, name (upper case) and value.
#include <string>

#include "engine/core/Component.h"

namespace vg {
class Text;
class UiImage;
}  // namespace vg

class StatView : public vg::Component {
  VG_TYPE(StatView)
 public:
  vg::Ref<vg::UiImage> m_Icon;
  vg::Ref<vg::Text> m_NameStat;
  vg::Ref<vg::Text> m_Value;

  // A sprite name (resources/Sprites/<name>.png).
  void SetIcon(const std::string& sprite);
  void SetNameStat(const std::string& name);
  void SetValue(float value);

  // Two decimals, "+" before a positive value.
  static std::string FormatValue(float value);
};
