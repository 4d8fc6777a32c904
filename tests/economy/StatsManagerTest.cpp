/*
 * Checks how a stat's level becomes a value: a table row picks one of its values by level and adds
 * a bonus, while StatsManager stores the levels in the profile and keeps the stamina pool in step.
 * One test reads the shipped table; the others use small tables built by hand, so the expected
 * numbers are fixed here. Where Init is used with a small table, the table is filled first,
 * because the stamina pool is sized from it. The static calls for saving reach the manager under
 * test through Instance.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/BaseProfile.h"
#include "economy/StatsManager.h"
#include "economy/UpgradeList.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/json/Json.h"
#include "engine/testing/TestWorld.h"

namespace {

// SpentPoints and bonusvalue keep their defaults; a test that needs a level or a bonus sets it on
// the returned row.
StatsMas row(StatsList stat, std::vector<float> values) {
  StatsMas r;
  r.name = "row";
  r.stat = stat;
  r.values = std::move(values);
  return r;
}

class StatsManagerTest : public ::testing::Test {
 protected:
  // A table of two stats, so everything else reads as missing.
  void fillSmallTable(StatsManager& stats) {
    stats.upgradeValues.Clear();
    stats.upgradeValues.Add(row(StatsList::Health, {200, 250, 300, 350, 400, 450}));
    stats.upgradeValues.Add(row(StatsList::Stamina, {120, 140, 160, 180, 200, 240}));
  }
  // As a fixture member the world exists before a test's local StatsManager is built and outlasts
  // it.
  vg::TestWorld world;
};

TEST_F(StatsManagerTest, ShippedTableHasARowOfSixValuesForEveryStat) {
  auto text = world.engine().resources().readText(StatsManager::UpgradeListResource);
  ASSERT_TRUE(text);
  UpgradeList list;
  ASSERT_TRUE(list.LoadFromText(*text, StatsManager::UpgradeListResource));
  // A row with the wrong number of values still loads and only logs a warning, so the return value
  // alone would not reveal it.
  EXPECT_EQ(world.log().count(vg::LogLevel::Warning), 0);
  for (const std::string& name : StatsManager::StatKeys()) {
    StatsList stat = StatsList::none;
    for (const auto& [n, v] : vg::EnumNames<StatsList>::list())
      if (n == name) stat = v;
    const StatsMas* r = list.GetStatMas(stat);
    ASSERT_NE(r, nullptr) << name;
    EXPECT_EQ(r->values.size(), 6u) << name;
  }
  // The loop proves only that the expected rows are present; the count also catches extra or
  // repeated ones.
  EXPECT_EQ(list.Count(), 21);

  // A fresh hero: level 0 everywhere, real health and stamina, defences within [0, 1].
  StatsManager stats;
  stats.Init();
  EXPECT_GT(stats.GetPlayerStat(StatsList::Health), 0.0f);
  EXPECT_GT(stats.GetPlayerStat(StatsList::Stamina), 0.0f);
  EXPECT_EQ(stats.stamina.Max, stats.GetPlayerStat(StatsList::Stamina));
  for (StatsList defence :
       {StatsList::BulletsDefence, StatsList::EnergyDefence, StatsList::ExplosionsDefence})
    for (float v : list.GetStatMas(defence)->values) {
      EXPECT_GE(v, 0.0f);
      EXPECT_LE(v, 1.0f);
    }
}

TEST_F(StatsManagerTest, MissingRowReadsZeroAndLevelsStayWithinTheValues) {
  StatsManager stats;
  fillSmallTable(stats);
  EXPECT_EQ(stats.GetPlayerStat(StatsList::MeleeWeaponDamage), 0.0f);
  EXPECT_EQ(stats.GetPlayerStat(StatsList::none), 0.0f);

  struct Case {
    int level;
    std::vector<float> values;
    float bonus, expected;
  };
  // The level is clamped to the row's own range: level 9 of six values reads the last, 450, level
  // 4 of three reads 3, and -2 reads the first. An empty row leaves only the bonus, 7. Level 2
  // with bonus 25 gives 300 + 25 = 325.
  const Case cases[] = {{0, {200, 250, 300, 350, 400, 450}, 0, 200},
                        {5, {200, 250, 300, 350, 400, 450}, 0, 450},
                        {9, {200, 250, 300, 350, 400, 450}, 0, 450},
                        {-2, {200, 250, 300, 350, 400, 450}, 0, 200},
                        {4, {1, 2, 3}, 0, 3},
                        {3, {}, 7, 7},
                        {2, {200, 250, 300, 350, 400, 450}, 25, 325}};
  for (const auto& c : cases) {
    StatsMas r = row(StatsList::Health, c.values);
    r.SpentPoints = c.level;
    r.bonusvalue = c.bonus;
    EXPECT_EQ(r.ActualValue(), c.expected) << "level " << c.level;
  }
}

TEST_F(StatsManagerTest, SaveStatStoresTheLevelReinitialisesAndReports) {
  StatsManager stats;
  fillSmallTable(stats);
  stats.Init();
  ASSERT_EQ(StatsManager::Instance(), &stats);
  EXPECT_EQ(stats.stamina.Max, 120.0f);
  // An empty pool refills in 60 seconds, here at 2 per second.
  EXPECT_FLOAT_EQ(stats.stamina.RegenPerSecond, 120.0f / 60.0f);
  // Lowered first, so that the refill by SaveStat can be told from stamina that was simply full
  // already.
  stats.stamina.Set(10.0f);

  std::vector<StatsList> reported;
  stats.OnUpdateState.add([&](StatsList s) {
    reported.push_back(s);
    EXPECT_EQ(stats.stamina.Max, 160.0f);  // already re-initialised
  });
  StatsManager::SaveStat(StatsList::Stamina, 2);

  // The exact text is compared because a changed key or wrapper would no longer match levels saved
  // earlier.
  EXPECT_EQ(world.engine().prefs().getString("v1_3_Stamina"),
            R"({"$content":2,"$type":"System.Int32"})");
  EXPECT_EQ(StatsManager::GetStat(StatsList::Stamina), 2);
  EXPECT_EQ(stats.upgradeValues.GetStatMas(StatsList::Stamina)->SpentPoints, 2);
  EXPECT_EQ(stats.stamina.Current, 160.0f);  // refilled
  EXPECT_EQ(reported, std::vector<StatsList>{StatsList::Stamina});

  // Without a reset the present stamina stays.
  stats.stamina.Set(30.0f);
  stats.UpdateStats(false);
  EXPECT_EQ(stats.stamina.Current, 30.0f);
}

TEST_F(StatsManagerTest, ReadingALevelStoresNothingAndANewGameClearsTheLevels) {
  EXPECT_EQ(StatsManager::GetStat(StatsList::Health), 0);
  EXPECT_FALSE(BaseProfile::HasKey("Health"));

  StatsManager stats;
  fillSmallTable(stats);
  stats.Init();  // hands the keys to the progress reset again
  StatsManager::SaveStat(StatsList::Health, 3);
  // This stat has no row in the small table, so the reset must not depend on which rows are
  // loaded.
  StatsManager::SaveStat(StatsList::SpecialStat3, 1);
  BaseProfile::ClearBaseProfileWithoutSystemSettings();
  EXPECT_EQ(StatsManager::GetStat(StatsList::Health), 0);
  EXPECT_EQ(StatsManager::GetStat(StatsList::SpecialStat3), 0);
}

TEST_F(StatsManagerTest, UnusableTableTextKeepsTheRowsAndSaysWhere) {
  UpgradeList list;
  list.Add(row(StatsList::Health, {1, 2, 3, 4, 5, 6}));
  // In turn: broken JSON, a number where the rows belong, an unknown stat name, a misspelt field
  // and a misspelt root key.
  const char* bad[] = {"{", R"({"m_Details": 3})", R"([{"stat": "Healt", "values": [1]}])",
                       R"([{"stat": "Health", "value": [1]}])",
                       R"({"m_Detail": [{"stat": "Health", "values": [1]}]})"};
  for (const char* text : bad) {
    // Cleared for each text, so a message from the previous one cannot satisfy the check.
    world.log().clear();
    EXPECT_FALSE(list.LoadFromText(text, "Config/Test")) << text;
    EXPECT_TRUE(world.log().contains("Config/Test")) << text;
    EXPECT_EQ(list.Count(), 1);
  }
  EXPECT_TRUE(list.LoadFromText(
      R"({"comment": "x", "m_Details": [{"stat": "Stamina", "values": [1, 2], "comment": "y"}]})",
      "Config/Test"));
  // A short row is accepted with a warning. The load replaces the old rows instead of adding to
  // them, so Health is gone and Stamina is row 0.
  EXPECT_TRUE(world.log().contains("has 2 values, expected 6"));
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list[0].stat, StatsList::Stamina);
}

}  // namespace
