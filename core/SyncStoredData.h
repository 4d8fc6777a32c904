#pragma once
// Converts the progress of an older save generation once, at start: money
// (plus a bonus per weapon owned then) and experience at the scene's
// exchange rates, upgrade points as they were. The plain preference key
// "VersionKey" marks a save as converted.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Text.h"

class SyncStoredData : public vg::Component {
  VG_TYPE(SyncStoredData)
 public:
  static constexpr const char* VersionKeyHesh = "VersionKey";
  static constexpr int OldWeaponBonus = 3000;

  bool work = false;
  std::string VersionKey;  // the current save generation
  float MoneyExchangeRate = 1.0f;
  float ExpExchangeRate = 1.0f;
  vg::Ref<vg::Text> debug;         // the debug label
  vg::Ref<vg::SceneObject> Panel;  // the debug panel, hidden 5 s after start

  // What the debug label shows, kept also without a label.
  std::string debugText;

  void awake() override;
  void start() override;

  void DisablePanel();

  int currentMoney = 0;
  int currentSP = 0;
  int currentExp = 0;
  int newMoney = 0;
  int newExp = 0;
  std::vector<std::string> WeaponsNames;

 private:
  void Migrate();
  void MarkConverted();
  void ShowDebug(std::string text);
};
