#pragma once
// The countdown of the running timed quest, shown as mm:ss; at zero the quest
// fails.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

class Qwest;

class QwestTimerManager : public vg::Component {
  VG_TYPE(QwestTimerManager)
 public:
  vg::Ref<vg::Text> TimerText;
  // Seconds left below which the help offer of more time is made.
  static constexpr float HelpOfferBelow = 5.0f;

  bool countdown = false;
  float currentTimerValue = 0.0f;
  float maxTimerValue = 0.0f;
  Qwest* currentQwest = nullptr;
  float displayedMin = 0.0f;
  float displayedSec = 0.0f;

  // Throws "Qwest Timer Manager not found!" when none registered itself.
  static QwestTimerManager& Instance();
  static QwestTimerManager* Find() { return instance_; }
  static bool Exists() { return instance_ != nullptr; }

  void awake() override;
  void onDestroy() override;
  void fixedUpdate() override;

  void StartCountdown(float timerValue, Qwest& qwest);
  void EndCountdown();
  void AddAdditionalTime(float value) { currentTimerValue += value; }
  void AddAdditionalTimeOfProcentMaxTime(float procent);
  void QwestCanceled(Qwest& qwest);

  // "02:05" for 125 s: whole minutes and seconds, two digits each at least.
  static std::string FormatTime(float seconds);

 private:
  void RefreshDisplay(bool force);
  static inline QwestTimerManager* instance_ = nullptr;
};
