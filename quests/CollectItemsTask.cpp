/*
 * Counts picked-up quest items that belong to this task and moves on at the wanted number. With a
 * target faction set, starting also creates a search object that marks members of that faction,
 * and a reported kill of such a member takes one item from the pool and drops it close by. The
 * drop carries a RelatedTask pointer to this task, which is how a later pick-up finds the right
 * counter. Finished removes the search object again.
 */
#include "quests/CollectItemsTask.h"

#include <cmath>
#include <exception>

#include "core/PoolManager.h"
#include "economy/QuestPickUp.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "player/HitEntity.h"
#include "quests/GameEventManager.h"
#include "quests/SearchProcessing.h"

void CollectItemsTask::TaskStart() {
  // The members of the target faction in the streets get the kill marks.
  if (TargetFaction != Game::Factions::Faction::NoneFaction && vg::Engine::hasCurrent()) {
    if (vg::Scene* scene = vg::engine().scenes().activeScene()) {
      vg::SceneObject* go = scene->createObject(std::string("SearchProcessing_") + KindName());
      auto search = std::make_unique<SearchProcess<HitEntity>>(
          [faction = TargetFaction](HitEntity& h) { return h.Faction == faction; });
      search->countMarks = MarksCount;
      search->markType = MarksTypeNPC;
      go->addComponent<SearchProcessing>()->Init(std::move(search));
      searchGo = go;
    }
  }
  BaseTask::TaskStart();
  itemsCollected = 0;
}

void CollectItemsTask::Finished() {
  // The reference is empty when no faction was set or the object is already gone, so there may be
  // nothing to destroy.
  if (vg::SceneObject* go = searchGo.get()) vg::engine().destroy(go);
  searchGo.reset();
  BaseTask::Finished();
}

void CollectItemsTask::NpcKilledEvent(vg::Vec3 position, Game::Factions::Faction npcFaction,
                                      HitEntity*, HitEntity*) {
  // The second test matters when both sides are NoneFaction: they would compare equal, and a task
  // without a target faction would start dropping items.
  if (npcFaction != TargetFaction || TargetFaction == Game::Factions::Faction::NoneFaction) return;
  GameEventManager* hub = GameEventManager::Find();
  if (!hub || !PoolManager::Exists()) return;
  for (const vg::TemplateRef& ref : hub->questPickUps) {
    vg::SceneObject* prefab = ref.get();
    QuestPickUp* kind = prefab ? prefab->getComponentInChildren<QuestPickUp>(true) : nullptr;
    if (!kind || kind->type != PickupType) continue;
    PoolManager& pool = PoolManager::Instance();
    vg::SceneObject* o = nullptr;
    try {
      o = pool.GetFromPool(*prefab);
    } catch (const std::exception& e) {
      vg::log::error(std::string("CollectItemsTask: ") + e.what());
      return;
    }
    if (!o) return;
    QuestPickUp* item = o->getComponentInChildren<QuestPickUp>(true);
    // The item is reused after it goes back to the pool, so its link to this task is cut on the
    // way; otherwise it could still name a task that has ended.
    pool.AddBeforeReturnEvent(o, {this, [item](vg::SceneObject&) {
                                    if (item) item->RelatedTask = nullptr;
                                  }});
    o->transform().setParent(&hub->transform(), false);
    if (item) item->RelatedTask = this;
    vg::Random& random = vg::Random::global();
    // The angle covers a full turn in radians. The square root spreads drops evenly over a disc of
    // radius 1 instead of crowding the centre: a draw of 0.25 gives a distance of 0.5, so a
    // quarter of the drops land in the inner quarter of the area.
    const float a = random.rangeFloat(0.0f, 6.2831853f);
    const float d = std::sqrt(random.rangeFloat(0.0f, 1.0f));
    o->transform().setPosition(position + vg::Vec3{std::cos(a) * d, 1.0f, std::sin(a) * d});
    // One kill gives one item, from the first template of the wanted kind.
    return;
  }
}

void CollectItemsTask::PickedQwestItemEvent(vg::Vec3, QwestPickupType pickupType,
                                            BaseTask* relatedTask) {
  // An item of the right kind that is tied to another task does not count here.
  if (relatedTask != this || pickupType != PickupType) return;
  ++itemsCollected;
  if (itemsCollected >= InitialCountToCollect) Next();
}

void CollectItemsTask::PlayerDeadEvent(DethType) {
  itemsCollected = 0;
  Back();
}

std::string CollectItemsTask::TaskStatus() const {
  return TaskText + "\nItem collected " + std::to_string(itemsCollected) + "/" +
         std::to_string(InitialCountToCollect);
}
