/*
 * Adds experience and converts it into levels. awake repairs the settings and derives the
 * threshold from the stored level; AddExperience then credits the wallet and calls LevelUp while
 * the total reaches that threshold. Level, upgrade points and experience live in
 * PlayerInfoManager, and only the current threshold is kept here, so it has to be recomputed
 * whenever the level moves.
 */
#include "economy/LevelManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "core/GameManager.h"
#include "economy/PlayerInfoManager.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"

void LevelManager::describe(vg::TypeBuilder<LevelManager>& b) {
  b.field("ExpForFirstLevel", &LevelManager::ExpForFirstLevel)
      .field("PercenOfExpForNextLevel", &LevelManager::PercenOfExpForNextLevel);
  b.method("LevelUp", &LevelManager::LevelUp);
}
VG_REGISTER(LevelManager, "LevelManager")

namespace {
LevelManager* instance = nullptr;
}  // namespace

LevelManager* LevelManager::Instance() {
  return instance;
}

void LevelManager::awake() {
  instance = this;
  IKillExperience::Register(this);
  // Has to precede the calculation below, which uses both settings. Without a wallet, level 1 is
  // assumed.
  CheckSettings();
  ExpForNextLevel = CalculateExpForLvl(PlayerInfoManager::Instance() ? PlayerInfoManager::Level() : 1,
                                       ExpForFirstLevel);
}

void LevelManager::onDestroy() {
  IKillExperience::Unregister(this);
  if (instance == this) instance = nullptr;
}

void LevelManager::CheckSettings() {
  if (ExpForFirstLevel <= 0) {
    vg::log::error("LevelManager: ExpForFirstLevel " + std::to_string(ExpForFirstLevel) +
                       " refused (expected >= 1); using " +
                       std::to_string(DefaultExpForFirstLevel),
                   &object());
    ExpForFirstLevel = DefaultExpForFirstLevel;
  }
  // The negated comparison also catches NaN, which fails every ordered comparison; isfinite then
  // rejects infinity.
  if (!(PercenOfExpForNextLevel >= 0.0f) || !std::isfinite(PercenOfExpForNextLevel)) {
    vg::log::error("LevelManager: PercenOfExpForNextLevel " +
                       std::to_string(PercenOfExpForNextLevel) +
                       " refused (expected a number >= 0); using 0.1",
                   &object());
    PercenOfExpForNextLevel = DefaultPercenOfExpForNextLevel;
  }
}

int LevelManager::CalculateExpForLvl(int lvl, int exp) const {
  // About half of int's range, so the cast back to int cannot overflow.
  constexpr float top = static_cast<float>(std::numeric_limits<int>::max() / 2);
  float value = static_cast<float>(exp);
  // Growth compounds and is truncated at each step: from 1000 at 0.1, level 1 needs 1100, level 2
  // needs 1210 and level 3 needs 1331. A level of 0 or less leaves exp unchanged.
  for (int i = 0; i < lvl; ++i) {
    const float product = PercenOfExpForNextLevel * value;
    value = std::trunc(product + value);
    if (!(value < top)) {  // beyond any counter: the level is out of reach
      value = top;
      break;
    }
  }
  return std::max(1, static_cast<int>(value));
}

void LevelManager::AddExperience(int exp, bool useVIPmult) {
  PlayerInfoManager* wallet = PlayerInfoManager::Instance();
  if (!wallet) {
    vg::log::error("LevelManager: no wallet in the scene; " + std::to_string(exp) +
                       " experience lost",
                   &object());
    return;
  }
  // The threshold starts at 0 and is set in awake; an earlier call would otherwise enter the loop
  // with 0 as its target.
  if (ExpForNextLevel < 1) ExpForNextLevel = CalculateExpForLvl(PlayerInfoManager::Level(), ExpForFirstLevel);
  wallet->ChangeInfoValue(PlayerInfoType::Experience, exp, useVIPmult);
  // One gain can cross several thresholds. At level 1 with nothing stored, a credited 2500 passes
  // 1100 and leaves 1400, passes 1210 and leaves 190, and stops at level 3 below 1331.
  while (PlayerInfoManager::Experience() >= ExpForNextLevel) {
    // Total and threshold are saved first, because the steps below overwrite both and the overflow
    // is their difference.
    const int total = PlayerInfoManager::Experience();
    const int oldThreshold = ExpForNextLevel;
    LevelUp();
    ExpForNextLevel = CalculateExpForLvl(PlayerInfoManager::Level(), ExpForFirstLevel);
    PlayerInfoManager::SetExperience(0);
    // Passes false because any VIP multiplier was applied when the experience came in; the
    // overflow must not be multiplied again.
    wallet->ChangeInfoValue(PlayerInfoType::Experience, total - oldThreshold, false);
  }
}

void LevelManager::AddExperience(float amount, bool useVIPmult) {
  // NaN and infinity have no int value, so such an amount is dropped.
  if (!std::isfinite(amount)) return;
  constexpr float limit = static_cast<float>(PlayerInfoManager::UniversalMaxValue);
  // Clamped before the cast, since converting a float beyond int's range is undefined. The cast
  // truncates: 12.9 becomes 12.
  AddExperience(static_cast<int>(std::clamp(amount, -limit, limit)), useVIPmult);
}

void LevelManager::LevelUp() {
  if (!PlayerInfoManager::Instance()) return;
  // Points and level are written before OnLevelUpAction fires, so listeners read the new values.
  // During AddExperience they still see the old ExpForNextLevel and the experience before the
  // overflow is carried.
  PlayerInfoManager::SetUpgradePoints(PlayerInfoManager::UpgradePoints() + 1);
  PlayerInfoManager::SetLevel(PlayerInfoManager::Level() + 1);
  // The level event of the event hub joins here once the hub exists.
  OnLevelUpAction();
  if (GameManager::ShowDebugs)
    vg::log::info("new lvl: " + std::to_string(PlayerInfoManager::Level()), &object());
}
