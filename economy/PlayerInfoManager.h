#pragma once
// The wallet: every progress counter of the player (money, gems, experience,
// level, VIP level, upgrade points and four running totals). Each counter is
// clamped to its range, stored under its name + "PlayerInfo" once it has
// risen by its save step, and tells its listeners about every change. One
// wallet lives across scene loads; a second one removes itself.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/IWalletStore.h"
#include "economy/PlayerInfoType.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

class PlayerInfoManager : public vg::Component {
  VG_TYPE(PlayerInfoManager)
 public:
  static constexpr int UniversalMaxValue = 1000000;
  static constexpr int MoneyMaxValue = 2147000000;
  static constexpr int VipLvLmaxValue = 10;
  static constexpr int LevelMaxValue = 50;
  static constexpr const char* SavedInfoSubstring = "PlayerInfo";
  static constexpr float MoneyVipMultipler = 10.0f;
  static constexpr float ExpVipMultipler = 20.0f;

  // One counter.
  class InfoItem {
   public:
    int minValue = 0;
    int maxValue = UniversalMaxValue;
    float vipMultipler = 1.0f;  // percent per VIP level
    int changeToSave = 1;       // the rise above the last save that stores it again
    int currentValue = 0;
    int lastSavedValue = 0;
    int lastValueChange = 0;  // after the VIP bonus, before the clamp

    InfoItem() = default;
    InfoItem(int startValue, int minValue, int maxValue, float vipMultipler, int changeToSave);
    // Range, multiplier, step and value; the copy counts as saved at its value.
    InfoItem(const InfoItem& other);
    InfoItem& operator=(const InfoItem& other) = default;

    int Value() const { return currentValue; }
    // Changes by the difference, without VIP bonus.
    void SetValue(int value);
    void ChangeCurrentValue(int amount, bool useVipMultipler);
    bool AvaibleToSave() const;
    void OnValueSave() { lastSavedValue = currentValue; }
    float GetVipMult() const;
    int GetMaxValue() const { return maxValue; }
    int GetLastValueChange() const { return lastValueChange; }

   private:
    // Sums in 64 bits before the clamp: a large gain near the cap must not wrap.
    void Apply(int64_t amount);
  };

  using OnInfoValueChanged = std::function<void(int)>;

  static const std::map<PlayerInfoType, InfoItem>& ItemDefaultValues();
  static const std::vector<PlayerInfoType>& NotClearedInfo();
  static PlayerInfoManager* Instance();

  std::array<InfoItem, PlayerInfoTypeCount> InfoItems;

  void awake() override;
  void onDestroy() override;
  void onApplicationPause(bool paused) override;
  void onApplicationQuit() override;

  // Counters of the wallet; reading or changing them without one logs an
  // error and reads 0 / changes nothing.
  static int Money() { return Get(PlayerInfoType::Money); }
  static void SetMoney(int v) { Set(PlayerInfoType::Money, v); }
  static int Gems() { return Get(PlayerInfoType::Gems); }
  static void SetGems(int v) { Set(PlayerInfoType::Gems, v); }
  static int AllRecievedGems() { return Get(PlayerInfoType::AllReceivedGems); }
  static void SetAllRecievedGems(int v) { Set(PlayerInfoType::AllReceivedGems, v); }
  static int Experience() { return Get(PlayerInfoType::Experience); }
  static void SetExperience(int v) { Set(PlayerInfoType::Experience, v); }
  static int Level() { return Get(PlayerInfoType::LvL); }
  static void SetLevel(int v) { Set(PlayerInfoType::LvL, v); }
  static int VipLevel() { return Get(PlayerInfoType::VipLvL); }
  static void SetVipLevel(int v) { Set(PlayerInfoType::VipLvL, v); }
  static int UpgradePoints() { return Get(PlayerInfoType::UpgradePoints); }
  static void SetUpgradePoints(int v) { Set(PlayerInfoType::UpgradePoints, v); }
  static int TotalReceivedMoney() { return Get(PlayerInfoType::TotalReceivedMoney); }
  static void SetTotalReceivedMoney(int v) { Set(PlayerInfoType::TotalReceivedMoney, v); }
  static int TotalSpentMoney() { return Get(PlayerInfoType::TotalSpentMoney); }
  static void SetTotalSpentMoney(int v) { Set(PlayerInfoType::TotalSpentMoney, v); }
  static int TotalTimeInGame() { return Get(PlayerInfoType::TotalTimeInGame); }
  static void SetTotalTimeInGame(int v) { Set(PlayerInfoType::TotalTimeInGame, v); }

  int GetInfoValue(PlayerInfoType type) const;
  void SetInfoValue(PlayerInfoType type, int value);
  void ChangeInfoValue(PlayerInfoType type, int amount, bool useVipMultipler);
  float GetVipMult(PlayerInfoType type) const;
  int GetMaxValue(PlayerInfoType type) const;
  // Listeners are called in registration order and dropped when "Game" or
  // "Menu" unloads; one with an owner is skipped once the owner is destroyed.
  void AddOnValueChangedEvent(PlayerInfoType type, OnInfoValueChanged listener);
  void AddOnValueChangedEvent(PlayerInfoType type, OnInfoValueChanged listener,
                              const vg::Object& owner);
  int ListenerCount(PlayerInfoType type) const;
  void AddSpendMoney(int money);
  void SaveAllInfoValues();
  // The wallet's part of a new game: only the totals stay, and the gem
  // balance becomes every gem ever received.
  static void ClearPlayerInfo();

  static std::string InfoKey(PlayerInfoType type);

  // The scene hooks (public for tests that load no scenes).
  void OnSceneLoaded(const std::string& sceneName);
  void OnSceneUnloaded(const std::string& sceneName);

 private:
  struct Listener {
    OnInfoValueChanged fn;
    std::shared_ptr<vg::LifeToken> owner;
  };

  static int Get(PlayerInfoType type);
  static void Set(PlayerInfoType type, int value);
  static InfoItem DefaultFor(PlayerInfoType type);
  InfoItem& Item(PlayerInfoType type) { return InfoItems[static_cast<size_t>(type)]; }
  const InfoItem& Item(PlayerInfoType type) const {
    return InfoItems[static_cast<size_t>(type)];
  }
  void InitInfoDictionary();
  void CallChangeEvents(PlayerInfoType type);
  void SaveRecievedGems(int value);
  void AddReceivedMoney(int value);
  void ClearListeners();

  // What the save migration reads and writes.
  class WalletStore : public IWalletStore {
   public:
    int Money() const override { return PlayerInfoManager::Money(); }
    void SetMoney(int value) override { PlayerInfoManager::SetMoney(value); }
    int Experience() const override { return PlayerInfoManager::Experience(); }
    void SetExperience(int value) override { PlayerInfoManager::SetExperience(value); }
    int UpgradePoints() const override { return PlayerInfoManager::UpgradePoints(); }
    void SetUpgradePoints(int value) override { PlayerInfoManager::SetUpgradePoints(value); }
    bool GetOldWeapon(const std::string& weaponName) override;
  };

  std::array<std::deque<Listener>, PlayerInfoTypeCount> infoEvents;
  WalletStore store_;
  bool registered_ = false;
  vg::ListenerId loadedListener_ = 0;
  vg::ListenerId unloadedListener_ = 0;
};
