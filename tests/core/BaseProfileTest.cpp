/*
 * Pins down how profile values are kept in the preference store: the exact JSON text under a
 * prefixed key, when it is flushed, and what happens to missing or damaged data. Values go in
 * through BaseProfile and are checked as raw text from the store, as read back by type, or both.
 * An array is a count under the name plus "Length" and elements under the name plus an index, and
 * the count decides what is read. Registered keys and callbacks are state shared between tests,
 * which the fixture resets after each one.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "core/BaseProfile.h"
#include "core/SystemSettingsList.h"
#include "engine/prefs/PrefStore.h"
#include "engine/testing/TestWorld.h"

namespace {

using Zelvo = Game::GlobalComponent::ZelvoSerializier;

class BaseProfileTest : public ::testing::Test {
 protected:
  // Registrations outlive the test's own world, and callbacks capture locals of a test by
  // reference, so they are replaced with empty lists and null before the next test runs.
  void TearDown() override {
    for (auto list :
         {BaseProfile::ProgressKeys::StatsList, BaseProfile::ProgressKeys::WeaponNameList,
          BaseProfile::ProgressKeys::QwestProfileList})
      BaseProfile::RegisterProgressKeys(list, {});
    for (auto owner :
         {BaseProfile::ProgressClearer::ShopBoughtItems,
          BaseProfile::ProgressClearer::PlayerLoadout,
          BaseProfile::ProgressClearer::PlayerRelations, BaseProfile::ProgressClearer::PlayerInfo})
      BaseProfile::RegisterProgressClearer(owner, nullptr);
  }
  // Reads past BaseProfile straight from the store. The prefix is spelled out, so changing it in
  // the profile code fails these tests, as it would orphan data already saved.
  std::string raw(const std::string& name) { return prefs().getString("v1_3_" + name); }
  vg::PrefStore& prefs() { return world.engine().prefs(); }

  vg::TestWorld world;
};

TEST_F(BaseProfileTest, StoresAnIntUnderThePrefixedKeyAndFlushes) {
  int64_t saves = prefs().saveCount();
  BaseProfile::StoreValue(5, "Money");
  EXPECT_EQ(raw("Money"), R"({"$content":5,"$type":"System.Int32"})");
  EXPECT_EQ(prefs().saveCount(), saves + 1);
  EXPECT_EQ(BaseProfile::ResolveValue<int>("Money", 0), 5);
  // The Int32 tag does not bind the reader: a number that fits may be read as a wider integer or a
  // float.
  EXPECT_EQ(BaseProfile::ResolveValue<int64_t>("Money", 0), 5);
  EXPECT_EQ(BaseProfile::ResolveValue<float>("Money", 0.0f), 5.0f);
  EXPECT_TRUE(BaseProfile::HasKey("Money"));
  EXPECT_FALSE(BaseProfile::HasKey("money"));  // names are case-sensitive
}

TEST_F(BaseProfileTest, ResolveStoresTheDefaultForMissingOrDamagedValues) {
  // Here are an empty text, cut-off JSON, null at either level, a number beyond the range of a
  // double, and nesting 200000 deep, which would exhaust the stack of a parser that recurses
  // without limit.
  const std::string damaged[] = {"",
                                 "{\"$content\":",
                                 "null",
                                 R"({"$content":null,"$type":"System.Int32"})",
                                 R"({"$content":1e999,"$type":"System.Int32"})",
                                 std::string(200000, '[') + std::string(200000, ']')};
  for (const auto& text : damaged) {
    SCOPED_TRACE(text.substr(0, 60));
    world.log().clear();
    prefs().setString("v1_3_QualityLevel", text);
    EXPECT_EQ(BaseProfile::ResolveValue<int>("QualityLevel", 6), 6);
    // The default is written back, so the next read finds a valid value.
    EXPECT_EQ(raw("QualityLevel"), Zelvo::JSONSerialize(6));
    EXPECT_TRUE(world.log().containsAt(vg::LogLevel::Error, "key = QualityLevel"));
  }
  world.log().clear();
  EXPECT_EQ(BaseProfile::ResolveValue<int>("NeverStored", 6), 6);
  EXPECT_EQ(raw("NeverStored"), Zelvo::JSONSerialize(6));
  EXPECT_EQ(world.log().count(vg::LogLevel::Error), 0);  // a first start is no damage
}

TEST_F(BaseProfileTest, ResolveOrHealReplacesValuesOfAnotherKindToo) {
  struct Case {
    std::string text;
    int expected;
    bool healed;
  };
  // 2147483648 is one more than an int holds, and 6.7 would lose its fraction, so both heal to 6.
  // The content decides, not the tag: 7.0 tagged System.Single reads as 7, and its text is left as
  // it was.
  const Case cases[] = {
      {R"({"$content":"x","$type":"System.Int32"})", 6, true},
      {R"({"$content":2147483648,"$type":"System.Int32"})", 6, true},
      {R"({"$content":6.7,"$type":"System.Int32"})", 6, true},
      {R"({"$content":{"a":[1]},"$type":"System.Int32"})", 6, true},
      {R"("7")", 6, true},
      {R"({"$content":null,"$type":"System.Int32"})", 6, true},
      {R"({"$content":8,"$type":"System.Int32"})", 8, false},
      {R"({"$content":7.0,"$type":"System.Single"})", 7, false},  // a whole float converts
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    world.log().clear();
    prefs().setString("v1_3_QualityLevel", c.text);
    int value = -1;
    ASSERT_NO_THROW(value = BaseProfile::ResolveOrHeal<int>("QualityLevel", 6));
    EXPECT_EQ(value, c.expected);
    EXPECT_EQ(raw("QualityLevel"), c.healed ? Zelvo::JSONSerialize(6) : c.text);
    EXPECT_EQ(world.log().containsAt(vg::LogLevel::Error,
                                     "BaseProfile: Error loading value with key = QualityLevel"),
              c.healed);
  }
  prefs().setString("v1_3_SlotsLength", R"({"$content":"three"})");
  EXPECT_EQ(BaseProfile::ResolveArray<int>("Slots"), std::nullopt);  // a damaged count heals to 0
  EXPECT_EQ(raw("SlotsLength"), Zelvo::JSONSerialize(0));
}

TEST_F(BaseProfileTest, AValueOfAnotherKindIsAnErrorForTheCaller) {
  BaseProfile::StoreValue("text", "Money");
  // For readable text of the wrong kind ResolveValue throws, where ResolveOrHeal would overwrite
  // it with the default; callers of ResolveValue must be ready for that.
  EXPECT_THROW(BaseProfile::ResolveValue<int>("Money", 0), Zelvo::InvalidConversion);
}

TEST_F(BaseProfileTest, WithoutDefaultLogsAndReturnsTheEmptyValue) {
  EXPECT_EQ(BaseProfile::ResolveValueWitoutDefault<int>("Missing"), 0);
  EXPECT_TRUE(world.log().containsAt(vg::LogLevel::Error,
                                     "BaseProfile: Error loading value with key = Missing"));
  // Unlike ResolveValue, this read leaves no default behind in the store.
  EXPECT_FALSE(BaseProfile::HasKey("Missing"));
  // Asked for as an optional, a missing value can be told from a stored 0.
  EXPECT_EQ(BaseProfile::ResolveValueWitoutDefault<std::optional<int>>("Missing"), std::nullopt);
  BaseProfile::StoreValue(true, "Flag");
  EXPECT_TRUE(BaseProfile::ResolveValueWitoutDefault<bool>("Flag"));
}

TEST_F(BaseProfileTest, GetValueThrowsForMissingUnreadableOrNull) {
  // Five causes end in the same exception: no key, a JSON null, broken text, null content and a
  // number out of range.
  EXPECT_THROW(BaseProfile::GetValue<int64_t>("Cooldown"), NullValueStoredExeption);
  prefs().setString("v1_3_Cooldown", "null");
  EXPECT_THROW(BaseProfile::GetValue<int64_t>("Cooldown"), NullValueStoredExeption);
  prefs().setString("v1_3_Cooldown", "{broken");
  EXPECT_THROW(BaseProfile::GetValue<int64_t>("Cooldown"), NullValueStoredExeption);
  prefs().setString("v1_3_Cooldown", R"({"$content":null,"$type":"System.Int64"})");
  EXPECT_THROW(BaseProfile::GetValue<int64_t>("Cooldown"), NullValueStoredExeption);
  prefs().setString("v1_3_Cooldown", R"({"$content":1e999,"$type":"System.Int64"})");
  EXPECT_THROW(BaseProfile::GetValue<int64_t>("Cooldown"), NullValueStoredExeption);
  BaseProfile::StoreValue(int64_t{132537600000000000}, "Cooldown");
  EXPECT_EQ(BaseProfile::GetValue<int64_t>("Cooldown"), 132537600000000000);
}

TEST_F(BaseProfileTest, ClearValueDeletesWithoutFlushing) {
  BaseProfile::StoreValue(1, "Gems");
  int64_t saves = prefs().saveCount();
  BaseProfile::ClearValue("Gems");
  EXPECT_FALSE(BaseProfile::HasKey("Gems"));
  // No flush happens here, so a caller who needs the deletion saved must cause one.
  EXPECT_EQ(prefs().saveCount(), saves);
}

TEST_F(BaseProfileTest, ResolveArrayOfANameNeverStoredIsNothingAndWritesCountZero) {
  // Just reading creates the count key, so a read here is also a write.
  EXPECT_EQ(BaseProfile::ResolveArray<int>("Upgrades"), std::nullopt);
  EXPECT_EQ(raw("UpgradesLength"), Zelvo::JSONSerialize(0));
}

TEST_F(BaseProfileTest, AShorterArrayLeavesStaleElementsButReadsBackItsOwn) {
  int64_t saves = prefs().saveCount();
  BaseProfile::StoreArray(std::vector<int>{1, 2, 3}, "Slots");
  EXPECT_EQ(prefs().saveCount(), saves + 4);  // the count and every element flush
  // This writes Slots0 and the count 1 but leaves Slots1 and Slots2 with 2 and 3; readers must go
  // by the count, not by which keys exist.
  BaseProfile::StoreArray(std::vector<int>{7}, "Slots");
  EXPECT_EQ(BaseProfile::ResolveValue<int>("SlotsLength", -1), 1);
  EXPECT_TRUE(BaseProfile::HasKey("Slots1"));
  EXPECT_TRUE(BaseProfile::HasKey("Slots2"));
  EXPECT_EQ(BaseProfile::ResolveArray<int>("Slots"), (std::vector<int>{7}));
}

TEST_F(BaseProfileTest, ArraysOfEveryStoredElementKindRoundTrip) {
  // std::vector<bool> yields proxy objects instead of bool references, so generic element code can
  // fail for it alone.
  BaseProfile::StoreArray(std::vector<bool>{true, false, true}, "Bools");
  BaseProfile::StoreArray(std::vector<float>{0.5f, 1.0f}, "Floats");
  BaseProfile::StoreArray(std::vector<SystemSettingsList>{SystemSettingsList::MusicVolume},
                          "Enums");
  EXPECT_EQ(BaseProfile::ResolveArray<bool>("Bools"), (std::vector<bool>{true, false, true}));
  EXPECT_EQ(BaseProfile::ResolveArray<float>("Floats"), (std::vector<float>{0.5f, 1.0f}));
  EXPECT_EQ(BaseProfile::ResolveArray<SystemSettingsList>("Enums"),
            (std::vector<SystemSettingsList>{SystemSettingsList::MusicVolume}));
  // Enums are stored by name, so enumerators can be reordered, but renaming one breaks data
  // already saved.
  EXPECT_EQ(raw("Enums0"), R"({"$content":"MusicVolume","$type":"SystemSettingsList"})");
}

// Arrays are written without the general serializer: every element's text
// is still exactly what storing that value alone writes.
TEST_F(BaseProfileTest, ArrayElementsAreStoredInTheTextOfSingleValues) {
  // The limits matter for code that writes digits itself: the minimum has no positive counterpart
  // in int, so negating it first would overflow.
  const std::vector<int> ints{
      0, 7, -1, 1000000, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
  const std::vector<int64_t> longs{-5, 0, std::numeric_limits<int64_t>::max()};
  BaseProfile::StoreArray(ints, "Ints");
  BaseProfile::StoreArray(longs, "Longs");
  EXPECT_EQ(raw("IntsLength"), Zelvo::JSONSerialize(static_cast<int>(ints.size())));
  for (size_t i = 0; i < ints.size(); ++i)
    EXPECT_EQ(raw("Ints" + std::to_string(i)), Zelvo::JSONSerialize(ints[i])) << ints[i];
  for (size_t i = 0; i < longs.size(); ++i)
    EXPECT_EQ(raw("Longs" + std::to_string(i)), Zelvo::JSONSerialize(longs[i])) << longs[i];
  EXPECT_EQ(raw("Ints1"), R"({"$content":7,"$type":"System.Int32"})");
  EXPECT_EQ(BaseProfile::ResolveArray<int>("Ints"), ints);
  EXPECT_EQ(BaseProfile::ResolveArray<int64_t>("Longs"), longs);
}

// Only what changes is written, each write flushed as ever; data stored one
// value at a time reads back the same and storing it again changes nothing.
TEST_F(BaseProfileTest, StoringAnArrayWritesOnlyTheElementsThatChange) {
  for (int i = 0; i < 3; ++i) BaseProfile::StoreValue(10 + i, "Owned" + std::to_string(i));
  BaseProfile::StoreValue(3, "OwnedLength");
  EXPECT_EQ(BaseProfile::ResolveArray<int>("Owned"), (std::vector<int>{10, 11, 12}));

  struct Case {
    const char* name;
    std::vector<int> values;
    int flushes;
  };
  // Each case starts from what the one before stored. "one more" costs 2: Owned3 is new and the
  // count goes from 3 to 4, while the first three elements match.
  const Case cases[] = {{"the same again", {10, 11, 12}, 0},
                        {"one element changed", {10, 99, 12}, 1},
                        {"one more", {10, 99, 12, 13}, 2},
                        {"shorter: the count only", {10, 99}, 1}};
  for (const Case& c : cases) {
    const int64_t saves = prefs().saveCount();
    BaseProfile::StoreArray(c.values, "Owned");
    EXPECT_EQ(prefs().saveCount(), saves + c.flushes) << c.name;
    EXPECT_EQ(BaseProfile::ResolveArray<int>("Owned"), c.values) << c.name;
  }
  // A key holding the right digits as another kind of value is written over.
  prefs().setInt("v1_3_Owned0", 10);
  BaseProfile::StoreArray(std::vector<int>{10, 99}, "Owned");
  EXPECT_EQ(raw("Owned0"), Zelvo::JSONSerialize(10));
}

TEST_F(BaseProfileTest, ArrayCountsEdgeCases) {
  // A negative count gives an array that exists but is empty, while a missing or damaged count
  // gives nullopt.
  BaseProfile::StoreValue(-2, "OddLength");
  auto odd = BaseProfile::ResolveArray<int>("Odd");
  ASSERT_TRUE(odd.has_value());
  EXPECT_TRUE(odd->empty());

  BaseProfile::StoreValue(2, "HolesLength");
  // Index 0 is never stored, yet the result keeps two places, so index 1 does not slide down.
  BaseProfile::StoreValue(9, "Holes1");
  EXPECT_EQ(BaseProfile::ResolveArray<int>("Holes"),
            (std::vector<int>{0, 9}));  // the hole reads as zero, logged
  EXPECT_TRUE(world.log().contains("key = Holes0"));
}

TEST_F(BaseProfileTest, StoreLastElementAppends) {
  // With no array yet, the first call creates Log0 and count 1; the second goes by that count and
  // writes Log1.
  BaseProfile::StoreLastElementOfArray(4, "Log");
  BaseProfile::StoreLastElementOfArray(5, "Log");
  EXPECT_EQ(BaseProfile::ResolveArray<int>("Log"), (std::vector<int>{4, 5}));
}

TEST_F(BaseProfileTest, ClearArrayDeletesElementsAndZeroesTheCount) {
  BaseProfile::StoreArray(std::vector<int>{1, 2, 3}, "Items");
  BaseProfile::ClearArray<int>("Items");
  for (const char* key : {"Items0", "Items1", "Items2"})
    EXPECT_FALSE(BaseProfile::HasKey(key)) << key;
  EXPECT_EQ(BaseProfile::ResolveValue<int>("ItemsLength", -1), 0);

  int64_t saves = prefs().saveCount();
  std::string before = raw("ItemsLength");
  // A second clear finds the count already at 0 and causes no flush.
  BaseProfile::ClearArray<int>("Items");
  EXPECT_EQ(prefs().saveCount(), saves);
  EXPECT_EQ(raw("ItemsLength"), before);
}

TEST_F(BaseProfileTest, NewGameKeepsDeviceSettingsAndClearsProgress) {
  BaseProfile::RegisterProgressKeys(BaseProfile::ProgressKeys::StatsList, {"Health", "Stamina"});
  BaseProfile::RegisterProgressKeys(BaseProfile::ProgressKeys::WeaponNameList, {"Bat"});
  BaseProfile::RegisterProgressKeys(BaseProfile::ProgressKeys::QwestProfileList, {"QwestStatus"});
  std::vector<std::string> calls;
  // PlayerInfo registers first but must be called last: the order is fixed by the clearing code,
  // not by registration. PlayerLoadout has no clearer here and is passed over.
  BaseProfile::RegisterProgressClearer(BaseProfile::ProgressClearer::PlayerInfo,
                                       [&] { calls.push_back("wallet"); });
  BaseProfile::RegisterProgressClearer(BaseProfile::ProgressClearer::ShopBoughtItems, [&] {
    EXPECT_FALSE(BaseProfile::HasKey("Health"));  // keys go before the owners are asked
    calls.push_back("shop");
  });
  BaseProfile::RegisterProgressClearer(BaseProfile::ProgressClearer::PlayerRelations,
                                       [&] { calls.push_back("factions"); });

  for (const char* key :
       {"QualityLevel", "FarClipPlane", "MaxCountVehicles", "MaxCountPedestrians", "MusicVolume",
        "PerformanceDetected", "Health", "Stamina", "Bat", "QwestStatus", "Unlisted"})
    BaseProfile::StoreValue(1, key);
  BaseProfile::SetSoundVolume(0.5f);
  BaseProfile::SetSkipTraining(true);

  BaseProfile::ClearBaseProfileWithoutSystemSettings();

  // "Unlisted" survives because the clear deletes what it knows as progress and keeps the rest, so
  // a new progress key must be registered or it carries over into a new game.
  for (const char* key : {"QualityLevel", "FarClipPlane", "MaxCountVehicles", "MaxCountPedestrians",
                          "SoundVolume", "MusicVolume", "PerformanceDetected", "Unlisted"})
    EXPECT_TRUE(BaseProfile::HasKey(key)) << key;
  for (const char* key : {"Health", "Stamina", "Bat", "QwestStatus", "SkipTraining"})
    EXPECT_FALSE(BaseProfile::HasKey(key)) << key;
  EXPECT_EQ(calls, (std::vector<std::string>{"shop", "factions", "wallet"}));
  EXPECT_FALSE(BaseProfile::SkipTraining());
}

TEST_F(BaseProfileTest, VolumesAndTrainingFlagHaveTheirDefaultsAndStoredTypes) {
  EXPECT_EQ(BaseProfile::SoundVolume(), 1.0f);
  EXPECT_EQ(BaseProfile::MusicVolume(), 1.0f);
  EXPECT_FALSE(BaseProfile::SkipTraining());
  BaseProfile::SetSoundVolume(0.25f);
  BaseProfile::SetMusicVolume(0.75f);
  // The two volumes carry different type tags, Double and Single, although both are set from
  // floats; a change to either setter must keep its tag.
  EXPECT_EQ(raw("SoundVolume"), R"({"$content":0.25,"$type":"System.Double"})");
  EXPECT_EQ(raw("MusicVolume"), R"({"$content":0.75,"$type":"System.Single"})");
  EXPECT_EQ(BaseProfile::SoundVolume(), 0.25f);
  EXPECT_EQ(BaseProfile::MusicVolume(), 0.75f);
}

TEST_F(BaseProfileTest, DictionariesAsStored) {
  std::map<int, int> bought{{101, 1}, {205, 3}};
  // JSON object keys are strings, so integer keys must be converted both ways; the round trip is
  // checked, not the text.
  BaseProfile::StoreValue(bought, "BoughtItemsKeys");
  EXPECT_EQ(BaseProfile::ResolveValue("BoughtItemsKeys", std::map<int, int>{}), bought);
}

TEST_F(BaseProfileTest, AFlushScopeCommitsItsStoresOnce) {
  int64_t saves = prefs().saveCount();
  {
    // Stores inside a scope wait for the outermost one to end: closing the inner scope flushes
    // nothing, and the two stores cost one flush.
    BaseProfile::FlushScope outer;
    BaseProfile::StoreValue(1, "A");
    {
      BaseProfile::FlushScope inner;
      BaseProfile::StoreValue(2, "B");
    }
    EXPECT_EQ(prefs().saveCount(), saves);
  }
  EXPECT_EQ(prefs().saveCount(), saves + 1);
  BaseProfile::StoreValue(3, "C");
  EXPECT_EQ(prefs().saveCount(), saves + 2);
}

}  // namespace
