/*
 * Drives a search process it owns: Init starts it and wraps Processing in a slow update,
 * fixedUpdate feeds that update, and onDestroy releases the process.
 */
#include "quests/SearchProcessing.h"

#include "engine/core/Reflect.h"
#include "quests/GameEventManager.h"

void SearchProcessing::describe(vg::TypeBuilder<SearchProcessing>&) {}
VG_REGISTER(SearchProcessing, "SearchProcessing")

vg::SceneObject* SearchHero() {
  return GameEventManager::Hero();
}

void SearchProcessing::Init(std::unique_ptr<ISeachProcess> searchProcess) {
  process = std::move(searchProcess);
  if (!process) return;
  process->Initialize();
  updateProcess = std::make_unique<SlowUpdateProc>([this] { process->Processing(); }, UpdatePeriod);
  isInit = true;
}

void SearchProcessing::fixedUpdate() {
  if (isInit && updateProcess) updateProcess->ProceedOnFixedUpdate();
}

void SearchProcessing::onDestroy() {
  if (isInit && process) process->Release();
  // Stops further updates and keeps a second call from releasing again.
  isInit = false;
}
