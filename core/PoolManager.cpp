/*
 * Moves instances between two states: vacant, listed in their pool and parented under its wrapper,
 * and taken, recorded in itemsInUse by instance id. A take pops a vacant instance or makes one,
 * records it, then runs Init; a return runs the before-return callbacks, then DeInit, and lists it
 * as vacant again. fixedUpdate drives refills and debug reports, while update handles delayed
 * returns. Records and refill requests point straight at pools, which works because storage erases
 * no pool and an unordered_map keeps its elements in place as it grows.
 */
#include "core/PoolManager.h"

#include <algorithm>
#include <cstdio>

#include "core/GameManager.h"
#include "core/IInitable.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

vg::Ref<PoolManager> PoolManager::instance;

void PoolManager::describe(vg::TypeBuilder<PoolManager>& b) {
  b.field("IsDebug", &PoolManager::IsDebug);
}
VG_REGISTER(PoolManager, "PoolManager")

namespace {
std::string formatMaximumWarning(const std::string& name, int maximum) {
  return "PoolManager: pool, named " + name + " exceed maximum object count " +
         std::to_string(maximum);
}
}  // namespace

PoolManager& PoolManager::Instance() {
  if (!instance) throw PoolError("PoolManager is not initialized");
  return *instance;
}

bool PoolManager::Exists() {
  return static_cast<bool>(instance);
}

void PoolManager::awake() {
  if (instance) return;  // the first manager wins
  instance = this;
  itemsInUse.reserve(128);
  delayedReturns.reserve(32);
  refillProc = std::make_unique<SlowUpdateProc>([this] { RefillTick(); }, RefillPeriod);
  debugProc = std::make_unique<SlowUpdateProc>([this] { DebugReport(); }, DebugReportPeriod);
}

void PoolManager::fixedUpdate() {
  // Both procs stay null in a manager whose awake found another one registered.
  if (refillProc) refillProc->ProceedOnFixedUpdate();
  if (debugProc) debugProc->ProceedOnFixedUpdate();
}

void PoolManager::onDestroy() {
  // A manager that was not registered must not unregister the one in use.
  if (instance.get() == this) instance.reset();
}

PoolManager::Pool* PoolManager::findPool(const std::string& name) {
  auto it = storage.find(name);
  return it == storage.end() ? nullptr : &it->second;
}

bool PoolManager::SetMaximumCount(const std::string& poolName, int count) {
  Pool* pool = findPool(poolName);
  if (!pool) return false;
  // A negative count becomes 0, which stops the pool from creating instances.
  pool->Config.MaximumCount = std::max(0, count);
  return true;
}

const PoolManager::PoolConfig* PoolManager::FindConfig(const std::string& poolName) const {
  auto it = storage.find(poolName);
  return it == storage.end() ? nullptr : &it->second.Config;
}

int PoolManager::VacantCount(const std::string& poolName) const {
  auto it = storage.find(poolName);
  if (it == storage.end()) return 0;
  // Vacant can hold references to objects that have since been destroyed; they are skipped, so the
  // result may be smaller than the list.
  return static_cast<int>(std::count_if(it->second.Vacant.begin(), it->second.Vacant.end(),
                                        [](const auto& r) { return static_cast<bool>(r); }));
}

void PoolManager::InitPoolingPrefab(vg::Component& prefabComponent, int initialCount) {
  InitPoolingPrefab(prefabComponent.object(), initialCount);
}

// Pools are keyed by object name, so a second template with the same name shares the first one's
// pool, and its initialCount is ignored. The lookup comes first because GetFromPool calls this on
// every take, where it normally ends at once.
void PoolManager::InitPoolingPrefab(vg::SceneObject& prefab, int initialCount) {
  const std::string& name = prefab.name();
  if (storage.contains(name)) return;
  if (name.find("(Clone)") != std::string::npos)
    throw PoolError("Prefab based objects are only allowed");

  Pool pool;
  pool.Config.Prefab = &prefab;
  pool.Config.InitialCount = initialCount;
  pool.Config.MaximumCount = 100;
  for (const auto& c : prefab.components()) {
    if (!dynamic_cast<IInitable*>(c.get())) continue;
    const vg::TypeInfo* t = &c->type();
    // Each type is listed once even if the template has several components of it. callInitables
    // visits every component of a listed type, so a duplicate entry would run Init twice on each.
    if (std::find(pool.Config.InitableComponents.begin(), pool.Config.InitableComponents.end(),
                  t) == pool.Config.InitableComponents.end())
      pool.Config.InitableComponents.push_back(t);
  }
  vg::SceneObject* wrapper = object().scene()->createObject(name + "_Pool");
  wrapper->transform().setParent(&transform(), true);
  wrapper->transform().setPositionAndRotation(vg::Vec3::zero(), vg::Quat::identity());
  pool.Config.Wrapper = wrapper;

  // Stored before any instance is made: createInstance has to fill the Vacant list of the stored
  // pool, as the local one has been moved from.
  Pool& stored = storage.emplace(name, std::move(pool)).first->second;
  for (int i = 0; i < initialCount; ++i) createInstance(stored);
}

// Gives up without an error when the template or wrapper is gone. TotalItemsCount rises only on
// success, and CompleteRequest relies on that to tell whether an instance was made.
void PoolManager::createInstance(Pool& pool) {
  vg::SceneObject* prefab = pool.Config.Prefab.get();
  vg::SceneObject* wrapper = pool.Config.Wrapper.get();
  if (!prefab || !wrapper) return;
  // Made under the wrapper so it lands in the pool manager's scene; the local
  // pose is the template's, which keeps a UI element's layout.
  vg::SceneObject* o = vg::engine().instantiate(*prefab, &wrapper->transform());
  if (!o) return;
  o->transform().setPosition(vg::Vec3::zero());
  o->setActive(false);
  pool.Vacant.emplace_back(o);
  ++TotalItemsCount;
}

// Tries to grow the pool by one instance and returns how many were added, 1 or 0. A 0 means either
// that the maximum is reached, which is logged, or that nothing could be created.
int PoolManager::CompleteRequest(Pool& pool) {
  if (pool.Config.ItemsInUse >= pool.Config.MaximumCount) {
    vg::SceneObject* prefab = pool.Config.Prefab.get();
    vg::log::warning(formatMaximumWarning(prefab ? prefab->name() : "?", pool.Config.MaximumCount));
    return 0;
  }
  const int before = TotalItemsCount;
  createInstance(pool);
  return TotalItemsCount - before;
}

void PoolManager::queueFill(Pool& pool, int count) {
  // One request per draining take, even for a pool already waiting.
  fillRequests.push_back({&pool, count});
}

void PoolManager::RefillTick() {
  // The first request whose pool can grow is served. A pool held at its
  // maximum is tried (and warns) once per tick, then passed over, so it cannot
  // hold back the refills of other pools behind it.
  fullThisTick.clear();
  // Example: with requests for pools A, A and B, and A at its maximum, the first A fails and is
  // noted, the second is skipped without another warning, and B gets its instance.
  for (size_t i = 0; i < fillRequests.size(); ++i) {
    Pool* target = fillRequests[i].Target;
    if (std::find(fullThisTick.begin(), fullThisTick.end(), target) != fullThisTick.end()) continue;
    const int added = CompleteRequest(*target);
    if (added == 0) {
      fullThisTick.push_back(target);
      continue;
    }
    PoolFillRequest& served = fillRequests[i];
    // A request for 3 stays in its place through three successful ticks and is erased once its
    // count reaches 0.
    served.ToFillCount -= added;
    if (served.ToFillCount <= 0)
      fillRequests.erase(fillRequests.begin() + static_cast<std::ptrdiff_t>(i));
    return;
  }
}

vg::SceneObject* PoolManager::GetFromPool(vg::SceneObject& prefab) {
  return GetFromPool(prefab, vg::Vec3::zero(), vg::Quat::identity());
}

vg::SceneObject* PoolManager::GetFromPool(vg::SceneObject& prefab, const vg::Vec3& position,
                                          const vg::Quat& rotation) {
  // The 2 matters only on the call that makes the pool.
  InitPoolingPrefab(prefab, 2);
  return GetFromPoolNotInitable(prefab.name(), position, rotation);
}

vg::SceneObject* PoolManager::GetFromPoolNotInitable(const std::string& name,
                                                     const vg::Vec3& position,
                                                     const vg::Quat& rotation) {
  Pool* pool = findPool(name);
  if (!pool) throw PoolError("No such pool named " + name);
  // Vacant is used as a stack, so only its back needs a live object. Destroyed entries deeper down
  // stay until they surface.
  auto dropDead = [pool] {
    while (!pool->Vacant.empty() && !pool->Vacant.back()) pool->Vacant.pop_back();
  };
  dropDead();
  if (pool->Vacant.empty()) {
    CompleteRequest(*pool);
    dropDead();
  }
  // At its maximum the pool gives nothing: callers see the same error as for a missing pool.
  if (pool->Vacant.empty()) throw PoolError("No such pool named " + name);

  vg::SceneObject* o = pool->Vacant.back().get();
  pool->Vacant.pop_back();
  // Unparenting takes the instance out from under the manager, which is how ReturnToPool tells a
  // vacant instance from a foreign object.
  o->transform().setParent(nullptr, true);
  o->transform().setPositionAndRotation(position, rotation);
  // The record and the counters are complete before Init runs, because the return in the catch
  // block below needs to find the instance as taken and lowers those counters.
  TakenRecord& taken = recordTaken(o->instanceId());
  taken.Target = pool;
  taken.Serial = nextSerial++;
  taken.TakenAt = IsDebug ? vg::Time::timeSinceLevelLoad() : -1.0f;
  taken.Object = o;
  // A new pool of 2 is drained by its second take, which queues 3 more. A third take before any
  // refill creates one on the spot, drains the pool again and queues another 3.
  if (pool->Vacant.empty()) queueFill(*pool, RefillAfterDrain);

  ++pool->Config.ItemsInUse;
  o->setActive(true);
  ++ItemInUseCount;
  try {
    callInitables(*pool, *o, true);
  } catch (...) {
    // An instance that cannot start goes straight back; the caller hears why.
    ReturnToPool(o);
    throw;
  }
  return o;
}

// Runs in the order of the template's component types, for DeInit as well as Init. Matching is by
// exact type, so an IInitable component of a type the template lacked, added to the instance
// later, is not called.
void PoolManager::callInitables(Pool& pool, vg::SceneObject& instance, bool init) {
  for (const vg::TypeInfo* t : pool.Config.InitableComponents) {
    for (const auto& c : instance.components()) {
      if (&c->type() != t || !c->alive()) continue;
      if (auto* i = dynamic_cast<IInitable*>(c.get())) init ? i->Init() : i->DeInit();
    }
  }
}

// With no neighbour on one side, the list's own end pointer is moved instead, so removing the only
// record leaves both firstTaken and lastTaken null.
void PoolManager::unlinkTaken(TakenRecord& r) {
  if (r.Prev)
    r.Prev->Next = r.Next;
  else
    firstTaken = r.Next;
  if (r.Next)
    r.Next->Prev = r.Prev;
  else
    lastTaken = r.Prev;
  r.Prev = r.Next = nullptr;
}

PoolManager::TakenRecord& PoolManager::recordTaken(int64_t id) {
  TakenRecord* r = nullptr;
  bool inserted = false;
  if (!spareRecords.empty()) {
    // Changing the key of an extracted node lets the same allocation serve a new instance id.
    // Pointers in the taken list stay valid too, since map nodes do not move on a rehash.
    TakenMap::node_type node = std::move(spareRecords.back());
    spareRecords.pop_back();
    node.key() = id;
    auto result = itemsInUse.insert(std::move(node));
    inserted = result.inserted;
    if (!inserted) spareRecords.push_back(std::move(result.node));
    r = &result.position->second;
  } else {
    auto [it, fresh] = itemsInUse.try_emplace(id);
    inserted = fresh;
    r = &it->second;
  }
  // Never for a vacant instance; should it happen, the record starts over as a new use.
  if (!inserted) unlinkTaken(*r);
  // Appended: the list stays in the order taken.
  r->Prev = lastTaken;
  r->Next = nullptr;
  if (lastTaken)
    lastTaken->Next = r;
  else
    firstTaken = r;
  lastTaken = r;
  return *r;
}

void PoolManager::forgetTaken(TakenMap::iterator it) {
  // Unlinking has to come first, because the reset on the next line wipes Prev and Next. The reset
  // also drops the object reference, so a spare node refers to no instance.
  unlinkTaken(it->second);
  it->second = TakenRecord{};
  // The node is kept for the next take instead of going back to the heap.
  spareRecords.push_back(itemsInUse.extract(it));
}

bool PoolManager::IsTaken(const vg::SceneObject* o) const {
  return o && itemsInUse.contains(o->instanceId());
}

bool PoolManager::ReturnToPool(vg::Component* c) {
  return ReturnToPool(c ? &c->object() : nullptr);
}

bool PoolManager::ReturnToPool(vg::SceneObject* o) {
  if (!o) return false;
  const int64_t id = o->instanceId();
  auto it = itemsInUse.find(id);
  // An instance that is not taken but sits below the manager is already vacant, so returning it
  // twice is harmless and reports true.
  if (it == itemsInUse.end()) return o->transform().isChildOf(transform());
  // A before-return callback that returns the same instance again finds it already on its way.
  if (std::find(returning.begin(), returning.end(), id) != returning.end()) return true;

  returning.push_back(id);
  // The instance is still active and recorded as taken here, so callbacks can use IsTaken and
  // PrefabOf on it.
  eventProcessor.InvokeBeforeReturnToPoolEvents(*o);
  std::erase(returning, id);
  it = itemsInUse.find(id);  // the callbacks may have taken other instances
  Pool& pool = *it->second.Target;
  // Deactivated before DeInit, the mirror of a take, where Init runs on an active object. The
  // record is dropped only after DeInit.
  o->setActive(false);
  --pool.Config.ItemsInUse;
  callInitables(pool, *o, false);

  forgetTaken(it);
  pool.Vacant.emplace_back(o);
  if (vg::SceneObject* wrapper = pool.Config.Wrapper.get())
    // A UI element keeps its local layout. Asked by registered type: a cast through every
    // component of the instance would cost more than the rest of the return.
    o->transform().setParent(&wrapper->transform(),
                             o->getComponent(vg::RectTransform::staticType()) == nullptr);
  o->transform().setPosition(vg::Vec3::zero());
  --ItemInUseCount;
  return true;
}

bool PoolManager::ReturnToPoolWithDelay(vg::Component* c, float timeDelay) {
  return ReturnToPoolWithDelay(c ? &c->object() : nullptr, timeDelay);
}

bool PoolManager::ReturnToPoolWithDelay(vg::SceneObject* o, float timeDelay) {
  if (!o) return false;
  auto it = itemsInUse.find(o->instanceId());
  if (it == itemsInUse.end()) return false;
  // The serial ties the wait to this use. The frame bound keeps even a delay of 0 from returning
  // the object in the same frame: asked for in frame 10, it goes back in frame 11 at the earliest.
  delayedReturns.push_back({vg::Ref<vg::SceneObject>(o), it->second.Serial,
                            vg::Time::timeAsDouble() + timeDelay, vg::Time::frameCount() + 1});
  return true;
}

void PoolManager::update() {
  if (!delayedReturns.empty()) ReturnDueItems();
}

// A due item is returned only if it is still the use the delay was asked for.
void PoolManager::ReturnDueItems() {
  const double now = vg::Time::timeAsDouble();
  const int64_t frame = vg::Time::frameCount();
  // The index advances only past entries that are still waiting. A due entry is replaced by the
  // last one, which must then be examined at the same index.
  for (size_t i = 0; i < delayedReturns.size();) {
    DelayedReturn& d = delayedReturns[i];
    if (d.Due > now || d.NotBeforeFrame > frame) {
      ++i;
      continue;
    }
    // Item and serial are copied out first because the entry is overwritten just below. Removing
    // it before the return also means no reference into the list is held while ReturnToPool may
    // grow it.
    vg::SceneObject* target = d.Item.get();
    const uint64_t serial = d.Serial;
    d = std::move(delayedReturns.back());
    delayedReturns.pop_back();
    if (!target) continue;
    auto it = itemsInUse.find(target->instanceId());
    if (it == itemsInUse.end() || it->second.Serial != serial) continue;  // a later use is not ours
    ReturnToPool(target);  // may add delayed returns of its own: they go to the back
  }
}

bool PoolManager::AddBeforeReturnEvent(vg::Component* c, PoolEvent callback) {
  return AddBeforeReturnEvent(c ? &c->object() : nullptr, std::move(callback));
}

bool PoolManager::AddBeforeReturnEvent(vg::SceneObject* o, PoolEvent callback) {
  // Callbacks are kept by instance id and run at the next return, so one accepted for a vacant
  // instance would fire at the end of somebody else's use.
  if (!IsTaken(o)) return false;
  eventProcessor.AddBeforeReturnToPoolEvent(*o, std::move(callback));
  return true;
}

vg::SceneObject* PoolManager::PrefabOf(const vg::SceneObject* o) const {
  if (!o) return nullptr;
  auto it = itemsInUse.find(o->instanceId());
  return it == itemsInUse.end() ? nullptr : it->second.Target->Config.Prefab.get();
}

// DebugArray is rebuilt whenever IsDebug is set, even if ShowDebugs keeps the text out of the log.
void PoolManager::DebugReport() {
  if (!IsDebug) return;
  DebugArray.clear();
  std::string text;
  for (const TakenRecord* r = firstTaken; r; r = r->Next) {
    vg::SceneObject* o = r->Object.get();
    if (!o) continue;
    DebugArray.emplace_back(o);
    const vg::SceneObject* prefab = r->Target->Config.Prefab.get();
    char when[32];
    // An instance taken while IsDebug was off shows -1.00 here.
    std::snprintf(when, sizeof when, "%.2f", r->TakenAt);
    text += std::string(when) + " " + o->name() + " (" + (prefab ? prefab->name() : "?") + ")\n";
  }
  if (GameManager::ShowDebugs) vg::log::info(text, &object());
}
