/*
 * Checks the one-time conversion of a player's old money and experience that SyncStoredData runs
 * when its object starts. The fixture registers a wallet kept in the profile store, three weapon
 * names and a clearer that counts its calls. A test first puts old values in the wallet, then
 * calls startMigration, which runs the conversion within one frame, and last reads back the
 * wallet, the version key and the clear count. Old values must therefore be in place before that
 * call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/BaseProfile.h"
#include "core/IWalletStore.h"
#include "core/SyncStoredData.h"
#include "engine/prefs/PrefStore.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Text.h"

namespace {

// Counters in the profile store, as the wallet keeps them.
class ProfileWallet : public IWalletStore {
 public:
  int Money() const override { return BaseProfile::ResolveValue<int>("MoneyPlayerInfo", 0); }
  void SetMoney(int v) override { BaseProfile::StoreValue(v, "MoneyPlayerInfo"); }
  int Experience() const override {
    return BaseProfile::ResolveValue<int>("ExperiencePlayerInfo", 0);
  }
  void SetExperience(int v) override { BaseProfile::StoreValue(v, "ExperiencePlayerInfo"); }
  int UpgradePoints() const override {
    return BaseProfile::ResolveValue<int>("UpgradePointsPlayerInfo", 0);
  }
  // The save count is noted after each write, so it ends up describing the last one.
  // TheConversionAndItsMarkCommitTogether uses it to see whether anything was saved before that
  // point.
  void SetUpgradePoints(int v) override {
    BaseProfile::StoreValue(v, "UpgradePointsPlayerInfo");
    savesAtLastStore = vg::prefs().saveCount();
  }
  // Ownership is a bool stored under the bare weapon name, which is why tests store true under
  // "Pistol".
  bool GetOldWeapon(const std::string& name) override {
    return BaseProfile::ResolveValue<bool>(name, false);
  }
  int64_t savesAtLastStore = -1;
};

class SyncStoredDataTest : public ::testing::Test {
 protected:
  // The weapon names have to be registered before a component is created, because it takes them at
  // creation.
  SyncStoredDataTest() {
    IWalletStore::Register(&wallet);
    BaseProfile::RegisterProgressKeys(BaseProfile::ProgressKeys::WeaponNameList,
                                      {"Bat", "Pistol", "Rocket"});
    // It zeroes all three counters, so values that should survive must be read before the clear
    // and written after it.
    BaseProfile::RegisterProgressClearer(BaseProfile::ProgressClearer::PlayerInfo, [this] {
      ++clears;
      wallet.SetMoney(0);
      wallet.SetExperience(0);
      wallet.SetUpgradePoints(0);
    });
  }
  // The registered clearer captures this fixture and the wallet is its member, so both are
  // withdrawn before they die.
  ~SyncStoredDataTest() override {
    IWalletStore::Unregister(&wallet);
    BaseProfile::RegisterProgressKeys(BaseProfile::ProgressKeys::WeaponNameList, {});
    BaseProfile::RegisterProgressClearer(BaseProfile::ProgressClearer::PlayerInfo, nullptr);
  }

  // Each call adds a new panel and component to the same world, so a second call plays the part of
  // the next game start.
  SyncStoredData* startMigration(float moneyRate = 2.0f, float expRate = 1.0f, bool work = true) {
    panel = world.create("Panel");
    auto* o = world.create("Sync");
    // Activation starts the component, so it stays inactive until its fields are set.
    o->setActive(false);
    auto* s = o->addComponent<SyncStoredData>();
    s->work = work;
    s->VersionKey = "v2";
    s->MoneyExchangeRate = moneyRate;
    s->ExpExchangeRate = expRate;
    s->Panel = panel;
    o->setActive(true);
    world.frames(1);
    return s;
  }
  // The fallback tells a key that was never written from an empty one.
  std::string versionKey() { return world.engine().prefs().getString("VersionKey", "<none>"); }

  vg::TestWorld world;
  ProfileWallet wallet;
  vg::SceneObject* panel = nullptr;
  int clears = 0;
};

// Owning the pistol adds 3000 to the 100, and 3100 at rate 2 gives 6200. The 4 upgrade points
// outlive a clearer that zeroes them.
TEST_F(SyncStoredDataTest, ConvertsOldMoneyWithTheWeaponBonus) {
  wallet.SetMoney(100);
  BaseProfile::StoreValue(true, "Pistol");
  wallet.SetUpgradePoints(4);
  auto* s = startMigration(2.0f);
  EXPECT_EQ(wallet.Money(), 6200);
  EXPECT_EQ(wallet.Experience(), 0);
  EXPECT_EQ(wallet.UpgradePoints(), 4);
  EXPECT_EQ(clears, 1);
  EXPECT_EQ(versionKey(), "v2");
  EXPECT_EQ(s->debugText, "old money 3100, new money 6200 \n old exp 0, new exp 0");
  EXPECT_FALSE(BaseProfile::HasKey("Pistol"));  // weapon keys are progress
}

// 7 * 0.5 is 3.5 and becomes 3; -3 * 1.5 is -4.5 and becomes -4, where rounding down would give
// -5.
TEST_F(SyncStoredDataTest, RatesMultiplyInSingleFloatsAndTruncateTowardZero) {
  struct Case {
    int money, exp;
    float moneyRate, expRate;
    int newMoney, newExp;
  };
  const Case cases[] = {
      {10, 7, 0.3f, 0.5f, 3, 3}, {-3, 0, 1.5f, 1.0f, -4, 0}, {0, 999, 1.0f, 0.1f, 0, 99}};
  for (const auto& c : cases) {
    // The cases share one world, and the version key left by one would stop the next from
    // converting.
    world.engine().prefs().deleteAll();
    wallet.SetMoney(c.money);
    wallet.SetExperience(c.exp);
    startMigration(c.moneyRate, c.expRate);
    EXPECT_EQ(wallet.Money(), c.newMoney) << c.money;
    EXPECT_EQ(wallet.Experience(), c.newExp) << c.exp;
  }
}

TEST_F(SyncStoredDataTest, AFreshPlayerIsMarkedSoLaterProgressIsNeverConverted) {
  startMigration();
  EXPECT_EQ(clears, 0);
  EXPECT_EQ(versionKey(), "v2");
  // Money earned in this generation, then the next start.
  wallet.SetMoney(500);
  // Without the mark from the first start, the default rate of 2 would turn 500 into 1000.
  auto* next = startMigration();
  EXPECT_EQ(wallet.Money(), 500);
  EXPECT_EQ(next->debugText, "User already have version actual key");
}

// A repeated conversion would show as 400 and a second clear.
TEST_F(SyncStoredDataTest, ASecondStartAfterAConversionConvertsNothing) {
  wallet.SetMoney(100);
  startMigration(2.0f);
  startMigration(2.0f);
  EXPECT_EQ(wallet.Money(), 200);
  EXPECT_EQ(clears, 1);
}

TEST_F(SyncStoredDataTest, TheConversionAndItsMarkCommitTogether) {
  wallet.SetMoney(100);
  // Taken after SetMoney, so that saves caused by the setup are not counted.
  int64_t before = world.engine().prefs().saveCount();
  startMigration();
  EXPECT_EQ(wallet.savesAtLastStore, before);  // nothing reached the disk mid-way
  // One save covers values and mark. With two, a stop in between could leave converted money
  // unmarked, to be converted again.
  EXPECT_EQ(world.engine().prefs().saveCount(), before + 1);
}

TEST_F(SyncStoredDataTest, AnOlderGenerationKeyStillConverts) {
  world.engine().prefs().setString("VersionKey", "v1");
  wallet.SetExperience(50);
  startMigration(1.0f, 2.0f);
  EXPECT_EQ(wallet.Experience(), 100);
  EXPECT_EQ(versionKey(), "v2");
}

TEST_F(SyncStoredDataTest, WithoutWorkNothingHappensAndThePanelStays) {
  wallet.SetMoney(100);
  startMigration(2.0f, 1.0f, false);
  // Six seconds is past the five after which a working component hides its panel.
  world.seconds(6.0f);
  EXPECT_EQ(wallet.Money(), 100);
  EXPECT_EQ(versionKey(), "<none>");
  EXPECT_TRUE(panel->activeSelf());
}

TEST_F(SyncStoredDataTest, ThePanelIsHiddenFiveSecondsAfterStart) {
  startMigration();
  world.seconds(4.5f);
  EXPECT_TRUE(panel->activeSelf());
  world.seconds(1.0f);
  EXPECT_FALSE(panel->activeSelf());
}

TEST_F(SyncStoredDataTest, WithoutAWalletNothingIsConvertedOrMarked) {
  // The wallet object still reads and writes the profile itself; only the component can no longer
  // find it. The destructor unregisters it a second time.
  IWalletStore::Unregister(&wallet);
  wallet.SetMoney(100);
  startMigration();
  EXPECT_EQ(wallet.Money(), 100);
  EXPECT_EQ(versionKey(), "<none>");
  EXPECT_TRUE(world.log().containsAt(vg::LogLevel::Warning, "wallet is unavailable"));
}

// Built by hand because the label must be set before activation, which startMigration leaves no
// room for.
TEST_F(SyncStoredDataTest, TheDebugLabelShowsTheOutcome) {
  auto* label = world.add<vg::Text>("Label");
  world.engine().prefs().setString("VersionKey", "v2");
  panel = world.create("Panel");
  auto* o = world.create("Sync");
  o->setActive(false);
  auto* s = o->addComponent<SyncStoredData>();
  s->work = true;
  s->VersionKey = "v2";
  s->debug = label;
  o->setActive(true);
  world.frames(1);
  EXPECT_EQ(label->text, "User already have version actual key");
}

TEST_F(SyncStoredDataTest, WeaponNamesAreTakenAtCreation) {
  auto* s = startMigration();
  EXPECT_EQ(s->WeaponsNames, (std::vector<std::string>{"Bat", "Pistol", "Rocket"}));
}

}  // namespace
