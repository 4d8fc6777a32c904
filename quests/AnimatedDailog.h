#pragma once
// A text panel that types its texts one character at a time; a tap shows the
// current text whole, a second tap goes on to the next one.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"

class AnimatedDailog : public vg::Component {
  VG_TYPE(AnimatedDailog)
 public:
  vg::Ref<vg::Text> textArea;
  std::vector<std::string> Strings;
  float speed = 0.1f;  // seconds a character
  static constexpr float NextTextSpeed = 0.045f;
  int StringIndex = 0;
  int characterIndex = 0;
  static inline bool Fulltext = false;

  void onEnable() override;
  void update() override;
  // The panel's tap button.
  void TextComplete();

 private:
  vg::Routine Typing();
  void Show(size_t characters);
  bool routineRunning = false;
};
