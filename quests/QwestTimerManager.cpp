/*
 * Runs one countdown at a time for one quest. StartCountdown stores the time and shows the text,
 * fixedUpdate subtracts the time step, and at zero the timer resets itself and reports the quest
 * to the hub as failed. The first component to awake becomes the shared instance until it is
 * destroyed.
 */
#include "quests/QwestTimerManager.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "core/IInGameLog.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "player/IHelpOffers.h"
#include "quests/GameEventManager.h"

void QwestTimerManager::describe(vg::TypeBuilder<QwestTimerManager>& b) {
  b.field("TimerText", &QwestTimerManager::TimerText);
}
VG_REGISTER(QwestTimerManager, "QwestTimerManager")

QwestTimerManager& QwestTimerManager::Instance() {
  if (!instance_) throw std::runtime_error("Qwest Timer Manager not found!");
  return *instance_;
}

void QwestTimerManager::awake() {
  if (!instance_) instance_ = this;
  if (TimerText) TimerText->object().setActive(false);
}

void QwestTimerManager::onDestroy() {
  if (instance_ == this) instance_ = nullptr;
}

std::string QwestTimerManager::FormatTime(float seconds) {
  const float value = std::max(0.0f, seconds);
  const int minutes = static_cast<int>(std::floor(value / 60.0f));
  // Parts of a second are cut: 59.9 s gives "00:59". Minutes are not wrapped into hours, so 6000 s
  // gives "100:00".
  const int secs = static_cast<int>(std::floor(std::fmod(value, 60.0f)));
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d", minutes, secs);
  return text;
}

void QwestTimerManager::RefreshDisplay(bool force) {
  const float value = std::max(0.0f, currentTimerValue);
  const float minutes = std::floor(value / 60.0f);
  const float secs = std::floor(std::fmod(value, 60.0f));
  // The text is rebuilt only when the whole minute or second changes. A start needs force, because
  // EndCountdown leaves 0 and 0 here and a countdown of 0.5 s would otherwise show no text.
  if (!force && minutes == displayedMin && secs == displayedSec) return;
  displayedMin = minutes;
  displayedSec = secs;
  if (TimerText) TimerText->text = FormatTime(value);
}

void QwestTimerManager::StartCountdown(float timerValue, Qwest& qwest) {
  currentTimerValue = maxTimerValue = timerValue;
  countdown = true;
  currentQwest = &qwest;
  RefreshDisplay(true);
  if (TimerText) TimerText->object().setActive(true);
}

void QwestTimerManager::EndCountdown() {
  countdown = false;
  if (TimerText) {
    TimerText->text.clear();
    TimerText->object().setActive(false);
  }
  currentTimerValue = 0.0f;
  currentQwest = nullptr;
  displayedMin = displayedSec = 0.0f;
}

void QwestTimerManager::QwestCanceled(Qwest& qwest) {
  if (currentQwest == &qwest) EndCountdown();
}

void QwestTimerManager::AddAdditionalTimeOfProcentMaxTime(float procent) {
  // The share is of the starting time, not of the time left: 0.25 of 30 s adds 7.5 s, and the
  // message shows 7.
  const float added = maxTimerValue * procent;
  currentTimerValue += added;
  if (IInGameLog* log = IInGameLog::Current())
    log->RegisterNewMessage(MessageType::AddQuestTime, std::to_string(static_cast<int>(added)));
}

void QwestTimerManager::fixedUpdate() {
  if (!countdown) return;
  if (currentTimerValue > 0.0f) {
    currentTimerValue -= vg::Time::deltaTime();
    if (currentTimerValue < HelpOfferBelow)
      if (IHelpOffers* help = IHelpOffers::Current())
        help->OfferAssistance(IHelpOffers::Kind::Time, nullptr);
    RefreshDisplay(false);
  }
  // Tested outside the block above, so a countdown started at zero fails on its first step.
  if (currentTimerValue <= 0.0f) {
    // Saved because EndCountdown clears currentQwest. The reset comes before QwestFailed, so a
    // countdown started in response to the failure is not wiped.
    Qwest* q = currentQwest;
    EndCountdown();
    if (q)
      if (GameEventManager* hub = GameEventManager::Find()) hub->QwestFailed(*q);
  }
}
