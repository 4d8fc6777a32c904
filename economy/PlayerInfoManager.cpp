/*
 * Keeps the player's counters, such as money, gems and levels, and stores them in the profile. A
 * change goes through the counter's InfoItem, which applies the bonus and the limits, then through
 * CallChangeEvents, which stores it if it has risen far enough and calls the listeners. Smaller
 * changes wait for a full save on pause, quit or scene unload. One wallet is current at a time; it
 * survives scene changes and loads every counter at awake.
 */
#include "economy/PlayerInfoManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "combat/WeaponController.h"
#include "core/BaseProfile.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"

void PlayerInfoManager::describe(vg::TypeBuilder<PlayerInfoManager>& b) {
  b.method("SaveAllInfoValues", &PlayerInfoManager::SaveAllInfoValues);
}
VG_REGISTER(PlayerInfoManager, "PlayerInfoManager")

namespace {
// Set by the first wallet to wake and cleared when that one is destroyed. The static Get and Set
// work through it.
PlayerInfoManager* instance = nullptr;

// A new game from the menu must clear the wallet's keys before any wallet of
// the game exists.
[[maybe_unused]] const bool registeredAtStart = [] {
  BaseProfile::RegisterProgressClearer(BaseProfile::ProgressClearer::PlayerInfo,
                                       &PlayerInfoManager::ClearPlayerInfo);
  return true;
}();

// Pins to the int limits instead of wrapping: 3000000000 becomes 2147483647.
int narrow(int64_t v) {
  return static_cast<int>(std::clamp<int64_t>(v, std::numeric_limits<int>::min(),
                                              std::numeric_limits<int>::max()));
}

bool walletScene(const std::string& name) {
  return name == "Game" || name == "Menu";
}
}  // namespace

// --- InfoItem ---------------------------------------------------------------

PlayerInfoManager::InfoItem::InfoItem(int startValue, int minValue_, int maxValue_,
                                      float vipMultipler_, int changeToSave_)
    : minValue(minValue_),
      maxValue(maxValue_),
      vipMultipler(vipMultipler_),
      changeToSave(changeToSave_),
      currentValue(startValue),
      lastSavedValue(startValue) {}

// A copy counts its current value as already saved, whatever the source had saved last.
PlayerInfoManager::InfoItem::InfoItem(const InfoItem& other)
    : minValue(other.minValue),
      maxValue(other.maxValue),
      vipMultipler(other.vipMultipler),
      changeToSave(other.changeToSave),
      currentValue(other.currentValue),
      lastSavedValue(other.currentValue) {}

void PlayerInfoManager::InfoItem::SetValue(int value) {
  // Setting is expressed as a change, so the last change is recorded here too: from 300 to 1000 it
  // is 700. The 64-bit subtraction cannot overflow.
  Apply(static_cast<int64_t>(value) - currentValue);
}

// The multiplier is a percentage per VIP level. With 10 at level 3, an amount of 95 gains 28.5,
// and 123.5 is cut to 123.
void PlayerInfoManager::InfoItem::ChangeCurrentValue(int amount, bool useVipMultipler) {
  int64_t change = amount;
  if (useVipMultipler) {
    // Single precision, in this order, truncated toward zero.
    const float vip = vipMultipler * static_cast<float>(instance ? VipLevel() : 0);
    const float bonus = vip * static_cast<float>(amount) / 100.0f;
    const float total = std::trunc(static_cast<float>(amount) + bonus);
    // Just below the 64-bit maximum, so the cast is always defined. A result that is not finite
    // counts as no change.
    constexpr float limit = 9.0e18f;
    change = std::isfinite(total) ? static_cast<int64_t>(std::clamp(total, -limit, limit)) : 0;
  }
  Apply(change);
}

void PlayerInfoManager::InfoItem::Apply(int64_t amount) {
  // Records the change asked for, before the limits apply. With 30 held and a minimum of 0, a
  // change of -100 leaves 0 but is remembered as -100.
  lastValueChange = narrow(amount);
  currentValue = static_cast<int>(
      std::clamp<int64_t>(static_cast<int64_t>(currentValue) + amount, minValue, maxValue));
}

bool PlayerInfoManager::InfoItem::AvaibleToSave() const {
  // The difference is signed, so only a rise reaches a positive step. Money last saved at 5000
  // with a step of 1000 is due at 6000, not at 5999.
  return static_cast<int64_t>(currentValue) - lastSavedValue >= changeToSave;
}

// A percentage, not a factor; without a wallet the level counts as 0 and so does the result.
float PlayerInfoManager::InfoItem::GetVipMult() const {
  return vipMultipler * static_cast<float>(instance ? VipLevel() : 0);
}

// --- defaults ----------------------------------------------------------------

const std::map<PlayerInfoType, PlayerInfoManager::InfoItem>&
PlayerInfoManager::ItemDefaultValues() {
  using T = PlayerInfoType;
  // The arguments are start, minimum, maximum, VIP percentage per level and save step. The level
  // is the one counter that starts at 1 and cannot go below it.
  static const std::map<PlayerInfoType, InfoItem> defaults = {
      {T::Money, InfoItem(0, 0, MoneyMaxValue, MoneyVipMultipler, 1000)},
      {T::Gems, InfoItem(0, 0, UniversalMaxValue, 1, 1)},
      {T::Experience, InfoItem(0, 0, UniversalMaxValue, ExpVipMultipler, 1000)},
      {T::LvL, InfoItem(1, 1, LevelMaxValue, 1, 1)},
      {T::VipLvL, InfoItem(0, 0, VipLvLmaxValue, 1, 1)},
      {T::UpgradePoints, InfoItem(0, 0, UniversalMaxValue, 1, 1)},
      {T::AllReceivedGems, InfoItem(0, 0, UniversalMaxValue, 1, 1)},
      {T::TotalReceivedMoney, InfoItem(0, 0, UniversalMaxValue, 1, 1)},
      {T::TotalSpentMoney, InfoItem(0, -UniversalMaxValue, UniversalMaxValue, 0, 1000)},
      {T::TotalTimeInGame, InfoItem(0, 0, UniversalMaxValue, 1, 1)},
  };
  return defaults;
}

// The lifetime totals, which ClearPlayerInfo leaves in the profile when progress is wiped.
const std::vector<PlayerInfoType>& PlayerInfoManager::NotClearedInfo() {
  static const std::vector<PlayerInfoType> kept = {
      PlayerInfoType::AllReceivedGems, PlayerInfoType::TotalReceivedMoney,
      PlayerInfoType::TotalSpentMoney, PlayerInfoType::TotalTimeInGame};
  return kept;
}

PlayerInfoManager::InfoItem PlayerInfoManager::DefaultFor(PlayerInfoType type) {
  const auto& defaults = ItemDefaultValues();
  auto it = defaults.find(type);
  // A counter without a row starts at 0, cannot go negative and is due for storing after a rise of
  // 1.
  return it != defaults.end() ? it->second : InfoItem(0, 0, UniversalMaxValue, 1, 1);
}

// The enumerator's name is part of the stored key, so renaming one cuts it off from values saved
// earlier.
std::string PlayerInfoManager::InfoKey(PlayerInfoType type) {
  auto name = vg::enumName(type);
  return (name ? std::string(*name) : std::to_string(static_cast<int>(type))) +
         SavedInfoSubstring;
}

// --- lifecycle -----------------------------------------------------------------

PlayerInfoManager* PlayerInfoManager::Instance() {
  return instance;
}

void PlayerInfoManager::awake() {
  // A second wallet destroys its own object before registering anything. Its registered_ stays as
  // it was, which lets onDestroy leave the first wallet's registrations alone.
  if (instance && instance != this) {
    vg::engine().destroy(&object());
    return;
  }
  instance = this;
  registered_ = true;
  IWalletStore::Register(&store_);
  auto& scenes = vg::engine().scenes();
  loadedListener_ = scenes.sceneLoaded.add(
      [this](vg::Scene& scene, vg::LoadMode) { OnSceneLoaded(scene.name()); }, *this);
  unloadedListener_ =
      scenes.sceneUnloaded.add([this](vg::Scene& scene) { OnSceneUnloaded(scene.name()); }, *this);
  InitInfoDictionary();
  scenes.dontDestroyOnLoad(&object());
}

void PlayerInfoManager::onDestroy() {
  if (!registered_) return;
  auto& scenes = vg::engine().scenes();
  scenes.sceneLoaded.remove(loadedListener_);
  scenes.sceneUnloaded.remove(unloadedListener_);
  IWalletStore::Unregister(&store_);
  if (instance == this) instance = nullptr;
  registered_ = false;
}

void PlayerInfoManager::onApplicationPause(bool paused) {
  // A mobile system may end a paused app without a quit call, so this can be the last chance to
  // save.
  if (paused) SaveAllInfoValues();
}

void PlayerInfoManager::onApplicationQuit() {
  // The weapon controller hands its state back first.
  if (auto* weapons = vg::engine().findObjectOfType<WeaponController>()) weapons->Deinitialization();
  SaveAllInfoValues();
}

void PlayerInfoManager::OnSceneLoaded(const std::string& sceneName) {
  if (!walletScene(sceneName)) return;
  // Both relays are added on each load of a wallet scene because the unload drops every listener,
  // these included.
  AddOnValueChangedEvent(PlayerInfoType::Gems, [this](int v) { SaveRecievedGems(v); });
  AddOnValueChangedEvent(PlayerInfoType::Money, [this](int v) { AddReceivedMoney(v); });
  // The pause panel's full save joins once the game screen exposes its pause event.
}

void PlayerInfoManager::OnSceneUnloaded(const std::string& sceneName) {
  if (!walletScene(sceneName)) return;
  // Listeners go first, then everything is stored, including changes too small to have reached
  // their step.
  ClearListeners();
  SaveAllInfoValues();
}

void PlayerInfoManager::ClearListeners() {
  for (auto& list : infoEvents) list.clear();
}

// --- counters ------------------------------------------------------------------

int PlayerInfoManager::Get(PlayerInfoType type) {
  if (!instance) {
    vg::log::error("PlayerInfoManager: no wallet in the scene; " + InfoKey(type) + " reads 0");
    return 0;
  }
  return instance->GetInfoValue(type);
}

void PlayerInfoManager::Set(PlayerInfoType type, int value) {
  if (!instance) {
    vg::log::error("PlayerInfoManager: no wallet in the scene; " + InfoKey(type) +
                   " is not changed");
    return;
  }
  instance->SetInfoValue(type, value);
}

int PlayerInfoManager::GetInfoValue(PlayerInfoType type) const {
  return Item(type).Value();
}

void PlayerInfoManager::SetInfoValue(PlayerInfoType type, int value) {
  Item(type).SetValue(value);
  CallChangeEvents(type);
}

void PlayerInfoManager::ChangeInfoValue(PlayerInfoType type, int amount, bool useVipMultipler) {
  Item(type).ChangeCurrentValue(amount, useVipMultipler);
  CallChangeEvents(type);
}

float PlayerInfoManager::GetVipMult(PlayerInfoType type) const {
  return Item(type).GetVipMult();
}

int PlayerInfoManager::GetMaxValue(PlayerInfoType type) const {
  return Item(type).GetMaxValue();
}

void PlayerInfoManager::AddOnValueChangedEvent(PlayerInfoType type, OnInfoValueChanged listener) {
  // Without an owner the listener stays until ClearListeners. The overload below keeps the owner's
  // life token, and the call is skipped once that owner is dead.
  if (listener) infoEvents[static_cast<size_t>(type)].push_back({std::move(listener), nullptr});
}

void PlayerInfoManager::AddOnValueChangedEvent(PlayerInfoType type, OnInfoValueChanged listener,
                                               const vg::Object& owner) {
  if (listener)
    infoEvents[static_cast<size_t>(type)].push_back({std::move(listener), owner.lifeToken()});
}

int PlayerInfoManager::ListenerCount(PlayerInfoType type) const {
  return static_cast<int>(infoEvents[static_cast<size_t>(type)].size());
}

// Storing comes before the listeners. A listener may itself change a counter, as the two relays
// below do, which runs this method again for that counter.
void PlayerInfoManager::CallChangeEvents(PlayerInfoType type) {
  InfoItem& item = Item(type);
  if (item.AvaibleToSave()) {
    BaseProfile::StoreValue(item.currentValue, InfoKey(type));
    item.OnValueSave();
  }
  // By index over a deque: a listener appended while walking keeps the
  // others in place and is not called this time.
  auto& list = infoEvents[static_cast<size_t>(type)];
  const size_t count = list.size();
  // The second bound covers a listener that clears the list during the walk.
  for (size_t i = 0; i < count && i < list.size(); ++i) {
    const Listener& l = list[i];
    if (l.owner && !l.owner->alive) continue;
    // The value is read anew for each call, so if one listener changes this counter, the next ones
    // get the newer value.
    l.fn(item.currentValue);
  }
}

void PlayerInfoManager::SaveRecievedGems(int) {
  const int change = Item(PlayerInfoType::Gems).GetLastValueChange();
  // Only gains are counted, and without the multiplier, since the recorded change already holds
  // any bonus. Applying it again would count the bonus twice.
  if (change >= 1) ChangeInfoValue(PlayerInfoType::AllReceivedGems, change, false);
}

void PlayerInfoManager::AddReceivedMoney(int) {
  const int change = Item(PlayerInfoType::Money).GetLastValueChange();
  // Spending gives a negative change and is left out. A change of 0 adds nothing but still
  // notifies the total's listeners.
  if (change >= 0) ChangeInfoValue(PlayerInfoType::TotalReceivedMoney, change, false);
}

void PlayerInfoManager::AddSpendMoney(int money) {
  // Summed in 64 bits and pinned to int; the counter's own limits apply after that.
  const int64_t total = static_cast<int64_t>(TotalSpentMoney()) + money;
  SetTotalSpentMoney(narrow(total));
}

// --- storage -------------------------------------------------------------------

void PlayerInfoManager::InitInfoDictionary() {
  BaseProfile::FlushScope oneCommit;
  for (int i = 0; i < PlayerInfoTypeCount; ++i) {
    const auto type = static_cast<PlayerInfoType>(i);
    InfoItem& item = Item(type);
    item = DefaultFor(type);
    const int start = item.currentValue;
    const int stored = BaseProfile::ResolveOrHeal<int>(InfoKey(type), start);
    // Through the clamp: a stored value out of range comes back inside it.
    item.SetValue(stored);
    // The save step is measured from the default, not from the loaded value. Money loaded as 5000
    // is already more than 1000 above its default of 0, so the next change that leaves it at 1000
    // or more is stored at once.
    item.lastSavedValue = start;
  }
}

void PlayerInfoManager::SaveAllInfoValues() {
  // A wallet that is not the current one must not write its values over those of the current one.
  if (instance != this) return;
  BaseProfile::FlushScope oneCommit;
  for (int i = 0; i < PlayerInfoTypeCount; ++i) {
    const auto type = static_cast<PlayerInfoType>(i);
    BaseProfile::StoreValue(Item(type).currentValue, InfoKey(type));
  }
}

// Static, so it also works with no wallet present; then only the profile changes. The order
// matters: store the kept totals, clear the other keys, put the gems back, and only then reload.
void PlayerInfoManager::ClearPlayerInfo() {
  BaseProfile::FlushScope oneCommit;
  // The kept totals may have risen by less than their save step since the
  // last store: store them first, or the reload below would lose that.
  if (instance)
    for (PlayerInfoType kept : NotClearedInfo())
      BaseProfile::StoreValue(instance->Item(kept).currentValue, InfoKey(kept));
  const auto& kept = NotClearedInfo();
  for (int i = 0; i < PlayerInfoTypeCount; ++i) {
    const auto type = static_cast<PlayerInfoType>(i);
    if (std::find(kept.begin(), kept.end(), type) == kept.end())
      BaseProfile::ClearValue(InfoKey(type));
  }
  // The gem balance restarts at all the gems ever received. A player who received 250 and has 40
  // left starts again with 250.
  const int gems = BaseProfile::ResolveOrHeal<int>(InfoKey(PlayerInfoType::AllReceivedGems), 0);
  BaseProfile::StoreValue(gems, InfoKey(PlayerInfoType::Gems));
  // Brings the live counters in line with the profile; otherwise the next full save would write
  // the old progress back.
  if (instance) instance->InitInfoDictionary();
}

bool PlayerInfoManager::WalletStore::GetOldWeapon(const std::string& weaponName) {
  // The weapon's name is the whole key, without the suffix the counters use, and the default is
  // false.
  return BaseProfile::ResolveOrHeal<bool>(weaponName, false);
}
