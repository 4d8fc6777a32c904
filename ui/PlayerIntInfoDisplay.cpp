/*
 * Writes the counter into a text as BeforeText plus the number, so "Gold: " and 25 give "Gold:
 * 25".
 */
#include "ui/PlayerIntInfoDisplay.h"

#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"

void PlayerIntInfoDisplay::describe(vg::TypeBuilder<PlayerIntInfoDisplay>& b) {
  b.inherit<PlayerInfoDisplayBase>();
  b.field("InfoType", &PlayerIntInfoDisplay::InfoType)
      .field("TextLink", &PlayerIntInfoDisplay::TextLink)
      .field("BeforeText", &PlayerIntInfoDisplay::BeforeText);
}
VG_REGISTER(PlayerIntInfoDisplay, "PlayerIntInfoDisplay")

void PlayerIntInfoDisplay::Display() {
  // Looked up only while the link is empty, so a Text linked beforehand wins.
  if (!TextLink) TextLink = object().getComponent<vg::Text>();
  if (TextLink) TextLink->text = BeforeText + std::to_string(InfoValue);
}
