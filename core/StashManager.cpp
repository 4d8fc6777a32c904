#include "core/StashManager.h"

#include <algorithm>
#include <string>

#include "core/CityObject.h"
#include "core/IStashable.h"
#include "core/ObjectRespawner.h"
#include "core/SectorManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"

vg::Ref<StashManager> StashManager::instance;

void StashManager::describe(vg::TypeBuilder<StashManager>& b) {
  b.field("RootCity", &StashManager::RootCity)
      .field("ObjectsToManage", &StashManager::ObjectsToManage);
  b.method("UpdateObjects", &StashManager::UpdateObjects);
}
VG_REGISTER(StashManager, "StashManager")

StashManager* StashManager::Instance() {
  if (!instance && vg::Engine::hasCurrent())
    instance = vg::engine().findObjectOfType<StashManager>(true);
  return instance.get();
}

void StashManager::onDestroy() {
  if (instance.get() == this) instance.reset();
}

void StashManager::UpdateObjects() {
  std::vector<vg::Ref<vg::SceneObject>> next;
  auto listed = [&next](vg::SceneObject* o) {
    return std::any_of(next.begin(), next.end(), [o](const auto& r) { return r.get() == o; });
  };
  for (const auto& r : ObjectsToManage)
    if (r && !listed(r.get())) next.push_back(r);
  const size_t before = next.size();
  auto add = [&](vg::SceneObject& o) {
    if (!listed(&o)) next.emplace_back(&o);
  };

  int streetProps = 0;
  if (vg::SceneObject* root = RootCity.get()) {
    for (CityObject* c : root->getComponentsInChildren<CityObject>(true)) add(c->object());
    for (IStashable* s : root->getComponentsInChildren<IStashable>(true)) {
      if (!s->IsStreetProp()) continue;
      ++streetProps;
      if (auto* c = dynamic_cast<vg::Component*>(s)) add(c->object());
    }
  }
  vg::Engine& engine = vg::engine();
  for (ObjectRespawner* r : engine.findObjectsOfType<ObjectRespawner>(true)) add(r->object());
  for (IStashable* s : engine.findObjectsOfType<IStashable>(true))
    if (auto* c = dynamic_cast<vg::Component*>(s); c && !s->IsStreetProp()) add(c->object());

  const size_t added = next.size() - before;
  ObjectsToManage = std::move(next);
  vg::log::info(
      "Added " + std::to_string(added) + "/" + std::to_string(streetProps) +
          " Managing objects found. \nManaging objects: " + std::to_string(ObjectsToManage.size()),
      &object());
}

void StashManager::start() {
  if (!SectorManager::Exists()) {
    vg::log::error("StashManager: no SectorManager in the scene, nothing is stashed", &object());
    return;
  }
  UpdateObjects();
  SectorManager& sectors = SectorManager::Instance();
  const std::vector<int> active = sectors.GetAllActiveSectors();
  for (const auto& r : ObjectsToManage) {
    vg::SceneObject* o = r.get();
    if (!o) continue;
    const int sector = sectors.GetSector(o->transform().position());
    if (sector < 0)
      vg::log::warning("StashManager: object outside the sector grid: " + o->path(), o);
    objectsMap[sector].emplace_back(o);
    o->setActive(std::find(active.begin(), active.end(), sector) != active.end());
  }
  sectors.AddOnActivateListener([this](const std::vector<int>& s) { SectorsToUnstash(s); }, *this);
  sectors.AddOnDeactivateListener([this](const std::vector<int>& s) { SectorsToStash(s); }, *this);
  ObjectsToManage.clear();
}

void StashManager::ToggleSectorsObjects(const std::vector<int>& sectors, bool toggle) {
  for (int sector : sectors) {
    auto it = objectsMap.find(sector);
    if (it == objectsMap.end()) continue;
    for (const auto& r : it->second)
      if (vg::SceneObject* o = r.get()) o->setActive(toggle);
  }
}

size_t StashManager::ManagedCount(int sector) const {
  auto it = objectsMap.find(sector);
  return it == objectsMap.end() ? 0 : it->second.size();
}
