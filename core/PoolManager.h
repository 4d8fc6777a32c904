#pragma once
// Pools of every object the game spawns while running: one pool per template
// (by the template's object name), instances made ahead of need, a drained
// pool refilled in the background one instance per tick, and the instance's
// IInitable components told when it is taken and returned. Nothing the pool
// made is ever destroyed by it.
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/PoolEventProcessor.h"
#include "core/SlowUpdateProc.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace vg {
class TypeInfo;
}

class PoolManager : public vg::Component {
  VG_TYPE(PoolManager)
 public:
  using PoolEvent = PoolEventProcessor::PoolEvent;

  // Keeps the take times and logs the taken instances every 10 s (with GameManager::ShowDebugs).
  bool IsDebug = false;

  // Instances ever created, and instances taken right now.
  int TotalItemsCount = 0;
  int ItemInUseCount = 0;
  // The taken instances as of the last debug report.
  std::vector<vg::Ref<vg::SceneObject>> DebugArray;

  struct PoolConfig {
    vg::Ref<vg::SceneObject> Prefab;
    int InitialCount = 2;
    // A limit on instances taken at once, not on instances created.
    int MaximumCount = 100;
    std::vector<const vg::TypeInfo*> InitableComponents;
    vg::Ref<vg::SceneObject> Wrapper;  // "<template>_Pool", parents the vacant instances
    int ItemsInUse = 0;
  };

  // "PoolManager is not initialized", "No such pool named ...", "Prefab based objects are only
  // allowed".
  class PoolError : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  static constexpr float RefillPeriod = 0.6f;
  static constexpr float DebugReportPeriod = 10.0f;
  static constexpr int RefillAfterDrain = 3;

  // The registered manager; throws PoolError when none was created.
  static PoolManager& Instance();
  static bool Exists();

  void awake() override;
  void update() override;
  void fixedUpdate() override;
  void onDestroy() override;

  // Makes the pool on first use (2 instances), then takes one; no pose means origin.
  // When an instance's Init throws, the instance goes back to the pool and the
  // exception reaches the caller.
  vg::SceneObject* GetFromPool(vg::SceneObject& prefab);
  vg::SceneObject* GetFromPool(vg::SceneObject& prefab, const vg::Vec3& position,
                               const vg::Quat& rotation);
  // A component of a template: its object is the template, the result the instance's T.
  template <class T>
  T* GetFromPool(T& prefabComponent, const vg::Vec3& position = vg::Vec3::zero(),
                 const vg::Quat& rotation = vg::Quat::identity());
  // A template object: the result is the instance's T.
  template <class T>
  T* GetFromPool(vg::SceneObject& prefab, const vg::Vec3& position = vg::Vec3::zero(),
                 const vg::Quat& rotation = vg::Quat::identity());

  // Takes from an existing pool by name; never makes the pool.
  vg::SceneObject* GetFromPoolNotInitable(const std::string& name, const vg::Vec3& position,
                                          const vg::Quat& rotation);
  template <class T>
  T* GetFromPoolNotInitable(const std::string& name, const vg::Vec3& position,
                            const vg::Quat& rotation);

  // Makes a pool ahead of time; nothing when one of the template's name exists.
  void InitPoolingPrefab(vg::SceneObject& prefab, int initialCount);
  void InitPoolingPrefab(vg::Component& prefabComponent, int initialCount);

  // False for nothing or for an object no pool handed out; true for a vacant one (unchanged).
  bool ReturnToPool(vg::SceneObject* o);
  bool ReturnToPool(vg::Component* c);
  // Returns after delay seconds of game time; false when the object is not taken.
  // Only this use is returned: once it went back and was taken again, the wait is void.
  bool ReturnToPoolWithDelay(vg::SceneObject* o, float timeDelay);
  bool ReturnToPoolWithDelay(vg::Component* c, float timeDelay);

  // One-shot callback for a taken instance; false when it is not taken.
  bool AddBeforeReturnEvent(vg::SceneObject* o, PoolEvent callback);
  bool AddBeforeReturnEvent(vg::Component* c, PoolEvent callback);

  // The template of a taken instance, else null.
  vg::SceneObject* PrefabOf(const vg::SceneObject* o) const;
  bool IsTaken(const vg::SceneObject* o) const;

  // Fills items from the front with the T of taken instances, in the order taken.
  template <class T>
  int GetItemInUse(std::span<T*> items) const;

  // The most instances of a pool taken at once (100 unless set); false when there is no
  // such pool. For a scene that needs more of a kind than the game's usual number.
  bool SetMaximumCount(const std::string& poolName, int count);

  // Read access for diagnostics and tests.
  const PoolConfig* FindConfig(const std::string& poolName) const;
  int VacantCount(const std::string& poolName) const;
  size_t PendingFillRequests() const { return fillRequests.size(); }

 private:
  struct Pool {
    PoolConfig Config;
    std::vector<vg::Ref<vg::SceneObject>> Vacant;
  };
  struct PoolFillRequest {
    Pool* Target;
    int ToFillCount;
  };
  // One taken instance. The records are also linked in the order taken, so the
  // list of taken instances needs no container of its own.
  struct TakenRecord {
    Pool* Target = nullptr;
    uint64_t Serial = 0;    // tells one use from the next
    float TakenAt = -1.0f;  // level time, kept only with IsDebug
    vg::Ref<vg::SceneObject> Object;
    TakenRecord* Prev = nullptr;
    TakenRecord* Next = nullptr;
  };
  using TakenMap = std::unordered_map<int64_t, TakenRecord>;

  Pool* findPool(const std::string& name);
  void createInstance(Pool& pool);
  int CompleteRequest(Pool& pool);
  void queueFill(Pool& pool, int count);
  void RefillTick();
  void DebugReport();
  void callInitables(Pool& pool, vg::SceneObject& instance, bool init);
  void ReturnDueItems();
  TakenRecord& recordTaken(int64_t id);
  void unlinkTaken(TakenRecord& r);
  void forgetTaken(TakenMap::iterator it);

  std::unordered_map<std::string, Pool> storage;
  // Taken instance -> its record. A take and a return allocate nothing once the
  // pool is warm: the node of a returned record is kept and reused by the next
  // take, and the buckets only grow when more instances are out than ever before.
  TakenMap itemsInUse;
  std::vector<TakenMap::node_type> spareRecords;
  // Returns waiting for their time (game time, as a frame routine would wait); a
  // plain list, so a delayed return allocates nothing once it has held that many.
  struct DelayedReturn {
    vg::Ref<vg::SceneObject> Item;
    uint64_t Serial = 0;
    double Due = 0.0;
    int64_t NotBeforeFrame = 0;
  };
  std::vector<DelayedReturn> delayedReturns;
  // activeItems: the taken instances in the order taken (oldest first).
  TakenRecord* firstTaken = nullptr;
  TakenRecord* lastTaken = nullptr;
  std::vector<int64_t>
      returning;  // instances whose return is running (callbacks may return them again)
  // First in, first out, one request per draining take; a vector, so a queue
  // cycling through its blocks never allocates.
  std::vector<PoolFillRequest> fillRequests;
  std::vector<Pool*> fullThisTick;  // pools found at their maximum by the current refill tick
  PoolEventProcessor eventProcessor;
  std::unique_ptr<SlowUpdateProc> refillProc;
  std::unique_ptr<SlowUpdateProc> debugProc;
  uint64_t nextSerial = 1;

  static vg::Ref<PoolManager> instance;
};

template <class T>
T* PoolManager::GetFromPool(T& prefabComponent, const vg::Vec3& position,
                            const vg::Quat& rotation) {
  static_assert(std::is_base_of_v<vg::Component, T>, "a component of a template");
  vg::SceneObject* o = GetFromPool(prefabComponent.object(), position, rotation);
  return o ? o->getComponent<T>() : nullptr;
}

template <class T>
T* PoolManager::GetFromPool(vg::SceneObject& prefab, const vg::Vec3& position,
                            const vg::Quat& rotation) {
  vg::SceneObject* o = GetFromPool(prefab, position, rotation);
  return o ? o->getComponent<T>() : nullptr;
}

template <class T>
T* PoolManager::GetFromPoolNotInitable(const std::string& name, const vg::Vec3& position,
                                       const vg::Quat& rotation) {
  vg::SceneObject* o = GetFromPoolNotInitable(name, position, rotation);
  return o ? o->getComponent<T>() : nullptr;
}

template <class T>
int PoolManager::GetItemInUse(std::span<T*> items) const {
  int written = 0;
  for (const TakenRecord* r = firstTaken; r; r = r->Next) {
    if (written >= static_cast<int>(items.size())) break;
    if (vg::SceneObject* o = r->Object.get())
      if (T* t = o->getComponent<T>()) items[written++] = t;
  }
  return written;
}
