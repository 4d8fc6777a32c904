#pragma once
// The first-run device measurement: runs the test groups one after another,
// stops early once the average result is poor, picks the quality level from
// the average and returns to the menu. The thresholds are scene data.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class LoadSceneController;
class PerformanceTest;
namespace vg {
class Slider;
class Text;
}  // namespace vg

class PerformanceDetecting : public vg::Component {
  VG_TYPE(PerformanceDetecting)
 public:
  struct TestGroup {
    VG_TYPE(TestGroup)
   public:
    std::string Name;
    std::vector<vg::Ref<PerformanceTest>> PerformanceTests;
  };

  float ResultToUltraQuality = 95.0f;
  float ResultToHighQuality = 70.0f;
  float ResultToMidQuality = 50.0f;
  float ResultToLowQuality = 20.0f;
  int MinRam = 600;  // MB
  std::vector<TestGroup> TestGroups;
  vg::Ref<vg::SceneObject> ResultPanel;
  vg::Ref<LoadSceneController> MainMenuLoader;
  vg::Ref<LoadSceneController> BonusGameLoader;
  vg::Ref<vg::Slider> ProgressBar;
  vg::Ref<vg::Text> ProgressText;
  vg::Ref<vg::Text> Test;  // shows the device memory
  bool IsDebug = false;

  void start() override;
  void fixedUpdate() override;

  void PlayBonusGame();
  void PlayAnyway();
  bool MinimumRequirements() const;

  // The engine level (6..9) for an average result; 6 also for 20 or less.
  int LevelForResult(float result) const;
  float AverageResult() const;
  bool Concluded() const { return testEnd; }
  float ConcludedResult() const { return concludedResult; }
  int GroupIndex() const { return index; }
  float RemainingTime() const { return detectingTime; }

 private:
  void StartGroup(int group);
  void OnTestEnd(float result, PerformanceTest* test);
  void Conclude(float result);
  bool GroupRunning() const;
  bool AverageBelowMid() const;

  float detectingTime = 0.0f;
  float totalTime = 0.0f;
  int index = 0;
  std::map<PerformanceTest*, float> testResults;
  bool testEnd = false;
  bool startTesting = false;
  float concludedResult = 0.0f;
};
