#include "quests/MassacreTask.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "npc/EntityManager.h"
#include "npc/FactionsManager.h"
#include "player/HitEntity.h"
#include "player/PlayerManager.h"
#include "quests/GameEventManager.h"
#include "quests/ICalmPolice.h"
#include "quests/SearchProcessing.h"
#include "vehicles/IVehicleStatus.h"

using Game::Character::Extras::EntityManager;

MassacreTask::~MassacreTask() {
  Unsubscribe();
}

void MassacreTask::Unsubscribe() {
  if (killListener) EntityManager::Instance().PlayerKillEvent.remove(killListener);
  killListener = 0;
}

void MassacreTask::TaskStart() {
  // Only the hero in his own body fights the massacre; otherwise it waits for the next start.
  if (PlayerManager* players = PlayerManager::Instance())
    if (!players->PlayerIsDefault()) return;
  BaseTask::TaskStart();
  if (GameEventManager* hub = GameEventManager::Find()) hub->MassacreTaskActive = true;
  if (WeaponItemID != 0)
    vg::log::warning("MassacreTask \"" + TaskText + "\": forcing weapon " +
                     std::to_string(WeaponItemID) +
                     " waits for the weapon controller's forced slot");
  Unsubscribe();
  killListener =
      EntityManager::Instance().PlayerKillEvent.add([this](HitEntity* e) { CheckForComplite(e); });
  if (vg::Engine::hasCurrent())
    if (vg::Scene* scene = vg::engine().scenes().activeScene()) {
      vg::SceneObject* go = scene->createObject(std::string("SearchProcessing_") + KindName());
      auto search = std::make_unique<SearchProcess<HitEntity>>();
      search->countMarks = MarksCount;
      search->markType = MarksTypeNPC;
      go->addComponent<SearchProcessing>()->Init(std::move(search));
      searchGo = go;
    }
}

void MassacreTask::CheckForComplite(HitEntity* enemy) {
  if (!enemy || enemy->object().getComponentInParent<IVehicleStatus>()) return;
  ++currVictimsCount;
  if (currVictimsCount != RequiredVictimsCount) return;
  Next();
  if (Game::Factions::FactionsManager::Exists()) {
    auto& factions = Game::Factions::FactionsManager::Instance();
    const float police = factions.GetPlayerRelationsValue(Game::Factions::Faction::Police);
    factions.ChangePlayerRelations(Game::Factions::Faction::Police, -police);
  }
  if (ICalmPolice* police = ICalmPolice::Current()) police->CalmDownCops();
}

void MassacreTask::Finished() {
  BaseTask::Finished();
  if (GameEventManager* hub = GameEventManager::Find()) hub->MassacreTaskActive = false;
  currVictimsCount = 0;
  Unsubscribe();
  if (vg::SceneObject* go = searchGo.get()) vg::engine().destroy(go);
  searchGo.reset();
}

std::string MassacreTask::TaskStatus() const {
  return TaskText + "\nKilled  " + std::to_string(currVictimsCount) + "/" +
         std::to_string(RequiredVictimsCount);
}
