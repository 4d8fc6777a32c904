/*
 * Ties saved found-flags to collection respawners by index and derives the counts per type from
 * them. Initialize does its work once, from awake, start or an early OnPickupCreate: it lists the
 * respawners, loads the flags and puts away items already found. OnPickupCreate files each placed
 * item under its respawner's index, and ElementWasTaken uses that entry to set the flag, recount,
 * report and fire rewards. Taking an item changes only memory; the flags are stored on pause,
 * quit, destruction, reset or when the pause panel opens.
 */
#include "economy/CollectionPickUpsManager.h"

#include <algorithm>
#include <optional>

#include "core/BaseProfile.h"
#include "core/IInGameLog.h"
#include "core/ObjectRespawner.h"
#include "core/PoolManager.h"
#include "economy/CollectionPickup.h"
#include "economy/IEconomyEvents.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "ui/UIGame.h"

void CollectionPickUpsManager::describe(vg::TypeBuilder<CollectionPickUpsManager>& b) {
  b.field("restart", &CollectionPickUpsManager::restart)
      .field("collectionsContainer", &CollectionPickUpsManager::collectionsContainer);
  b.method("SaveCollections", &CollectionPickUpsManager::SaveCollections)
      .method("ResetCollections", &CollectionPickUpsManager::ResetCollections);
}
VG_REGISTER(CollectionPickUpsManager, "CollectionPickUpsManager")

namespace {
// Reads the prefab rather than the placed item, so a respawner counts toward its set's total even
// while nothing stands there.
const CollectionPickup* TemplatePickup(const ObjectRespawner& r) {
  const vg::SceneObject* prefab = r.ObjectPrefab.get();
  return prefab ? prefab->getComponent<CollectionPickup>() : nullptr;
}
}  // namespace

CollectionPickUpsManager* CollectionPickUpsManager::Instance() {
  if (CollectionPickUpsManager* m = instance.get()) return m;
  // Without a current engine there is nothing to search, so callers must handle null.
  if (!vg::Engine::hasCurrent()) return nullptr;
  instance = vg::engine().findObjectOfType<CollectionPickUpsManager>(true);
  return instance.get();
}

void CollectionPickUpsManager::awake() {
  // The first manager to wake keeps the slot; a second one still initializes but does not replace
  // it.
  if (!instance) instance = this;
  // A scene's references may still be resolving while it wakes: then at start.
  if (collectionsContainer) Initialize();
}

void CollectionPickUpsManager::start() {
  if (!initialized) {
    if (!collectionsContainer)
      vg::log::error("CollectionPickUpsManager: no collectionsContainer; no collections",
                     &object());
    Initialize();
  }
  // The in-game screen may wake after this manager: its pause saves the progress.
  if (UIGame* ui = UIGame::Instance())
    pauseListener = ui->OnPausePanelOpen.add([this] { SaveCollections(); }, object());
}

void CollectionPickUpsManager::onDestroy() {
  // Leaving to the menu.
  if (initialized) SaveCollections();
  // Only the cached manager clears the slot, so destroying another one leaves it reachable.
  if (instance.get() == this) instance.reset();
}

void CollectionPickUpsManager::onApplicationPause(bool paused) {
  // A manager that never initialized holds an empty flag list; saving it would overwrite the
  // stored progress.
  if (paused && initialized) SaveCollections();
}

void CollectionPickUpsManager::onApplicationQuit() {
  if (initialized) SaveCollections();
}

void CollectionPickUpsManager::Initialize() {
  if (initialized) return;
  // Set before the work below, so a call that re-enters Initialize returns at once.
  initialized = true;
  collectionRespauners.clear();
  if (vg::SceneObject* container = collectionsContainer.get())
    for (ObjectRespawner* r : container->getComponentsInChildren<ObjectRespawner>(true))
      collectionRespauners.emplace_back(r);
  collectinBools.assign(collectionRespauners.size(), false);
  // Overwrites the store with the all-false list first, so the load that follows reads cleared
  // flags.
  if (restart) BaseProfile::StoreArray(collectinBools, StoreKey);
  LoadCollections();
  for (size_t i = 0; i < collectionRespauners.size(); ++i) {
    ObjectRespawner* r = collectionRespauners[i].get();
    if (!r) continue;
    r->SetCollectionRespawner();
    r->SetIsTaken(collectinBools[i]);
    if (!collectinBools[i]) {
      // Placed before this manager woke.
      if (vg::SceneObject* current = r->GetControlledObject()) {
        pickUpRespawnerDict[current->instanceId()] = static_cast<int>(i);
        respawnerPickUpDict[static_cast<int>(i)] = current;
      }
      continue;
    }
    // Found in an earlier game: whatever stands there now goes away.
    if (vg::SceneObject* current = r->GetControlledObject()) {
      current->setActive(false);
      if (PoolManager::Exists()) PoolManager::Instance().ReturnToPool(current);
    }
  }
  // Must precede RegisterRewards, which copies the totals: with 5 Battery respawners, the Battery
  // reward waits for a count of 5.
  RefreshAmmount();
  RegisterRewards();
  if (OnManagerInitAction) OnManagerInitAction();
}

void CollectionPickUpsManager::RegisterRewards() {
  RewardList.clear();
  // Looks up the event receiver when a reward fires, not now, so one that appears later is still
  // told.
  auto event = [](const char* name) {
    if (IEconomyEvents* events = IEconomyEvents::Current()) events->PickUpCollectionEvent(name);
  };
  RewardList.push_back(
      {CollectionTypes::Badge, Total(CollectionTypes::Badge), [event] { event("Badge"); }});
  RewardList.push_back({CollectionTypes::Battery, Total(CollectionTypes::Battery), [event] {
                          vg::log::info("You Have Collected All Pyvork.");
                          event("Battery");
                        }});
  RewardList.push_back({CollectionTypes::Energetic, Total(CollectionTypes::Energetic),
                        [event] { event("Energetic"); }});
}

// Leaves exactly one flag per respawner. Stored flags are accepted only when their number matches;
// otherwise an all-false list is stored and read back. With 12 stored flags and 15 respawners, all
// 15 start as not found.
void CollectionPickUpsManager::LoadCollections() {
  const size_t count = collectionRespauners.size();
  std::optional<std::vector<bool>> stored = BaseProfile::ResolveArray<bool>(StoreKey);
  if (!stored) {
    BaseProfile::StoreArray(std::vector<bool>(count, false), StoreKey);
    stored = BaseProfile::ResolveArray<bool>(StoreKey);
  }
  if (!stored || stored->size() != count) {
    // Another layout of the city: the old flags no longer name the same spots.
    if (stored)
      vg::log::warning("CollectionPickUpsManager: stored \"Collections\" holds " +
                           std::to_string(stored->size()) + " flags for " + std::to_string(count) +
                           " respawners; progress reset",
                       &object());
    BaseProfile::StoreArray(std::vector<bool>(count, false), StoreKey);
    stored = BaseProfile::ResolveArray<bool>(StoreKey);
  }
  // If the store still returns no list of the right length, fresh flags keep indexing by respawner
  // in range.
  collectinBools = stored && stored->size() == count ? *stored : std::vector<bool>(count, false);
}

void CollectionPickUpsManager::SaveCollections() {
  BaseProfile::StoreArray(collectinBools, StoreKey);
}

// Clears the flags, the respawners' taken state and the stored copy together so that they agree.
// It does not itself place items back.
void CollectionPickUpsManager::ResetCollections() {
  collectinBools.assign(collectionRespauners.size(), false);
  for (const auto& ref : collectionRespauners)
    if (ObjectRespawner* r = ref.get()) r->SetIsTaken(false);
  SaveCollections();
  RefreshAmmount();
}

// Recounts from zero, so repeated calls cannot count an item twice. Three Battery respawners
// flagged true, false, true give a total of 3 and a count of 2. A respawner that is gone, or whose
// prefab has no CollectionPickup, adds to neither.
void CollectionPickUpsManager::RefreshAmmount() {
  totalAmmount.fill(0);
  countAmmount.fill(0);
  for (size_t i = 0; i < collectionRespauners.size(); ++i) {
    ObjectRespawner* r = collectionRespauners[i].get();
    const CollectionPickup* kind = r ? TemplatePickup(*r) : nullptr;
    if (!kind) continue;
    const int t = static_cast<int>(kind->CollectionType);
    if (t < 0 || t >= CollectionTypesCount) continue;
    ++totalAmmount[t];
    if (collectinBools[i]) {
      ++countAmmount[t];
      // This also tells the respawner of a newly taken item, since ElementWasTaken sets only the
      // flag.
      r->SetIsTaken(true);
    }
  }
}

int CollectionPickUpsManager::RespawnerIndex(const ObjectRespawner& respawner) const {
  for (size_t i = 0; i < collectionRespauners.size(); ++i)
    if (collectionRespauners[i].get() == &respawner) return static_cast<int>(i);
  return -1;
}

void CollectionPickUpsManager::OnPickupCreate(ObjectRespawner& respawner, vg::SceneObject& pickUp) {
  // A respawner of the city may place its item before this manager woke; an item
  // placed before the references are in is filed by Initialize.
  if (!initialized && !collectionsContainer) return;
  // Does nothing once done; otherwise it fills the list that RespawnerIndex searches.
  Initialize();
  const int index = RespawnerIndex(respawner);
  if (index < 0) return;  // a collection item outside the container counts nothing
  pickUpRespawnerDict[pickUp.instanceId()] = index;
  respawnerPickUpDict[index] = &pickUp;
}

std::string CollectionPickUpsManager::ProgressLine(CollectionTypes type,
                                                   const std::string& shownName) const {
  std::string name = shownName;
  if (name.empty())
    if (const auto n = vg::enumName(type)) name = *n;
  return "You have collected " + std::to_string(Count(type)) + " / " + std::to_string(Total(type)) +
         " of " + name;
}

void CollectionPickUpsManager::ElementWasTaken(vg::SceneObject& pickUp) {
  auto it = pickUpRespawnerDict.find(pickUp.instanceId());
  if (it == pickUpRespawnerDict.end()) {
    vg::log::warning("CollectionPickUpsManager: '" + pickUp.name() +
                         "' was placed by no collection respawner; nothing counted",
                     &object());
    return;
  }
  const int index = it->second;
  if (index < 0 || index >= static_cast<int>(collectinBools.size())) return;
  // Read before the flag is set, so a second item from the same respawner is neither reported nor
  // rewarded again.
  const bool already = collectinBools[index];
  collectinBools[index] = true;
  // Must run before Count is read: when the fifth of 5 Batteries is taken, the feed shows 5 / 5
  // and the reward's count matches.
  RefreshAmmount();
  const CollectionPickup* kind = pickUp.getComponent<CollectionPickup>();
  if (!kind || already) return;
  const CollectionTypes type = kind->CollectionType;
  if (IInGameLog* feed = IInGameLog::Current())
    feed->RegisterNewMessage(MessageType::Collect, ProgressLine(type, kind->m_ShowedName));
  OnElementTakenEvent(type);
  const int count = Count(type);
  for (const Reward& reward : RewardList)
    if (reward.collectionType == type && reward.count == count && reward.Action) reward.Action();
}
