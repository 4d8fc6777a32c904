#pragma once
// What the save migration needs from the wallet and the loadout store. The
// wallet registers itself while it lives; with none registered the
// migration converts nothing.
#include <string>

class IWalletStore {
 public:
  virtual ~IWalletStore() = default;

  virtual int Money() const = 0;
  virtual void SetMoney(int value) = 0;
  virtual int Experience() const = 0;
  virtual void SetExperience(int value) = 0;
  virtual int UpgradePoints() const = 0;
  virtual void SetUpgradePoints(int value) = 0;
  // Whether the older save generation owned this weapon.
  virtual bool GetOldWeapon(const std::string& weaponName) = 0;

  static IWalletStore* Current();
  static void Register(IWalletStore* store);
  // Clears the registration only when store is the registered one.
  static void Unregister(IWalletStore* store);
};
