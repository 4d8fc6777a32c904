#include "core/SyncStoredData.h"

#include <cmath>

#include "core/BaseProfile.h"
#include "core/IWalletStore.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/prefs/PrefStore.h"

void SyncStoredData::describe(vg::TypeBuilder<SyncStoredData>& b) {
  b.field("work", &SyncStoredData::work)
      .field("VersionKey", &SyncStoredData::VersionKey)
      .field("MoneyExchangeRate", &SyncStoredData::MoneyExchangeRate)
      .field("ExpExchangeRate", &SyncStoredData::ExpExchangeRate)
      .field("debug", &SyncStoredData::debug)
      .field("Panel", &SyncStoredData::Panel);
  b.method("DisablePanel", &SyncStoredData::DisablePanel);
}
VG_REGISTER(SyncStoredData, "SyncStoredData")

void SyncStoredData::awake() {
  WeaponsNames = BaseProfile::ProgressKeyNames(BaseProfile::ProgressKeys::WeaponNameList);
}

void SyncStoredData::start() {
  if (!work) return;
  invoke("DisablePanel", 5.0f);
  Migrate();
}

void SyncStoredData::DisablePanel() {
  if (Panel) Panel->setActive(false);
}

void SyncStoredData::Migrate() {
  vg::PrefStore& prefs = vg::prefs();
  if (prefs.hasKey(VersionKeyHesh) && prefs.getString(VersionKeyHesh) == VersionKey) {
    ShowDebug("User already have version actual key");
    return;
  }
  IWalletStore* wallet = IWalletStore::Current();
  if (!wallet) {
    // Not marked: the conversion is still owed once a wallet exists.
    vg::log::warning("SyncStoredData: the wallet is unavailable, nothing converted", &object());
    return;
  }
  // One commit for the whole conversion and its mark: a process killed
  // halfway neither loses the old progress nor converts it twice.
  BaseProfile::FlushScope commitTogether;
  currentMoney = wallet->Money();
  currentExp = wallet->Experience();
  currentSP = wallet->UpgradePoints();
  for (const auto& name : WeaponsNames)
    if (wallet->GetOldWeapon(name)) currentMoney += OldWeaponBonus;

  if (currentMoney != 0 || currentExp != 0) {
    BaseProfile::ClearBaseProfileWithoutSystemSettings();
    newMoney = static_cast<int>(std::trunc(MoneyExchangeRate * static_cast<float>(currentMoney)));
    newExp = static_cast<int>(std::trunc(ExpExchangeRate * static_cast<float>(currentExp)));
    wallet->SetMoney(newMoney);
    wallet->SetExperience(newExp);
    wallet->SetUpgradePoints(currentSP);
    ShowDebug("old money " + std::to_string(currentMoney) + ", new money " +
              std::to_string(newMoney) + " \n" + " old exp " + std::to_string(currentExp) +
              ", new exp " + std::to_string(newExp));
  }
  // Marked even when there was nothing to convert, so the money a new player
  // earns in this generation is never taken for old money at a later start.
  MarkConverted();
}

void SyncStoredData::ShowDebug(std::string text) {
  debugText = std::move(text);
  if (debug) debug->text = debugText;
}

void SyncStoredData::MarkConverted() {
  vg::prefs().setString(VersionKeyHesh, VersionKey);
  vg::prefs().save();
}
