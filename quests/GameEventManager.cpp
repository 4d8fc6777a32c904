/*
 * Runs the life of the quests and passes world events on. A quest goes from available to active
 * through StartQwest, then leaves through QwestResolved, which stores progress and offers the
 * follow-ups, or QwestFailed, which offers it again. Game events arrive at the handlers at the
 * end, go to the inner GameEvent and from there to quest tasks, achievements or both. awake has to
 * claim the single instance before start builds the quests. MarkedQwest decides what the arrow
 * points at, and CurrentTimeQwest blocks further starts while a timed quest runs.
 */
#include "quests/GameEventManager.h"

#include <algorithm>
#include <exception>

#include "core/BackgroundMusic.h"
#include "core/IInGameLog.h"
#include "core/PointSoundManager.h"
#include "core/PoolManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "player/PlayerManager.h"
#include "quests/IQwestScreenMark.h"
#include "quests/QwestMaker.h"
#include "quests/QwestProfile.h"
#include "quests/QwestStart.h"
#include "quests/QwestTimerManager.h"
#include "ui/UIGame.h"

void GameEventManager::describe(vg::TypeBuilder<GameEventManager>& b) {
  b.field("questPickUps", &GameEventManager::questPickUps)
      .field("QwestStartPrefab", &GameEventManager::QwestStartPrefab)
      .field("QwestPointPrefab", &GameEventManager::QwestPointPrefab)
      .field("QwestVehiclePointPrefab", &GameEventManager::QwestVehiclePointPrefab)
      .field("AchievmentsReset", &GameEventManager::AchievmentsReset);
  b.method("RefreshQwestArrow", &GameEventManager::RefreshQwestArrow);
  b.method("SaveAchievements", &GameEventManager::SaveAchievements);
}
VG_REGISTER(GameEventManager, "GameEventManager")

// Each operation hands its arguments to the walks the event goes through.
class GameEventManager::GameEvent : public IEvent {
 public:
  explicit GameEvent(GameEventManager& hub) : hub(hub) {}

  void PlayerDeadEvent(DethType kind) override {
    // Tasks hear a death, not its kind.
    hub.QwestWalk([](BaseTask& t) { t.PlayerDeadEvent(DethType::None); });
    hub.AchievementWalk([kind](IAchievement& a) { a.PlayerDeadEvent(kind); });
  }
  void NpcKilledEvent(vg::Vec3 p, Game::Factions::Faction f, HitEntity* victim,
                      HitEntity* killer) override {
    hub.QwestWalk([&](BaseTask& t) { t.NpcKilledEvent(p, f, victim, killer); });
    hub.AchievementWalk([&](IAchievement& a) { a.NpcKilledEvent(p, f, victim, killer); });
  }
  void PickedQwestItemEvent(vg::Vec3 p, QwestPickupType kind, BaseTask* task) override {
    hub.QwestWalk([&](BaseTask& t) { t.PickedQwestItemEvent(p, kind, task); });
    hub.AchievementWalk([&](IAchievement& a) { a.PickedQwestItemEvent(p, kind, task); });
  }
  void PointReachedEvent(vg::Vec3 p, BaseTask* task) override {
    hub.QwestWalk([&](BaseTask& t) { t.PointReachedEvent(p, task); });
    hub.AchievementWalk([&](IAchievement& a) { a.PointReachedEvent(p, task); });
  }
  void PointReachedByVehicleEvent(vg::Vec3 p, BaseTask* task, Vehicle* v) override {
    hub.QwestWalk([&](BaseTask& t) { t.PointReachedByVehicleEvent(p, task, v); });
    hub.AchievementWalk([&](IAchievement& a) { a.PointReachedByVehicleEvent(p, task, v); });
  }
  void GetIntoVehicleEvent(Vehicle* v) override {
    hub.QwestWalk([&](BaseTask& t) { t.GetIntoVehicleEvent(v); });
    hub.AchievementWalk([&](IAchievement& a) { a.GetIntoVehicleEvent(v); });
  }
  void GetOutVehicleEvent(Vehicle* v) override {
    hub.QwestWalk([&](BaseTask& t) { t.GetOutVehicleEvent(v); });
    hub.AchievementWalk([&](IAchievement& a) { a.GetOutVehicleEvent(v); });
  }
  // From here on the walks differ: collections, levels, shop visits and vehicle drawing reach
  // achievements alone, and a purchase reaches quest tasks alone.
  void PickUpCollectionEvent(std::string_view name) override {
    hub.AchievementWalk([&](IAchievement& a) { a.PickUpCollectionEvent(name); });
  }
  void GetLevelEvent(int level) override {
    hub.AchievementWalk([&](IAchievement& a) { a.GetLevelEvent(level); });
  }
  void GetShopEvent() override {
    hub.AchievementWalk([](IAchievement& a) { a.GetShopEvent(); });
  }
  void VehicleDrawingEvent(Vehicle* v) override {
    hub.AchievementWalk([&](IAchievement& a) { a.VehicleDrawingEvent(v); });
  }
  void BuyItemEvent(GameItem* item) override {
    hub.QwestWalk([&](BaseTask& t) { t.BuyItemEvent(item); });
  }

 private:
  GameEventManager& hub;
};

// The GameEvent keeps a reference back to this hub, so it must not outlive it.
GameEventManager::GameEventManager() : event_(std::make_unique<GameEvent>(*this)) {
  qwestSnapshots.resize(2);
  achievementSnapshots.resize(2);
}

GameEventManager::~GameEventManager() {
  // Covers a hub deleted without onDestroy; the comparison keeps a duplicate from clearing the
  // real one.
  if (instance_ == this) instance_ = nullptr;
}

// Throws when there is no hub. Code that can do without one asks Find and tests the result.
GameEventManager& GameEventManager::Instance() {
  if (!instance_) throw NotInitialized();
  return *instance_;
}

// Null while there is no player manager, so callers have to test it, as DirectionArrow does.
vg::SceneObject* GameEventManager::Hero() {
  PlayerManager* players = PlayerManager::Instance();
  return players ? players->CurrentInstance() : nullptr;
}

void GameEventManager::awake() {
  // A second hub leaves the first in charge. start and onDestroy make the same comparison, so a
  // duplicate neither builds quests nor removes the first one's listeners.
  if (instance_ && instance_ != this) return;
  instance_ = this;
  // Each registration here has its counterpart in onDestroy; a new listener interface needs a line
  // in both.
  INpcKilledListener::Register(this);
  IPlayerDeadEvents::Register(this);
  IEconomyEvents::Register(this);
  IVehicleEvents::Register(this);
  IQuestPickUpEvents::Register(this);
  IPlayerSwapListener::Register(this);
  if (UIGame* game = UIGame::Instance()) {
    game->OnPausePanelOpen.add([this] { SaveAchievements(); }, *this);
    game->OnExitInMenu.add([this] { SaveAchievements(); }, *this);
  }
}

void GameEventManager::start() {
  if (instance_ != this) return;
  EnsureBuilt();
}

// Quests handed in earlier through SetQwests are kept, as the maker is asked only when none are
// owned. The placed flag makes the remaining setup run once, however often this is called.
void GameEventManager::EnsureBuilt() {
  // The layout tool builds the quest list from the node tree under the hub.
  if (ownedQwests.empty())
    if (QwestMaker* maker = getComponent<QwestMaker>()) SetQwests(maker->Rebuild());
  if (placed) return;
  placed = true;
  // A name found in the map counts as done, whatever its bool says. A quest is offered when it is
  // not done itself and has no parent or a done one: in a chain of three with just the first done,
  // the second is placed and the third waits.
  const std::map<std::string, bool> status = QwestProfile::QwestStatus();
  for (Qwest* q : allQwests) {
    if (status.count(q->Name)) continue;
    if (!q->ParentQwest || status.count(q->ParentQwest->Name)) PlaceQuestOnMap(*q);
  }
  for (IAchievement* a : allAchievements) a->Init();
  // With the flag set, the state left by Init is saved before the load, so the load does not bring
  // the earlier progress back.
  if (AchievmentsReset) SaveAchievements();
  LoadAchievements();
  // Built afresh after the load, because IsDone may have changed for achievements that
  // AddAchievement listed before.
  activeAchievements.clear();
  for (IAchievement* a : allAchievements)
    if (!a->IsDone()) activeAchievements.push_back(a);
}

void GameEventManager::onDestroy() {
  if (instance_ != this) return;
  INpcKilledListener::Unregister(this);
  IPlayerDeadEvents::Unregister(this);
  IEconomyEvents::Unregister(this);
  IVehicleEvents::Unregister(this);
  IQuestPickUpEvents::Unregister(this);
  IPlayerSwapListener::Unregister(this);
  instance_ = nullptr;
}

void GameEventManager::onApplicationPause(bool paused) {
  if (paused) SaveAchievements();
}

void GameEventManager::onApplicationQuit() {
  SaveAchievements();
}

// Takes ownership. allQwests borrows plain pointers, so it is refilled right after the assignment,
// which destroys the quests owned before.
void GameEventManager::SetQwests(std::vector<std::unique_ptr<Qwest>> qwests) {
  ownedQwests = std::move(qwests);
  allQwests.clear();
  for (auto& q : ownedQwests) allQwests.push_back(q.get());
}

// The hub stores a bare pointer, so the achievement must live as long as it is listed.
void GameEventManager::AddAchievement(IAchievement& achievement) {
  allAchievements.push_back(&achievement);
  if (!achievement.IsDone()) activeAchievements.push_back(&achievement);
}

// The name is the key here and in the saved status; if two quests share one, the first in the list
// is returned.
Qwest* GameEventManager::GetQwest(const std::string& qwestName) const {
  for (Qwest* q : allQwests)
    if (q->Name == qwestName) return q;
  return nullptr;
}

namespace {
template <class T>
bool Contains(const std::vector<T*>& list, const T* item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}
// Removes by address and does nothing when the item is not listed, so callers need no test of
// their own.
template <class T>
void Erase(std::vector<T*>& list, const T* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}
void Feed(MessageType kind, const std::string& text) {
  if (IInGameLog* log = IInGameLog::Current()) log->RegisterNewMessage(kind, text);
}
void PlayFailedSound() {
  auto* sounds = vg::engine().findObjectOfType<PointSoundManager>();
  if (!sounds) return;
  for (const auto& clip : sounds->AudioClips)
    if (clip.name == "QwestFailed") {
      sounds->PlaySoundAtPoint(vg::Vec3::zero(), clip.name);
      return;
    }
}
}  // namespace

// May be called again for a quest already on offer: the list takes it once, and a start point
// still out is not doubled. The quest stays available even when no start point can be made, so
// code can still start it.
void GameEventManager::PlaceQuestOnMap(Qwest& q) {
  if (!Contains(availableQwests, &q)) availableQwests.push_back(&q);
  GenerateQwestStartPoint(q);
}

// startPoints also holds points that have gone back to the pool, so a match needs both the quest
// pointer and the pool's word that the object is still out.
QwestStart* GameEventManager::StartPointOf(const Qwest& q) const {
  for (const vg::Ref<QwestStart>& s : startPoints)
    if (s && s->qwest == &q && PoolManager::Exists() &&
        PoolManager::Instance().IsTaken(&s->object()))
      return s.get();
  return nullptr;
}

void GameEventManager::GenerateQwestStartPoint(Qwest& q) {
  if (QwestStartPrefab.empty()) return;  // a hub without start points (quests started by code)
  vg::SceneObject* prefab = QwestStartPrefab.get();
  if (!prefab || !PoolManager::Exists()) {
    vg::log::error("GameEventManager: no start point for quest \"" + q.Name +
                   "\": QwestStartPrefab \"" + QwestStartPrefab.name + "\" not found or no pool");
    return;
  }
  if (StartPointOf(q)) return;  // one start point a quest
  PoolManager& pool = PoolManager::Instance();
  vg::SceneObject* o = nullptr;
  try {
    o = pool.GetFromPool(*prefab);
  } catch (const std::exception& e) {
    vg::log::error(std::string("GameEventManager: ") + e.what(), &object());
    return;
  }
  QwestStart* start = o ? o->getComponent<QwestStart>() : nullptr;
  if (!start) {
    vg::log::error("GameEventManager: template \"" + QwestStartPrefab.name +
                   "\" has no QwestStart");
    if (o) pool.ReturnToPool(o);
    return;
  }
  // Once returned, the point no longer names the quest, so it cannot pass for its start point when
  // the object is taken again.
  pool.AddBeforeReturnEvent(o, {this, [start](vg::SceneObject&) { start->qwest = nullptr; }});
  o->transform().setParent(&transform(), false);
  o->transform().setPosition(q.StartPosition);
  // An additional radius of 0 gives a scale of 1, and 2.5 gives 3.5, on all three axes.
  const float r = q.AdditionalStartPointRadius + 1.0f;
  o->transform().setLocalScale({r, r, r});
  start->Place(q);
  // Dead references go first. The pool may hand out an object that is already listed, hence the
  // test before adding it.
  std::erase_if(startPoints, [](const vg::Ref<QwestStart>& s) { return !s; });
  if (std::none_of(startPoints.begin(), startPoints.end(),
                   [start](const vg::Ref<QwestStart>& s) { return s.get() == start; }))
    startPoints.emplace_back(start);
  ToggleQwestMark(q, true);
}

// Returns false with nothing changed when a timed quest is running, when the quest is not on
// offer, or when it is timed and there is no timer manager.
bool GameEventManager::StartQwest(Qwest& q) {
  if (CurrentTimeQwest) return false;
  if (!Contains(availableQwests, &q)) return false;
  if (q.IsTimeQwest() && !QwestTimerManager::Exists()) {
    vg::log::error("GameEventManager: timed quest \"" + q.Name +
                   "\" not started: Qwest Timer Manager not found!");
    return false;
  }
  // The bookkeeping comes first: a first task that ends at once resolves the
  // quest inside Init, and must find it active (and timed) already.
  activeQwests.push_back(&q);
  MarkedQwest = &q;
  Erase(availableQwests, &q);
  ToggleQwestMark(q, false);
  if (q.IsTimeQwest()) {
    CurrentTimeQwest = &q;
    if (BackgroundMusic* music = BackgroundMusic::instance()) music->PlayTimeQuestClip();
  }
  q.Init();
  // Init may have moved the quest on or ended it, so the arrow is worked out from the state it
  // left.
  RefreshQwestArrow();
  return true;
}

void GameEventManager::QwestFailed(Qwest& q) {
  if (!Contains(activeQwests, &q)) return;
  // The task is closed while its quest still counts as active, so its cleanup, such as giving a
  // marker back, runs before the lists change.
  if (BaseTask* task = q.GetCurrentTask()) task->Finished();
  Erase(activeQwests, &q);
  if (MarkedQwest == &q) {
    // The mark passes to the quest that has been active longest, as new ones are added at the end.
    MarkedQwest = activeQwests.empty() ? nullptr : activeQwests.front();
    RefreshQwestArrow();
  }
  PlaceQuestOnMap(q);
  Feed(MessageType::QuestFailed, q.QwestTitle);
  PlayFailedSound();
  if (CurrentTimeQwest == &q) {
    CurrentTimeQwest = nullptr;
    // By now the quest has left activeQwests and CurrentTimeQwest is clear, so a nested
    // QwestFailed for it would return at the first check.
    if (QwestTimerManager* timer = QwestTimerManager::Find()) timer->QwestCanceled(q);
    if (BackgroundMusic* music = BackgroundMusic::instance()) music->StopTimeQuestClip();
  }
  // Comes last, as the steps above still use the quest.
  q.DeInit();
}

void GameEventManager::QwestResolved(Qwest& q) {
  // A quest finished during another's countdown (its task heard the world
  // directly) is resolved all the same: left active it would be paid again.
  if (!Contains(activeQwests, &q)) return;
  if (CurrentTimeQwest == &q) {
    CurrentTimeQwest = nullptr;
    if (BackgroundMusic* music = BackgroundMusic::instance()) music->StopTimeQuestClip();
  }
  // The list is a member and still holds the follow-ups of the quest resolved before.
  nextQuests.clear();
  Erase(activeQwests, &q);
  // A repeatable quest offers itself again and is not stored as done, and its QwestTree is not
  // opened. Another quest is stored under its name, and its direct successors are offered.
  if (q.RepeatableQuest) {
    nextQuests.push_back(&q);
  } else {
    // The whole map is read and extended, so the entries of other quests stay in what is written
    // back.
    std::map<std::string, bool> status = QwestProfile::QwestStatus();
    if (!status.count(q.Name)) {
      status[q.Name] = true;
      QwestProfile::SetQwestStatus(status);
    }
    for (Qwest* next : q.QwestTree) nextQuests.push_back(next);
  }
  for (Qwest* next : nextQuests) PlaceQuestOnMap(*next);
  if (MarkedQwest == &q) {
    MarkedQwest = activeQwests.empty() ? nullptr : activeQwests.front();
    RefreshQwestArrow();
  }
  q.DeInit();
}

// Hides the mark when there is no marked quest, no current task, no target, or when the profile
// has the arrow off. It works from the state at the time of the call, so code that changes one of
// these has to call it again.
void GameEventManager::RefreshQwestArrow() {
  IQwestScreenMark* marks = IQwestScreenMark::Current();
  if (!marks) return;
  BaseTask* task = MarkedQwest ? MarkedQwest->GetCurrentTask() : nullptr;
  vg::Transform* target = task ? task->TaskTarget() : nullptr;
  if (target && QwestProfile::QwestArrow())
    marks->PointQuestMark(*target);
  else
    marks->HideQuestMark();
}

// Goes through all achievements and not just the active ones, so those already done are saved too.
void GameEventManager::SaveAchievements() {
  for (IAchievement* a : allAchievements) a->SaveAchiev();
}

void GameEventManager::LoadAchievements() {
  for (IAchievement* a : allAchievements) a->LoadAchiev();
}

// The victim comes by reference, so on this path listeners get a valid victim pointer, while
// killer may be null.
void GameEventManager::NpcKilledEvent(vg::Vec3 position, Game::Factions::Faction faction,
                                      HitEntity& victim, HitEntity* killer) {
  event_->NpcKilledEvent(position, faction, &victim, killer);
}
void GameEventManager::PlayerDead(DethType kind) {
  event_->PlayerDeadEvent(kind);
}
void GameEventManager::GetLevelEvent(int level) {
  event_->GetLevelEvent(level);
}
void GameEventManager::GetShopEvent() {
  event_->GetShopEvent();
}
void GameEventManager::BuyItemEvent(GameItem& item) {
  event_->BuyItemEvent(&item);
}
void GameEventManager::PickUpCollectionEvent(std::string_view collectionName) {
  event_->PickUpCollectionEvent(collectionName);
}
void GameEventManager::GetIntoVehicleEvent(Game::Vehicle::DrivableVehicle& vehicle) {
  event_->GetIntoVehicleEvent(&vehicle);
  RefreshQwestArrow();
}
// The arrow is refreshed after the tasks have heard the event, because they may change the current
// task: DriveToPointTask steps back when the hero gets out.
void GameEventManager::GetOutVehicleEvent(Game::Vehicle::DrivableVehicle& vehicle) {
  event_->GetOutVehicleEvent(&vehicle);
  RefreshQwestArrow();
}
void GameEventManager::VehicleDrawingEvent(Game::Vehicle::DrivableVehicle& vehicle) {
  event_->VehicleDrawingEvent(&vehicle);
}
void GameEventManager::PickedQwestItemEvent(vg::Vec3 position, QwestPickupType pickupType,
                                            BaseTask* relatedTask) {
  event_->PickedQwestItemEvent(position, pickupType, relatedTask);
}
// A swap is not passed on to tasks or achievements; it just has the mark worked out again.
void GameEventManager::AfterPlayerSwap(PlayerSetuperHelper&) {
  RefreshQwestArrow();
}
