/*
 * Fills one stat line's widgets: a sprite name, an upper-cased label and a signed number. A setter
 * whose widget reference is unset does nothing.
 */
#include "economy/StatView.h"

#include <cctype>
#include <cstdio>

#include "engine/core/Reflect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

void StatView::describe(vg::TypeBuilder<StatView>& b) {
  b.field("m_Icon", &StatView::m_Icon)
      .field("m_NameStat", &StatView::m_NameStat)
      .field("m_Value", &StatView::m_Value);
}
VG_REGISTER(StatView, "StatView")

void StatView::SetIcon(const std::string& sprite) {
  if (m_Icon) m_Icon->spriteName = sprite;
}

void StatView::SetNameStat(const std::string& name) {
  if (!m_NameStat) return;
  std::string upper = name;
  // toupper is undefined for negative char values, hence the unsigned cast.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  m_NameStat->text = upper;
}

std::string StatView::FormatValue(float value) {
  char buf[64];
  // -0.001 would print "-0.00": a value that rounds to zero shows as zero.
  if (value > -0.005f && value < 0.005f) value = 0.0f;
  // For example 1.5 gives "+1.50", -2 gives "-2.00" and 0.004, already set to zero, gives "0.00".
  std::snprintf(buf, sizeof buf, value > 0.0f ? "+%.2f" : "%.2f", static_cast<double>(value));
  return buf;
}

void StatView::SetValue(float value) {
  if (m_Value) m_Value->text = FormatValue(value);
}
