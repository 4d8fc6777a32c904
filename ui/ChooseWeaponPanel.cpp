/*
 * Ties the weapon panel's visibility to the game's pause: OpenPanel() shows it, refreshes its
 * slots and pauses, and ClosePanel() undoes both. A refused opening changes neither, so the game
 * is not left paused behind a hidden panel.
 */
#include "ui/ChooseWeaponPanel.h"

#include "combat/UIWeaponHelper.h"
#include "core/GameplayUtils.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "player/IPlayerInteractions.h"
#include "player/Player.h"
#include "player/PlayerManager.h"

void ChooseWeaponPanel::describe(vg::TypeBuilder<ChooseWeaponPanel>& b) {
  b.method("OpenPanel", &ChooseWeaponPanel::OpenPanel)
      .method("ClosePanel", &ChooseWeaponPanel::ClosePanel);
}
VG_REGISTER(ChooseWeaponPanel, "ChooseWeaponPanel")

namespace {
bool HeroCanChoose() {
  // Only a known obstacle refuses. Without registered interactions, a player manager or a hero,
  // the panel may open.
  if (const IPlayerInteractions* interactions = IPlayerInteractions::Current();
      interactions && interactions->IsInVehicle())
    return false;
  const PlayerManager* players = PlayerManager::Instance();
  const Player* hero = players ? players->Player() : nullptr;
  if (hero) {
    const vg::SceneObject* ragdoll = hero->CurrentRagdoll();
    if (ragdoll && ragdoll->activeInHierarchy()) return false;
  }
  return true;
}
}  // namespace

void ChooseWeaponPanel::OpenPanel() {
  if (!HeroCanChoose()) return;
  object().setActive(true);
  // The slot buttons show the set as it is now.
  for (auto* slot : object().getComponentsInChildren<UIWeaponHelper>(true)) slot->Refresh();
  GameplayUtils::PauseGame();
}

void ChooseWeaponPanel::ClosePanel() {
  object().setActive(false);
  GameplayUtils::ResumeGame();
}

bool ChooseWeaponPanel::IsOpen() const {
  // Asks for the whole hierarchy, so a panel whose parent is hidden counts as closed even if its
  // own switch is on.
  return object().activeInHierarchy();
}
