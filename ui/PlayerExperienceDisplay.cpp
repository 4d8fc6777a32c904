/*
 * Writes the experience value to a text and a slider, measured against what the next level needs.
 */
#include "ui/PlayerExperienceDisplay.h"

#include <string>

#include "economy/LevelManager.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

void PlayerExperienceDisplay::describe(vg::TypeBuilder<PlayerExperienceDisplay>& b) {
  b.inherit<PlayerInfoDisplayBase>();
  b.field("SliderLink", &PlayerExperienceDisplay::SliderLink)
      .field("TextLink", &PlayerExperienceDisplay::TextLink);
}
VG_REGISTER(PlayerExperienceDisplay, "PlayerExperienceDisplay")

void PlayerExperienceDisplay::Display() {
  // Without a level manager (the menu) the bar shows the value alone.
  const LevelManager* levels = LevelManager::Instance();
  // With InfoValue 30 and a need of 100, the text is 30/100 and the slider stands at 30 of 100.
  // With a need of 0 the text is 30 and the slider rests at 0, its maximum set to 1 so the range
  // isn't empty.
  const int need = levels ? levels->ExpForNextLevel : 0;
  if (TextLink)
    TextLink->text = need > 0 ? std::to_string(InfoValue) + "/" + std::to_string(need)
                              : std::to_string(InfoValue);
  if (SliderLink) {
    SliderLink->minValue = 0.0f;
    SliderLink->maxValue = need > 0 ? static_cast<float>(need) : 1.0f;
    SliderLink->setValueWithoutNotify(need > 0 ? static_cast<float>(InfoValue) : 0.0f);
  }
}
