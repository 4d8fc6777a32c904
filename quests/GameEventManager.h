#pragma once
// The game-event hub: every game event reaches the current task of each active
// quest (only the timed quest's while one runs) and every achievement not yet
// done. It owns the quest lists (all, available, active, follow-ups), places
// the start points of available quests, starts, fails and resolves quests and
// keeps the quest arrow on the marked quest's target.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "economy/IEconomyEvents.h"
#include "economy/IQuestPickUpEvents.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TemplateRef.h"
#include "player/INpcKilledListener.h"
#include "player/IPlayerDeadEvents.h"
#include "player/IPlayerSwapListener.h"
#include "quests/IAchievement.h"
#include "quests/IEvent.h"
#include "quests/Qwest.h"
#include "vehicles/IVehicleEvents.h"

class QwestStart;

class GameEventManager : public vg::Component,
                         public INpcKilledListener,
                         public IPlayerDeadEvents,
                         public IEconomyEvents,
                         public IVehicleEvents,
                         public IQuestPickUpEvents,
                         public IPlayerSwapListener {
  VG_TYPE(GameEventManager)
 public:
  class NotInitialized : public std::runtime_error {
   public:
    NotInitialized() : std::runtime_error("GameEventManager is not initialized") {}
  };

  // Designer fields.
  std::vector<vg::TemplateRef> questPickUps;  // quest item templates by kind
  vg::TemplateRef QwestStartPrefab;
  vg::TemplateRef QwestPointPrefab;
  vg::TemplateRef QwestVehiclePointPrefab;
  bool AchievmentsReset = false;

  // Run time.
  Qwest* MarkedQwest = nullptr;
  Qwest* CurrentTimeQwest = nullptr;
  bool MassacreTaskActive = false;
  std::vector<IAchievement*> activeAchievements;
  std::vector<IAchievement*> allAchievements;
  std::vector<Qwest*> availableQwests;
  std::vector<Qwest*> allQwests;
  std::vector<Qwest*> nextQuests;

  GameEventManager();
  ~GameEventManager() override;

  // Throws NotInitialized when no hub is registered.
  static GameEventManager& Instance();
  static GameEventManager* Find() { return instance_; }

  void awake() override;
  void start() override;
  // The quest list built and the creation step run (once); quest-bound objects
  // starting before the hub call it.
  void EnsureBuilt();
  void onDestroy() override;
  void onApplicationPause(bool paused) override;
  void onApplicationQuit() override;

  IEvent& Event() { return *event_; }
  const std::vector<Qwest*>& ActiveQwests() const { return activeQwests; }
  bool TaskSelectionAvailable() const { return !MassacreTaskActive; }
  bool TimeQwestActive() const { return CurrentTimeQwest != nullptr; }
  const std::vector<Qwest*>& AllQwest() const { return availableQwests; }

  // The quests the hub owns (the layout tool's result, in node-tree order).
  // Call before start; the creation step places them.
  void SetQwests(std::vector<std::unique_ptr<Qwest>> qwests);
  void AddAchievement(IAchievement& achievement);

  Qwest* GetQwest(const std::string& qwestName) const;
  // False when nothing started (a timed quest runs, not available, no countdown for a timed one).
  bool StartQwest(Qwest& q);
  void QwestFailed(Qwest& q);
  void QwestResolved(Qwest& q);
  void RefreshQwestArrow();
  void PlaceQuestOnMap(Qwest& q);
  void GenerateQwestStartPoint(Qwest& q);
  void ToggleQwestMark(Qwest& q, bool on) {}
  void SaveAchievements();
  void LoadAchievements();

  // The start point of an available quest, or null.
  QwestStart* StartPointOf(const Qwest& q) const;
  // The hero's object (the current model), or null.
  static vg::SceneObject* Hero();

  // The walks, for the event object.
  template <class F>
  void QwestWalk(F&& call);
  template <class F>
  void AchievementWalk(F&& call);

  // Raised into the hub by the world.
  void NpcKilledEvent(vg::Vec3 position, Game::Factions::Faction faction, HitEntity& victim,
                      HitEntity* killer) override;
  void PlayerDead(DethType kind) override;
  void GetLevelEvent(int level) override;
  void GetShopEvent() override;
  void BuyItemEvent(GameItem& item) override;
  void PickUpCollectionEvent(std::string_view collectionName) override;
  void GetIntoVehicleEvent(Game::Vehicle::DrivableVehicle& vehicle) override;
  void GetOutVehicleEvent(Game::Vehicle::DrivableVehicle& vehicle) override;
  void VehicleDrawingEvent(Game::Vehicle::DrivableVehicle& vehicle) override;
  void PickedQwestItemEvent(vg::Vec3 position, QwestPickupType pickupType,
                            BaseTask* relatedTask) override;
  void AfterPlayerSwap(PlayerSetuperHelper& helper) override;

 private:
  class GameEvent;
  std::unique_ptr<IEvent> event_;
  std::vector<std::unique_ptr<Qwest>> ownedQwests;
  std::vector<Qwest*> activeQwests;
  // Snapshot buffers, one per nesting depth of walks, kept between events.
  std::vector<std::vector<Qwest*>> qwestSnapshots;
  std::vector<std::vector<IAchievement*>> achievementSnapshots;
  int qwestDepth = 0;
  int achievementDepth = 0;
  std::vector<vg::Ref<QwestStart>> startPoints;
  bool placed = false;

  static inline GameEventManager* instance_ = nullptr;
};

template <class F>
void GameEventManager::QwestWalk(F&& call) {
  if (static_cast<int>(qwestSnapshots.size()) <= qwestDepth) qwestSnapshots.emplace_back();
  // Indexed, not by reference: a nested walk may grow the list of buffers.
  qwestSnapshots[qwestDepth].assign(activeQwests.begin(), activeQwests.end());
  const size_t n = qwestSnapshots[qwestDepth].size();
  ++qwestDepth;
  for (size_t i = 0; i < n; ++i) {
    Qwest* q = qwestSnapshots[qwestDepth - 1][i];
    if (CurrentTimeQwest && q != CurrentTimeQwest) continue;
    if (BaseTask* task = q->GetCurrentTask()) call(*task);
  }
  --qwestDepth;
}

template <class F>
void GameEventManager::AchievementWalk(F&& call) {
  if (static_cast<int>(achievementSnapshots.size()) <= achievementDepth)
    achievementSnapshots.emplace_back();
  achievementSnapshots[achievementDepth].assign(activeAchievements.begin(),
                                                activeAchievements.end());
  ++achievementDepth;
  const size_t n = achievementSnapshots[achievementDepth - 1].size();
  for (size_t i = 0; i < n; ++i) call(*achievementSnapshots[achievementDepth - 1][i]);
  --achievementDepth;
}
