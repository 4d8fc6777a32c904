/*
 * Types a list of texts into a label from a routine that wakes once per character. StringIndex and
 * characterIndex are shared between the routine and the tap handler, so a tap steers the typing by
 * changing them while the routine waits. A characterIndex beyond the text's length means the text
 * is fully shown.
 */
#include "quests/AnimatedDailog.h"

#include "engine/core/Reflect.h"

void AnimatedDailog::describe(vg::TypeBuilder<AnimatedDailog>& b) {
  b.field("textArea", &AnimatedDailog::textArea)
      .field("Strings", &AnimatedDailog::Strings)
      .field("speed", &AnimatedDailog::speed);
  b.method("TextComplete", &AnimatedDailog::TextComplete);
}
VG_REGISTER(AnimatedDailog, "AnimatedDailog")

void AnimatedDailog::Show(size_t characters) {
  if (!textArea || StringIndex >= static_cast<int>(Strings.size())) return;
  const std::string& text = Strings[StringIndex];
  textArea->text = text.substr(0, std::min(characters, text.size()));
}

void AnimatedDailog::onEnable() {
  // Only the current text starts over; StringIndex keeps its place when the panel is enabled
  // again.
  characterIndex = 0;
  startRoutine(Typing());
}

void AnimatedDailog::update() {
  if (characterIndex == 0) Fulltext = true;
}

vg::Routine AnimatedDailog::Typing() {
  while (StringIndex < static_cast<int>(Strings.size())) {
    // Looked up afresh on each pass, as a tap may have changed the index during the wait.
    const std::string& text = Strings[StringIndex];
    // The length itself is included: "abc" is shown as 0, 1, 2 and 3 characters, and index 4 marks
    // it as done.
    if (characterIndex <= static_cast<int>(text.size())) {
      Show(static_cast<size_t>(characterIndex));
      ++characterIndex;
    } else if (StringIndex + 1 < static_cast<int>(Strings.size())) {
      // A text other than the last, fully shown: the next one begins, typed faster.
      if (textArea) textArea->text.clear();
      speed = NextTextSpeed;
      ++StringIndex;
      characterIndex = 0;
    } else {
      break;
    }
    co_await vg::wait::seconds(speed);
  }
}

void AnimatedDailog::TextComplete() {
  if (StringIndex >= static_cast<int>(Strings.size())) return;
  const std::string& text = Strings[StringIndex];
  if (characterIndex <= static_cast<int>(text.size())) {
    // One past the length, so the routine treats the text as done when it next wakes.
    characterIndex = static_cast<int>(text.size()) + 1;
    Show(text.size());
    return;
  }
  // On the last text a further tap changes nothing.
  if (StringIndex + 1 < static_cast<int>(Strings.size())) {
    ++StringIndex;
    characterIndex = 0;
    Fulltext = true;
    if (textArea) textArea->text.clear();
  }
}
