#pragma once
// Experience turns into levels: each threshold reached gives a level and an
// upgrade point, and the overflow carries into the next level. The one
// entry for experience is AddExperience.
#include "economy/IKillExperience.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

class LevelManager : public vg::Component, public IKillExperience {
  VG_TYPE(LevelManager)
 public:
  static constexpr int DefaultExpForFirstLevel = 1000;
  static constexpr float DefaultPercenOfExpForNextLevel = 0.1f;

  int ExpForFirstLevel = DefaultExpForFirstLevel;  // >= 1
  float PercenOfExpForNextLevel = DefaultPercenOfExpForNextLevel;  // share added per level, >= 0
  int ExpForNextLevel = 0;  // computed from the stored level
  vg::Event<> OnLevelUpAction;

  static LevelManager* Instance();

  void awake() override;
  void onDestroy() override;

  void AddExperience(int exp, bool useVIPmult);
  // A kill's experience, truncated to whole points.
  void AddExperience(float amount, bool useVIPmult) override;
  void LevelUp();
  // The threshold after lvl steps of growth from exp; never below 1.
  int CalculateExpForLvl(int lvl, int exp) const;

 private:
  // A first threshold <= 0 or a negative growth would make a threshold <= 0
  // and the level-up loop endless: such values are refused.
  void CheckSettings();
};
