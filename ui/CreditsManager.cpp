/*
 * Rolls a list of credit lines up the screen as separate text objects, copied from a sample.
 * awake() adds the music titles and works out how long a line lives, and onEnable() starts again
 * from the first line. From then on update() adds a line when the latest has risen far enough,
 * moves and fades all of them, and after the last line waits before it begins again.
 * lastInitedText is the line being followed, and losing it is the signal to show the current one.
 */
#include "ui/CreditsManager.h"

#include <algorithm>
#include <cmath>

#include "core/BackgroundMusic.h"
#include "core/RadioManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void CreditsManager::describe(vg::TypeBuilder<CreditsManager>& b) {
  b.field("CreditsLines", &CreditsManager::CreditsLines)
      .field("ScrollSpeed", &CreditsManager::ScrollSpeed)
      .field("TextSample", &CreditsManager::TextSample)
      .field("StartTextPosition", &CreditsManager::StartTextPosition)
      .field("EndTextPosition", &CreditsManager::EndTextPosition)
      .field("CreditsPanel", &CreditsManager::CreditsPanel)
      .field("RadioManagerPrefub", &CreditsManager::RadioManagerPrefub);
}
VG_REGISTER(CreditsManager, "CreditsManager")

// The credits roll in the settings, opened while the game is paused: they run
// on real time, measured in physics steps of the start-up step.
float CreditsManager::Step() {
  const float step = vg::engine().clock().baseFixedDeltaTime;
  // Callers divide by the step, so a zero or negative one is replaced.
  return step > 0.0f ? step : 0.02f;
}

void CreditsManager::AddMusicLines() {
  std::vector<std::string> names;
  std::string current;
  if (auto* music = vg::engine().findObjectOfType<BackgroundMusic>(true)) {
    // The clip now in the music source is listed first, so the loops below skip it to avoid naming
    // it twice.
    if (auto* source = music->getComponent<vg::AudioSource>()) current = source->clipName;
    for (const std::string& c : music->Clips)
      if (c != current) names.push_back(c);
  }
  if (RadioManager* radio = RadioManagerPrefub.get())
    for (const auto& station : radio->Stations)
      for (const std::string& c : station.AudioClips)
        if (c != current) names.push_back(c);
  CreditsLines.emplace_back("");
  CreditsLines.emplace_back("Used music:");
  if (!current.empty()) CreditsLines.push_back(current);
  for (std::string& n : names) CreditsLines.push_back(std::move(n));
  CreditsLines.emplace_back("");
}

void CreditsManager::awake() {
  // Done here and not in onEnable(), because it appends to CreditsLines and would add the titles
  // again at each opening.
  AddMusicLines();
  const vg::RectTransform* start = StartTextPosition.get();
  const vg::RectTransform* end = EndTextPosition.get();
  const float distance =
      start && end ? std::fabs(end->anchoredPosition.y - start->anchoredPosition.y) : 0.0f;
  const float perSecond = ScrollSpeed / Step();
  // ScrollSpeed is the distance per step: 1 at a step of 0.02 makes 50 a second, so a path of 500
  // takes 10 seconds. The fallback of 1 keeps the fade from dividing by zero.
  textLifeTime = perSecond > 0.0f && distance > 0.0f ? distance / perSecond : 1.0f;
}

void CreditsManager::onEnable() {
  DestroyAll();
  currentLineIndex = 0;
  waitTimer = 0.0f;
  ShowLine(0);
}

void CreditsManager::onDisable() {
  DestroyAll();
}

void CreditsManager::DestroyAll() {
  for (Line& l : initedTexts)
    if (vg::Text* t = l.text.get()) vg::engine().destroy(&t->object());
  // The texts are checked one by one above because some may already be gone, but the list is
  // emptied in any case.
  initedTexts.clear();
  lastInitedText.reset();
}

void CreditsManager::ShowLine(size_t index) {
  vg::Text* sample = TextSample.get();
  vg::RectTransform* start = StartTextPosition.get();
  // A missing sample or start point, or an index past the end, shows nothing and leaves the
  // followed line as it was.
  if (!sample || !start || index >= CreditsLines.size()) return;
  vg::Transform* parent = CreditsPanel ? &CreditsPanel->transform() : start->transform().parent();
  vg::SceneObject* o = vg::engine().instantiate(sample->object(), parent);
  if (!o) return;
  // The sample itself may be kept hidden, and its copy would be hidden too.
  o->setActive(true);
  auto* text = o->getComponent<vg::Text>();
  if (!text) return;
  text->text = CreditsLines[index];
  if (auto* rect = o->getComponent<vg::RectTransform>())
    rect->anchoredPosition = start->anchoredPosition;
  initedTexts.push_back({text, vg::Time::unscaledTime()});
  lastInitedText = text;
}

void CreditsManager::update() {
  const float dt = vg::Time::unscaledDeltaTime();
  if (waitTimer > 0.0f) {
    waitTimer -= dt;
  } else if (vg::Text* last = lastInitedText.get(); !last || !StartTextPosition) {
    // Nothing to follow: start over.
    if (!last && !CreditsLines.empty()) ShowLine(currentLineIndex);
  } else {
    auto* rect = last->object().getComponent<vg::RectTransform>();
    const vg::RectTransform* sampleRect =
        TextSample ? TextSample->object().getComponent<vg::RectTransform>() : nullptr;
    const float height = sampleRect ? sampleRect->sizeDelta.y : 0.0f;
    // The next line waits until the latest has risen by one sample height, so the two do not
    // overlap.
    if (rect && rect->anchoredPosition.y - StartTextPosition->anchoredPosition.y > height) {
      if (++currentLineIndex >= CreditsLines.size()) {
        currentLineIndex = 0;
        waitTimer = WaitTimeAfterFinishedLines;
        lastInitedText.reset();
      } else {
        ShowLine(currentLineIndex);
      }
    }
  }

  // Moved by time, not by frames: the same path at every frame rate.
  const float move = ScrollSpeed * dt / Step();
  const double now = vg::Time::unscaledTime();
  bool destroyed = false;
  // The index advances only past a line that stays, since erasing moves the next one into its
  // place.
  for (size_t i = 0; i < initedTexts.size();) {
    vg::Text* t = initedTexts[i].text.get();
    if (!t) {
      initedTexts.erase(initedTexts.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    if (auto* rect = t->object().getComponent<vg::RectTransform>())
      rect->anchoredPosition.y += move;
    // Fades evenly from 1 to 0 over the lifetime. The line is removed below 0.1, so one with 10
    // seconds goes after about 9.
    t->color.a = 1.0f - static_cast<float>((now - initedTexts[i].created) / textLifeTime);
    // At most one line is removed in a frame. Another that is due waits for the next.
    if (!destroyed && t->color.a < 0.1f) {
      destroyed = true;
      if (lastInitedText.get() == t) lastInitedText.reset();
      vg::engine().destroy(&t->object());
      initedTexts.erase(initedTexts.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    ++i;
  }
}
