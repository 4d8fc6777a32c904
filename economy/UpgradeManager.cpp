/*
 * Decides whether a stat may be raised and carries the raise out. Upgrade checks the points, the
 * level gate and the top level before it changes anything, then takes the point, stores the new
 * level, updates the element's slider and has the hero recompute its stats. The elements below
 * this object are refreshed from the stored levels when the screen opens and after the hero is
 * swapped. The current manager is shared through one file-level pointer, set on waking or found on
 * first use.
 */
#include "economy/UpgradeManager.h"

#include "core/GameManager.h"
#include "economy/PlayerInfoManager.h"
#include "economy/StatsManager.h"
#include "economy/UpgradeElement.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "player/Player.h"
#include "player/PlayerManager.h"

void UpgradePanel::describe(vg::TypeBuilder<UpgradePanel>& b) {
  b.field("name", &UpgradePanel::name)
      .field("type", &UpgradePanel::type)
      .field("OnState", &UpgradePanel::OnState)
      .field("OffState", &UpgradePanel::OffState);
}
VG_REGISTER(UpgradePanel, "UpgradePanel")

void UpgradeManager::describe(vg::TypeBuilder<UpgradeManager>& b) {
  b.field("Content", &UpgradeManager::Content)
      .field("Panels", &UpgradeManager::Panels)
      .field("LevelPerStatLevel", &UpgradeManager::LevelPerStatLevel);
  b.method("Open", &UpgradeManager::Open).method("Close", &UpgradeManager::Close);
}
VG_REGISTER(UpgradeManager, "UpgradeManager")

namespace {
UpgradeManager* instance = nullptr;
}  // namespace

UpgradeManager* UpgradeManager::Instance() {
  if (!instance && vg::Engine::hasCurrent())
    instance = vg::engine().findObjectOfType<UpgradeManager>();
  return instance;
}

void UpgradeManager::awake() {
  instance = this;
  IPlayerSwapListener::Register(this);
}

void UpgradeManager::onDestroy() {
  IPlayerSwapListener::Unregister(this);
  // Cleared only by its holder, so destroying an older manager does not drop a newer one that has
  // woken since.
  if (instance == this) instance = nullptr;
}

// With gates 1, 3, 6, 10, 15 a stat at level 2 needs player level 6. An empty table means no gate.
bool UpgradeManager::EnoughLevelForStatUping(const UpgradeElement& element) const {
  if (LevelPerStatLevel.empty()) return true;
  const int level = PlayerInfoManager::Level();
  // Reaching the last entry opens every gate, which fits a table in rising order.
  if (level >= LevelPerStatLevel.back()) return true;
  const int statLevel = StatsManager::GetStat(element.stat);
  if (statLevel < 0) return level >= LevelPerStatLevel.front();
  // No entry for this stat level means no gate here; the top level is enforced by the callers' own
  // MaxStatLevel checks.
  if (statLevel >= static_cast<int>(LevelPerStatLevel.size())) return true;
  return level >= LevelPerStatLevel[static_cast<size_t>(statLevel)];
}

bool UpgradeManager::Upgrade(UpgradeElement& element) {
  if (!PlayerInfoManager::Instance()) return false;
  if (PlayerInfoManager::UpgradePoints() <= 0 || !EnoughLevelForStatUping(element)) {
    if (GameManager::ShowDebugs)
      vg::log::info("Not enught upgrade points or not Enough Level For Stat Uping", &object());
    return false;
  }
  const int level = StatsManager::GetStat(element.stat);
  if (level >= MaxStatLevel) {
    if (GameManager::ShowDebugs) vg::log::info("max lvl for this stat", &object());
    return false;
  }
  // A negative stored level counts as 0, so the first raise gives 1.
  const int next = level < 0 ? 1 : level + 1;
  PlayerInfoManager::SetUpgradePoints(PlayerInfoManager::UpgradePoints() - 1);
  StatsManager::SaveStat(element.stat, next);
  element.ShowLevel(next);
  // The hero is optional: the level is already stored by now, and without one only the
  // recomputation is skipped.
  if (auto* players = PlayerManager::Instance())
    if (Player* hero = players->Player()) hero->UpdateStats(true);
  return true;
}

// Panels sharing the type light up together; if none matches, all of them go to their off state.
void UpgradeManager::SwitchBackground(PanelsList panel) {
  for (auto& p : Panels) {
    const bool on = p.type == panel;
    if (p.OnState) p.OnState->setActive(on);
    if (p.OffState) p.OffState->setActive(!on);
  }
}

void UpgradeManager::AfterPlayerSwap(PlayerSetuperHelper&) {
  RefreshElements();
}

void UpgradeManager::RefreshElements() {
  for (auto* element : object().getComponentsInChildren<UpgradeElement>(true)) {
    element->ShowLevel(StatsManager::GetStat(element->stat));
    element->UpdateButtonImage();
  }
}

void UpgradeManager::Open() {
  if (Content) Content->setActive(true);
  // Levels and points may have changed while the screen was closed.
  RefreshElements();
}

void UpgradeManager::Close() {
  if (Content) Content->setActive(false);
}

bool UpgradeManager::IsOpen() const {
  return Content && Content->activeSelf();
}
