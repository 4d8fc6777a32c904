/*
 * Takes a point from the pool, ties it to this task and advances when the hub reports that point
 * reached. The object belongs to the pool, so a before-return callback drops the task's references
 * when it goes back.
 */
#include "quests/ReachPointTask.h"

#include <exception>

#include "core/PoolManager.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "quests/GameEventManager.h"
#include "quests/QwestPoint.h"

void ReachPointTask::TaskStart() {
  BaseTask::TaskStart();
  GameEventManager* hub = GameEventManager::Find();
  vg::SceneObject* prefab = hub ? hub->QwestPointPrefab.get() : nullptr;
  if (!prefab || !PoolManager::Exists()) {
    vg::log::error("ReachPointTask \"" + TaskText + "\": no QwestPointPrefab or pool");
    return;
  }
  PoolManager& pool = PoolManager::Instance();
  vg::SceneObject* o = nullptr;
  try {
    o = pool.GetFromPool(*prefab);
  } catch (const std::exception& e) {
    vg::log::error(std::string("ReachPointTask: ") + e.what());
    return;
  }
  QwestPoint* p = o ? o->getComponent<QwestPoint>() : nullptr;
  if (!p) {
    // The object is already out of the pool here, so it must go back before the error exit.
    if (o) pool.ReturnToPool(o);
    vg::log::error("ReachPointTask: the QwestPointPrefab has no QwestPoint");
    return;
  }
  pool.AddBeforeReturnEvent(o, {this, [this, p](vg::SceneObject&) {
                                  // The references are cleared only if they still name this point.
                                  // Its Task is cleared in either case, so a reused point does not
                                  // carry an old task.
                                  if (point.get() == p) {
                                    point.reset();
                                    Target.reset();
                                  }
                                  p->Task = nullptr;
                                }});
  p->Task = this;
  o->transform().setParent(&hub->transform(), false);
  // Set after parenting, so the change of parent cannot shift the point.
  o->transform().setPosition(PointPosition);
  // An additional radius of 0 gives scale 1, and 2 gives 3.
  const float r = AdditionalPointRadius + 1.0f;
  o->transform().setLocalScale({r, r, r});
  point = p;
  Target = o;
}

void ReachPointTask::PointReachedEvent(vg::Vec3, BaseTask* task) {
  // The report may concern another task's point, which must not advance this one.
  if (task != this) return;
  point.reset();  // the point goes back to its pool itself
  Next();
}

void ReachPointTask::Finished() {
  if (QwestPoint* p = point.get()) {
    point.reset();
    if (PoolManager::Exists()) PoolManager::Instance().ReturnToPool(&p->object());
  }
  BaseTask::Finished();
}
