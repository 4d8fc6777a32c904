/*
 * Checks the wallet's counters: their defaults, ranges, VIP bonuses, listeners, running totals and
 * the moments at which they reach the stored profile. The fixture puts one wallet into a fresh
 * world, and the tests change counters through the wallet or its static shortcuts. They then
 * compare two views that may differ, the value in memory and the value in the profile, since small
 * gains and spending are not stored at once. The last tests cover a second wallet, no wallet at
 * all, and access through the store interface.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/BaseProfile.h"
#include "economy/PlayerInfoManager.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/testing/TestWorld.h"

namespace {

using T = PlayerInfoType;

// Reads the profile directly and bypasses the wallet, so it shows what a restart would find. An
// absent key gives an empty result, which keeps a counter that was not stored apart from a stored
// 0.
std::optional<int> stored(T type) {
  const std::string key = PlayerInfoManager::InfoKey(type);
  if (!BaseProfile::HasKey(key)) return std::nullopt;
  return BaseProfile::ResolveValueWitoutDefault<int>(key);
}

struct Wallet : ::testing::Test {
  vg::TestWorld world;
  PlayerInfoManager* wallet = nullptr;
  void SetUp() override { wallet = world.add<PlayerInfoManager>("Wallet"); }
};

TEST_F(Wallet, StartsAtTheDefaultsAndStoresThemUnderTheirKeys) {
  ASSERT_EQ(PlayerInfoManager::Instance(), wallet);
  EXPECT_EQ(PlayerInfoManager::Level(), 1);
  EXPECT_EQ(PlayerInfoManager::Money(), 0);
  EXPECT_EQ(wallet->GetMaxValue(T::Money), PlayerInfoManager::MoneyMaxValue);
  EXPECT_EQ(wallet->GetMaxValue(T::VipLvL), 10);
  // The default is already in the profile although nothing has changed the level yet.
  EXPECT_EQ(stored(T::LvL), 1);
  EXPECT_EQ(PlayerInfoManager::InfoKey(T::Money), "MoneyPlayerInfo");
  EXPECT_EQ(PlayerInfoManager::InfoKey(T::TotalSpentMoney), "TotalSpentMoneyPlayerInfo");
}

TEST_F(Wallet, VipBonusAddsItsPercentPerLevel) {
  struct Case {
    T type;
    int vip;
    int amount;
    bool useVip;
    // The bonus per VIP level is 10 percent for money, 20 for experience and 1 for gems. Seven
    // experience at level 10 gain 200 percent and become 21; without the flag the amount is added
    // as it is.
    int expected;
  } cases[] = {
      {T::Money, 3, 100, true, 130},      {T::Experience, 3, 100, true, 160},
      {T::Money, 3, 100, false, 100},     {T::Money, 0, 100, true, 100},
      {T::Gems, 3, 100, true, 103},       {T::Experience, 10, 7, true, 21},
      {T::Money, 1, 15, true, 16},  // 16.5 truncated
  };
  for (const Case& c : cases) {
    PlayerInfoManager::SetVipLevel(c.vip);
    // Starting from zero makes the counter equal to the gain alone, so no earlier case can shift
    // the result.
    wallet->SetInfoValue(c.type, 0);
    wallet->ChangeInfoValue(c.type, c.amount, c.useVip);
    EXPECT_EQ(wallet->GetInfoValue(c.type), c.expected)
        << PlayerInfoManager::InfoKey(c.type) << " vip " << c.vip << " +" << c.amount;
    // The recorded last change includes the bonus; it is the amount really added, not the amount
    // passed in.
    EXPECT_EQ(wallet->InfoItems[static_cast<size_t>(c.type)].GetLastValueChange(), c.expected);
  }
  PlayerInfoManager::SetVipLevel(3);
  // The multiplier is a percentage, not a factor: three levels at 10 percent give 30 for money.
  EXPECT_FLOAT_EQ(wallet->GetVipMult(T::Money), 30.0f);
  EXPECT_FLOAT_EQ(wallet->GetVipMult(T::Experience), 60.0f);
}

TEST_F(Wallet, ACounterIsStoredOnceItRisesByItsSaveStep) {
  // The step is measured from the last stored value. Starting at 0, a gain of 999 stays in memory
  // only, and one more reaches 1000 and is stored.
  wallet->ChangeInfoValue(T::Money, 999, false);
  EXPECT_EQ(stored(T::Money), 0) << "999 is below the money step of 1000";
  wallet->ChangeInfoValue(T::Money, 1, false);
  EXPECT_EQ(stored(T::Money), 1000);

  // Spending is stored by the next full save only.
  wallet->ChangeInfoValue(T::Money, -500, false);
  // The balance is now 500, yet the profile still holds 1000, and the next rise is measured from
  // that 1000 rather than from the lower balance.
  EXPECT_EQ(stored(T::Money), 1000);
  wallet->ChangeInfoValue(T::Money, 1499, false);  // 1999: 999 above the last save
  EXPECT_EQ(stored(T::Money), 1000);
  wallet->ChangeInfoValue(T::Money, 1, false);
  EXPECT_EQ(stored(T::Money), 2000);
  wallet->ChangeInfoValue(T::Money, -700, false);
  wallet->SaveAllInfoValues();
  // The full save ignores the steps and writes the balance as it stands: 2000 minus 700.
  EXPECT_EQ(stored(T::Money), 1300);

  // Gems, levels and points are stored on every rise.
  for (T type : {T::Gems, T::LvL, T::UpgradePoints, T::VipLvL}) {
    wallet->ChangeInfoValue(type, 1, false);
    EXPECT_EQ(stored(type), wallet->GetInfoValue(type)) << PlayerInfoManager::InfoKey(type);
  }
}

TEST_F(Wallet, EveryCounterStaysInItsRange) {
  struct Case {
    T type;
    int set;
    // The value read back after clamping. The total of spent money runs below zero, so its lower
    // limit of minus one million is the one that matters here.
    int expected;
  } cases[] = {
      {T::LvL, 60, 50},
      {T::LvL, 0, 1},
      {T::VipLvL, -1, 0},
      {T::VipLvL, 11, 10},
      {T::Gems, 2000000, 1000000},
      {T::Money, -5, 0},
      {T::Money, 2147483647, PlayerInfoManager::MoneyMaxValue},
      {T::TotalSpentMoney, -2000000, -1000000},
      {T::TotalSpentMoney, -2147483647 - 1, -1000000},
  };
  for (const Case& c : cases) {
    wallet->SetInfoValue(c.type, c.set);
    EXPECT_EQ(wallet->GetInfoValue(c.type), c.expected)
        << PlayerInfoManager::InfoKey(c.type) << " set " << c.set;
  }
}

// Near the cap a large gain used to wrap in 32 bits and the clamp then wiped
// the balance to 0.
TEST_F(Wallet, ALargeGainNearTheMoneyCapStopsAtTheCap) {
  // The sum would be 4146000000, beyond the 2147483647 that a 32-bit integer holds, so it has to
  // be formed in a wider type before it is clamped.
  PlayerInfoManager::SetMoney(2146000000);
  wallet->ChangeInfoValue(T::Money, 2000000000, false);
  EXPECT_EQ(PlayerInfoManager::Money(), PlayerInfoManager::MoneyMaxValue);
  PlayerInfoManager::SetVipLevel(10);
  wallet->ChangeInfoValue(T::Money, 2000000000, true);  // doubled by VIP: beyond int
  EXPECT_EQ(PlayerInfoManager::Money(), PlayerInfoManager::MoneyMaxValue);
  // The lowest int is written as a difference because 2147483648 does not fit an int and could not
  // simply be negated. Taking that much from a full balance must end at 0.
  wallet->ChangeInfoValue(T::Money, -2147483647 - 1, false);
  EXPECT_EQ(PlayerInfoManager::Money(), 0);
}

TEST_F(Wallet, StoredValuesOutOfRangeComeBackClamped) {
  // The first wallet has to go before the new one is added, since a second wallet beside a living
  // one removes itself. The damaged values are written afterwards, so nothing the old wallet does
  // can replace them.
  world.engine().destroyImmediate(&wallet->object());
  BaseProfile::StoreValue(99, "LvLPlayerInfo");
  BaseProfile::StoreValue(-40, "GemsPlayerInfo");
  // Text under a key that should hold a number falls back to the default of 0, and the log names
  // the key.
  BaseProfile::StoreValue(std::string("many"), "MoneyPlayerInfo");
  auto* fresh = world.add<PlayerInfoManager>("Wallet2");  // reads what is stored now
  EXPECT_EQ(fresh->GetInfoValue(T::LvL), 50);
  EXPECT_EQ(fresh->GetInfoValue(T::Gems), 0);
  EXPECT_EQ(fresh->GetInfoValue(T::Money), 0);
  EXPECT_TRUE(world.log().contains("MoneyPlayerInfo"));
}

TEST_F(Wallet, RunningTotalsFollowGainsAndNeverFallOnSpending) {
  // Loading this scene attaches the listeners that feed the running totals; without the call the
  // totals would not follow the counters.
  wallet->OnSceneLoaded("Game");
  PlayerInfoManager::SetGems(5);
  wallet->ChangeInfoValue(T::Gems, -3, false);
  wallet->ChangeInfoValue(T::Gems, 4, false);
  // The rises are 5 and 4; the spending of 3 between them is not subtracted, although the balance
  // itself is 6.
  EXPECT_EQ(PlayerInfoManager::AllRecievedGems(), 9);
  wallet->ChangeInfoValue(T::Money, 100, false);
  wallet->ChangeInfoValue(T::Money, -60, false);
  EXPECT_EQ(PlayerInfoManager::TotalReceivedMoney(), 100);
  // Spent money is passed as a negative amount, and its total grows downwards.
  wallet->AddSpendMoney(-60);
  EXPECT_EQ(PlayerInfoManager::TotalSpentMoney(), -60);

  // Unloading the scene drops every listener and saves.
  wallet->OnSceneUnloaded("Game");
  EXPECT_EQ(wallet->ListenerCount(T::Gems), 0);
  EXPECT_EQ(stored(T::TotalSpentMoney), -60);
  wallet->ChangeInfoValue(T::Gems, 4, false);
  // With the listeners gone the gem counter still rises, but its total stays at 9.
  EXPECT_EQ(PlayerInfoManager::AllRecievedGems(), 9);
  // Other scenes add no totals.
  wallet->OnSceneLoaded("PrivacyPolicy");
  EXPECT_EQ(wallet->ListenerCount(T::Gems), 0);
}

TEST_F(Wallet, ListenersHearTheNewValueInOrderUntilTheirOwnerGoes) {
  // The first listener records the value, the second its negative.
  std::vector<int> heard;
  vg::SceneObject* widget = world.create("Widget");
  wallet->AddOnValueChangedEvent(T::Money, [&](int v) { heard.push_back(v); });
  // Passing the widget as owner ties the listener to that object's life, while the listener above
  // has no owner and stays.
  wallet->AddOnValueChangedEvent(T::Money, [&](int v) { heard.push_back(-v); }, *widget);
  PlayerInfoManager::SetMoney(7);
  EXPECT_EQ(heard, (std::vector<int>{7, -7}));
  world.engine().destroyImmediate(widget);
  PlayerInfoManager::SetMoney(8);
  // Only the positive value is heard after the widget is destroyed, so the ownerless listener is
  // unaffected by its neighbour's removal.
  EXPECT_EQ(heard, (std::vector<int>{7, -7, 8}));
}

TEST_F(Wallet, ANewGameKeepsTheTotalsAndRestoresGemsToAllEverReceived) {
  wallet->OnSceneLoaded("Menu");
  PlayerInfoManager::SetGems(40);
  // The balance falls to 15 while the total received stays at 40. The two must differ here, or the
  // restoring of gems below would not be visible.
  wallet->ChangeInfoValue(T::Gems, -25, false);
  wallet->ChangeInfoValue(T::Money, 5000, false);
  PlayerInfoManager::SetLevel(7);
  PlayerInfoManager::SetVipLevel(2);
  PlayerInfoManager::SetUpgradePoints(3);
  wallet->AddSpendMoney(-300);  // below its save step: not stored yet
  PlayerInfoManager::SetTotalTimeInGame(12);

  // The test clears the profile and does not call the wallet, so the wallet has to react to the
  // clearing by itself: ordinary counters go back to their defaults and the totals survive.
  BaseProfile::ClearBaseProfileWithoutSystemSettings();

  EXPECT_EQ(PlayerInfoManager::Money(), 0);
  EXPECT_EQ(PlayerInfoManager::Level(), 1);
  EXPECT_EQ(PlayerInfoManager::VipLevel(), 0);
  EXPECT_EQ(PlayerInfoManager::UpgradePoints(), 0);
  EXPECT_EQ(PlayerInfoManager::Gems(), 40);
  EXPECT_EQ(PlayerInfoManager::AllRecievedGems(), 40);
  EXPECT_EQ(PlayerInfoManager::TotalReceivedMoney(), 5000);
  // This total had not reached its save step, so it can only survive if the value in memory is
  // carried over and not just the stored one.
  EXPECT_EQ(PlayerInfoManager::TotalSpentMoney(), -300);
  EXPECT_EQ(PlayerInfoManager::TotalTimeInGame(), 12);
  EXPECT_EQ(stored(T::Gems), 40);
}

TEST_F(Wallet, ASecondWalletRemovesItselfAndTheFirstKeepsItsState) {
  PlayerInfoManager::SetMoney(300);
  int calls = 0;
  wallet->AddOnValueChangedEvent(T::Money, [&](int) { ++calls; });
  world.add<PlayerInfoManager>("Wallet2");
  // The surplus wallet is looked up only after a frame has run, which gives its removal time to
  // take effect.
  world.frames(1);
  EXPECT_EQ(world.engine().find("Wallet2"), nullptr);
  EXPECT_EQ(PlayerInfoManager::Instance(), wallet);
  PlayerInfoManager::SetMoney(301);
  // One call shows that the listener is still attached to the first wallet and was not doubled or
  // dropped by the second one's arrival.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(PlayerInfoManager::Money(), 301);
}

// Uses a plain test instead of the fixture, because the fixture would create the very wallet whose
// absence is tested.
TEST(WalletMissing, ReadsZeroAndChangesNothingWithAnError) {
  vg::TestWorld world;
  EXPECT_EQ(PlayerInfoManager::Money(), 0);
  PlayerInfoManager::SetMoney(5);
  EXPECT_TRUE(world.log().contains("no wallet"));
}

TEST_F(Wallet, TheSaveMigrationReachesTheWalletThroughItsStore) {
  // The store interface must lead to the same wallet, so values written through it are read back
  // through the wallet's own shortcuts.
  IWalletStore* store = IWalletStore::Current();
  ASSERT_NE(store, nullptr);
  store->SetMoney(1234);
  store->SetExperience(55);
  store->SetUpgradePoints(2);
  EXPECT_EQ(PlayerInfoManager::Money(), 1234);
  EXPECT_EQ(store->Experience(), 55);
  EXPECT_EQ(store->UpgradePoints(), 2);
  // An old weapon is looked up as a flag under its name, and a name that was not stored counts as
  // not owned.
  EXPECT_FALSE(store->GetOldWeapon("Bat"));
  BaseProfile::StoreValue(true, "Bat");
  EXPECT_TRUE(store->GetOldWeapon("Bat"));
}

}  // namespace
