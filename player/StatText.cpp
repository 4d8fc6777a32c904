#include "player/StatText.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Text.h"

void StatText::describe(vg::TypeBuilder<StatText>& b) {
  b.inherit<CharacterStatDisplay>();
}
VG_REGISTER(StatText, "StatText")

void StatText::awake() {
  text_ = getComponent<vg::Text>();
  if (!text_) {
    vg::log::error("Can't find Text", &object());
    setEnabled(false);
    return;
  }
  CharacterStatDisplay::awake();
}

void StatText::UpdateDisplayValue() {
  // A stat may push its value before the label has woken.
  if (!text_) text_ = getComponent<vg::Text>();
  auto* text = text_.get();
  if (!text) return;
  // Whole numbers, halves away from zero: 99.6 shows as "100".
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.0f", std::round(current) + 0.0f);
  text->text = buf;
}
