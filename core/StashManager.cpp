/*
 * Files the managed objects by sector once at start, then switches them as SectorManager reports
 * sectors going active or inactive. start gathers the list through UpdateObjects, matches each
 * object to the sectors active at that moment, and only then subscribes. From there the listeners
 * go through QueueSectors into queued, which ProcessQueued drains, at once or from update under
 * the per-frame budget. ToggleSectorsObjects bypasses the queue and removes the entries of its
 * sectors.
 */
#include "core/StashManager.h"

#include <algorithm>
#include <string>
#include <unordered_set>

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
      .field("ObjectsToManage", &StashManager::ObjectsToManage)
      .field("TogglesPerFrame", &StashManager::TogglesPerFrame);
  b.method("UpdateObjects", &StashManager::UpdateObjects);
}
VG_REGISTER(StashManager, "StashManager")

StashManager* StashManager::Instance() {
  // An empty cache is searched for again on the next call, so a stash loaded later is still found.
  if (!instance && vg::Engine::hasCurrent())
    instance = vg::engine().findObjectOfType<StashManager>(true);
  return instance.get();
}

void StashManager::onDestroy() {
  // Only the cached stash clears the cache; destroying another one leaves it alone.
  if (instance.get() == this) instance.reset();
}

void StashManager::UpdateObjects() {
  std::vector<vg::Ref<vg::SceneObject>> next;
  // A set, not a scan of the list: a city of thousands of objects would cost a square of that.
  std::unordered_set<const vg::SceneObject*> listed;
  listed.reserve(ObjectsToManage.size() * 2 + 64);
  // Null and repeated entries are dropped here, so before counts distinct objects only.
  for (const auto& r : ObjectsToManage)
    if (r && listed.insert(r.get()).second) next.push_back(r);
  const size_t before = next.size();
  auto add = [&](vg::SceneObject& o) {
    if (listed.insert(&o).second) next.emplace_back(&o);
  };

  int streetProps = 0;
  if (vg::SceneObject* root = RootCity.get()) {
    for (CityObject* c : root->getComponentsInChildren<CityObject>(true)) add(c->object());
    for (IStashable* s : root->getComponentsInChildren<IStashable>(true)) {
      // Street props are gathered only under RootCity; the scene-wide pass below skips them.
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
    // Done for a negative sector too: the object is filed under that number and goes inactive
    // unless active contains it.
    objectsMap[sector].emplace_back(o);
    o->setActive(std::find(active.begin(), active.end(), sector) != active.end());
  }
  // Subscribed after the filing, so the listeners look their sectors up in a complete map.
  sectors.AddOnActivateListener([this](const std::vector<int>& s) { SectorsToUnstash(s); }, *this);
  sectors.AddOnDeactivateListener([this](const std::vector<int>& s) { SectorsToStash(s); }, *this);
  ObjectsToManage.clear();
}

void StashManager::ToggleSectorsObjects(const std::vector<int>& sectors, bool toggle) {
  for (int sector : sectors) {
    // The pending entry has to go, or a later ProcessQueued would undo this switch with the older
    // state.
    std::erase_if(queued, [sector](const QueuedSector& q) { return q.Sector == sector; });
    auto it = objectsMap.find(sector);
    if (it == objectsMap.end()) continue;
    for (const auto& r : it->second)
      if (vg::SceneObject* o = r.get()) o->setActive(toggle);
  }
}

// Keeps at most one entry per sector, which holds its place in the queue and takes the latest
// state. With ten objects and an unstash that has reached Next = 4, a stash request sets Next back
// to 0: the first four go off again and the others, if still off, are passed over.
void StashManager::QueueSectors(const std::vector<int>& sectors, bool toggle) {
  for (int sector : sectors) {
    if (!objectsMap.contains(sector)) continue;
    auto it = std::find_if(queued.begin(), queued.end(),
                           [sector](const QueuedSector& q) { return q.Sector == sector; });
    if (it == queued.end()) {
      queued.push_back({sector, toggle, 0});
    } else if (it->Toggle != toggle) {
      // Flipped back before its turn: go over it again from the start for the new state
      // (objects already in that state cost nothing).
      it->Toggle = toggle;
      it->Next = 0;
    }
  }
  // Without a budget the listeners switch everything at once.
  if (TogglesPerFrame <= 0) ProcessQueued(0);
}

// Missing objects and those already in the wanted state use no budget. With a budget of 2 and
// objects on, off, off, off to be switched on, a call passes the first, switches the next two and
// returns at the last with Next = 3, where the following call resumes.
void StashManager::ProcessQueued(int budget) {
  const bool unlimited = budget <= 0;
  // Nothing is held across a switch but the sector's list (the map only grows in start, and its
  // nodes stay put): an object's enable or disable may queue or switch sectors.
  const std::vector<vg::Ref<vg::SceneObject>>* list = nullptr;
  int listSector = 0;
  while (!queued.empty()) {
    // Taken anew on each pass, since the last switch may have changed queued and left an older
    // reference dangling.
    QueuedSector& q = queued.front();
    if (!list || listSector != q.Sector) {
      auto it = objectsMap.find(q.Sector);
      list = it == objectsMap.end() ? nullptr : &it->second;
      listSector = q.Sector;
    }
    if (!list || q.Next >= list->size()) {
      queued.erase(queued.begin());
      list = nullptr;
      continue;
    }
    // The objects lie scattered in memory: ask for the next ones while this one switches.
    if (q.Next + kPrefetchAhead < list->size()) (*list)[q.Next + kPrefetchAhead].prefetch();
    if (q.Next + kPrefetchAhead / 2 < list->size())
      if (vg::SceneObject* next = (*list)[q.Next + kPrefetchAhead / 2].get())
        next->prefetchForSwitch();
    vg::SceneObject* o = (*list)[q.Next].get();
    if (!o || o->activeSelf() == q.Toggle) {
      ++q.Next;
      continue;
    }
    if (!unlimited && budget <= 0) return;  // the rest in the next frame
    // The state is copied and Next and budget are moved on before setActive, because that call may
    // change the queue; q must not be used after it.
    const bool toggle = q.Toggle;
    ++q.Next;
    --budget;
    o->setActive(toggle);
  }
}

void StashManager::update() {
  if (!queued.empty()) ProcessQueued(TogglesPerFrame);
}

// Counts the filed references, including those whose object has been destroyed since.
size_t StashManager::ManagedCount(int sector) const {
  auto it = objectsMap.find(sector);
  return it == objectsMap.end() ? 0 : it->second.size();
}
