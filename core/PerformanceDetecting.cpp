/*
 * Runs groups of tests in order and turns the average of their results into a quality level. Each
 * test reports through EndTestingEvent to OnTestEnd, which calls StartGroup for the next group;
 * StartGroup concludes instead once the groups run out or the average is too low. Conclude takes
 * effect once, guarded by testEnd, then either loads the menu or shows the result panel. The
 * progress bar follows the planned times in fixedUpdate and has no say in when testing ends.
 */
#include "core/PerformanceDetecting.h"

#include <algorithm>
#include <string>

#include "core/BaseProfile.h"
#include "core/LoadSceneController.h"
#include "core/PerformanceTest.h"
#include "core/QualityManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

void PerformanceDetecting::TestGroup::describe(vg::TypeBuilder<TestGroup>& b) {
  b.field("Name", &TestGroup::Name).field("PerformanceTests", &TestGroup::PerformanceTests);
}
VG_REGISTER(PerformanceDetecting::TestGroup, "PerformanceDetecting.TestGroup")

void PerformanceDetecting::describe(vg::TypeBuilder<PerformanceDetecting>& b) {
  b.field("ResultToUltraQuality", &PerformanceDetecting::ResultToUltraQuality)
      .field("ResultToHighQuality", &PerformanceDetecting::ResultToHighQuality)
      .field("ResultToMidQuality", &PerformanceDetecting::ResultToMidQuality)
      .field("ResultToLowQuality", &PerformanceDetecting::ResultToLowQuality)
      .field("MinRam", &PerformanceDetecting::MinRam)
      .field("TestGroups", &PerformanceDetecting::TestGroups)
      .field("ResultPanel", &PerformanceDetecting::ResultPanel)
      .field("MainMenuLoader", &PerformanceDetecting::MainMenuLoader)
      .field("BonusGameLoader", &PerformanceDetecting::BonusGameLoader)
      .field("ProgressBar", &PerformanceDetecting::ProgressBar)
      .field("ProgressText", &PerformanceDetecting::ProgressText)
      .field("Test", &PerformanceDetecting::Test)
      .field("IsDebug", &PerformanceDetecting::IsDebug);
  b.method("PlayBonusGame", &PerformanceDetecting::PlayBonusGame)
      .method("PlayAnyway", &PerformanceDetecting::PlayAnyway);
}
VG_REGISTER(PerformanceDetecting, "PerformanceDetecting")

bool PerformanceDetecting::MinimumRequirements() const {
  const int64_t mb = vg::engine().platform().deviceMemoryMb();
  // 0 means the size could not be read: no reason to refuse the device.
  return mb > 0 && mb < MinRam;
}

void PerformanceDetecting::start() {
  startTesting = true;
  if (vg::Text* t = Test.get())
    t->text = std::to_string(vg::engine().platform().deviceMemoryMb()) + " MB";
  // Too little memory counts as a result of 0: no test runs, and with the default thresholds the
  // lowest level is chosen and the result panel opens.
  if (MinimumRequirements()) {
    Conclude(0.0f);
    return;
  }
  totalTime = 0.0f;
  for (const TestGroup& g : TestGroups) {
    // Tests of one group run side by side, so a group lasts as long as its longest test. Groups of
    // 5 and 8 seconds and of 5 seconds alone make 8 + 5 = 13.
    float longest = 0.0f;
    for (const auto& r : g.PerformanceTests)
      if (r) longest = std::max(longest, r->DetectingTime);
    totalTime += longest;
  }
  detectingTime = totalTime;
  if (vg::Slider* bar = ProgressBar.get()) {
    bar->minValue = 0.0f;
    // Keeps the slider's range above zero when no test has a planned time.
    bar->maxValue = std::max(totalTime, 1e-3f);
    bar->setValueWithoutNotify(0.0f);
  }
  StartGroup(0);
}

// Every test weighs the same, whatever its group: 80, 60 and 40 give 60. A run that gathered no
// results yields 0.
float PerformanceDetecting::AverageResult() const {
  if (testResults.empty()) return 0.0f;
  float sum = 0.0f;
  for (const auto& [test, result] : testResults) sum += result;
  return sum / static_cast<float>(testResults.size());
}

bool PerformanceDetecting::GroupRunning() const {
  // After the last group index equals the group count, so it must be checked before it is used.
  if (index < 0 || index >= static_cast<int>(TestGroups.size())) return false;
  for (const auto& r : TestGroups[index].PerformanceTests)
    if (r && !r->IsEnd) return true;
  return false;
}

bool PerformanceDetecting::AverageBelowMid() const {
  // With no result yet (only load tests have ended) nothing is below.
  return !testResults.empty() && AverageResult() < ResultToMidQuality;
}

void PerformanceDetecting::StartGroup(int group) {
  // Set before any test starts, because a test that ends inside its Init comes back through
  // OnTestEnd, which reads index.
  index = group;
  // With the default limit of 50, results of 60 and 30 average 45 and end the run here, even if
  // groups remain.
  if (group >= static_cast<int>(TestGroups.size()) || AverageBelowMid()) {
    Conclude(AverageResult());
    return;
  }
  if (IsDebug) vg::log::info("PerformanceDetecting: group " + TestGroups[group].Name, &object());
  std::vector<PerformanceTest*> tests;
  for (const auto& r : TestGroups[group].PerformanceTests)
    if (PerformanceTest* t = r.get()) tests.push_back(t);
  // Listen to all before starting any: a test may end inside its own Init.
  for (PerformanceTest* t : tests) {
    // Cleared for the whole group first, so that GroupRunning also counts the tests that have not
    // been started yet. A leftover true could let the group end early.
    t->IsEnd = false;
    t->EndTestingEvent.add([this](float result, PerformanceTest* test) { OnTestEnd(result, test); },
                           *this);
  }
  for (PerformanceTest* t : tests) {
    // The Init of an earlier test may already have concluded the run or moved it to another group;
    // the rest of this group must then stay unstarted.
    if (testEnd || index != group) return;
    t->Init();
  }
  // A group without tests would wait forever.
  if (tests.empty()) StartGroup(group + 1);
}

void PerformanceDetecting::OnTestEnd(float result, PerformanceTest* test) {
  if (testEnd) return;
  // A test that only loads the device leaves the average alone, but its end still counts towards
  // the end of the group.
  if (!test->IsNotReturnResults) testResults[test] = result;
  if (IsDebug)
    vg::log::info("PerformanceDetecting: " + test->object().name() + " " + std::to_string(result),
                  &object());
  // Waits for the other tests of the group unless the average is already too low; in that case
  // StartGroup concludes rather than starting the next group.
  if (GroupRunning() && !AverageBelowMid()) return;
  StartGroup(index + 1);
}

void PerformanceDetecting::fixedUpdate() {
  // The countdown is display only: once it has run out, the tests may still be going on.
  if (!startTesting || detectingTime <= 0.0f) return;
  detectingTime -= vg::Time::deltaTime();
  vg::Slider* bar = ProgressBar.get();
  vg::Text* text = ProgressText.get();
  if (detectingTime > 0.0f) {
    const float elapsed = totalTime - detectingTime;
    if (bar) bar->setValueWithoutNotify(elapsed);
    // Steps add up a hair short of whole percentages.
    if (text)
      text->text = std::to_string(static_cast<int>(elapsed / totalTime * 100.0f + 1e-3f)) + "%";
    return;
  }
  // The countdown can step past zero, so the full values are set directly instead of being worked
  // out from the elapsed time.
  if (text) text->text = "100%";
  if (bar) {
    bar->setValueWithoutNotify(bar->maxValue);
    bar->object().setActive(false);
  }
}

// Expects the thresholds in falling order, and a result equal to one falls to the level below.
// With the defaults, 95 gives High and 50 gives Low.
int PerformanceDetecting::LevelForResult(float r) const {
  if (r > ResultToUltraQuality) return QualityManager::UltraQualityLevelIndex;
  if (r > ResultToHighQuality) return QualityManager::HighQualityLevelIndex;
  if (r > ResultToMidQuality) return QualityManager::MidQualityLevelIndex;
  return QualityManager::LowQualityLevelIndex;
}

void PerformanceDetecting::Conclude(float result) {
  if (testEnd) return;
  // Set before anything else happens, so a test that reports later is ignored by OnTestEnd and
  // cannot conclude a second time.
  testEnd = true;
  concludedResult = result;
  const int level = LevelForResult(result);
  if (QualityManager::Exists()) {
    QualityManager::Instance().ChangeQuality(level, false);
  } else {
    // No manager in the scene: store what it would have stored.
    BaseProfile::StoreValue<int>(level, "QualityLevel");
    BaseProfile::StoreValue<int>(QualityManager::FarClipForLevel(level), "FarClipPlane");
  }
  vg::log::info("PerformanceDetecting: result " + std::to_string(result) + ", quality level " +
                    std::to_string(level),
                &object());
  // The comparison is strict: with the default limit a result of exactly 20 shows the panel.
  // PerformanceDetected is then not stored here, and the player chooses between the two Play
  // methods.
  if (result > ResultToLowQuality) {
    BaseProfile::StoreValue<bool>(true, "PerformanceDetected");
    if (vg::SceneObject* p = ResultPanel.get()) p->setActive(false);
    if (LoadSceneController* l = MainMenuLoader.get()) l->Load();
    return;
  }
  if (vg::SceneObject* p = ResultPanel.get()) p->setActive(true);
}

// Accepts a poor result: storing the flag keeps the menu from sending the player back to the
// measurement.
void PerformanceDetecting::PlayAnyway() {
  BaseProfile::StoreValue<bool>(true, "PerformanceDetected");
  if (LoadSceneController* l = MainMenuLoader.get()) l->Load();
}

// Leaves PerformanceDetected unstored, so this choice does not count as a finished measurement.
void PerformanceDetecting::PlayBonusGame() {
  if (LoadSceneController* l = BonusGameLoader.get()) l->Load();
}
