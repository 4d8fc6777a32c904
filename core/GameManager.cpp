/*
 * Keeps one shared GameManager reference: awake claims it when empty, Instance searches the loaded
 * scenes when it is still missing, and onDestroy releases it.
 */
#include "core/GameManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"

bool GameManager::ShowDebugs = false;
bool GameManagers::adloaded = false;
vg::Ref<GameManager> GameManager::instance_;

void GameManager::describe(vg::TypeBuilder<GameManager>& b) {
  b.field("IsTransformersGame", &GameManager::IsTransformersGame)
      .field("TransformationTypes", &GameManager::TransformationTypes);
}
VG_REGISTER(GameManager, "GameManager")

GameManager* GameManager::Instance() {
  if (!instance_ && vg::Engine::hasCurrent()) instance_ = vg::engine().findObjectOfType<GameManager>();
  return instance_.get();
}

void GameManager::awake() {
  if (!instance_) instance_ = this;
}

void GameManager::onDestroy() {
  // A second instance must not clear the reference held by the first.
  if (instance_.get() == this) instance_.reset();
}
