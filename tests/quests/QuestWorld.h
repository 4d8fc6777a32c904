#pragma once
// A small world for the quest tests: the hub with quests built by code, a
// feed that keeps its lines, and tasks that record what they hear.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/GameplayUtils.h"
#include "core/IInGameLog.h"
#include "engine/testing/TestWorld.h"
#include "quests/BaseTask.h"
#include "quests/GameEventManager.h"
#include "quests/Qwest.h"

namespace questtest {

struct Feed : IInGameLog {
  std::vector<std::pair<MessageType, std::string>> lines;
  void RegisterNewMessage(MessageType kind, const std::string& text) override {
    lines.emplace_back(kind, text);
  }
  bool Has(MessageType kind, const std::string& text) const {
    for (const auto& l : lines)
      if (l.first == kind && l.second == text) return true;
    return false;
  }
};

// Notes the name of every hub event that reaches it, in order.
template <typename Listener>
struct Hears : Listener {
  using Vehicle = typename Listener::Vehicle;
  std::vector<std::string> heard;
  void PlayerDeadEvent(DethType kind) override {
    heard.push_back("dead" + std::to_string(static_cast<int>(kind)));
  }
  void NpcKilledEvent(vg::Vec3, Game::Factions::Faction, HitEntity*, HitEntity*) override {
    heard.push_back("kill");
  }
  void GetLevelEvent(int) override { heard.push_back("level"); }
  void GetShopEvent() override { heard.push_back("shop"); }
  void BuyItemEvent(GameItem*) override { heard.push_back("buy"); }
  void PickUpCollectionEvent(std::string_view) override { heard.push_back("collection"); }
  void VehicleDrawingEvent(Vehicle*) override { heard.push_back("sank"); }
  void GetIntoVehicleEvent(Vehicle*) override { heard.push_back("in"); }
};

// A task that counts what reaches it and ends on a reached point.
struct Recorder : Hears<BaseTask> {
  int starts = 0;
  void TaskStart() override {
    ++starts;
    BaseTask::TaskStart();
  }
  void PointReachedEvent(vg::Vec3, BaseTask* task) override {
    heard.push_back("point");
    if (task == this) Next();
  }
  // Goes back (from the first task: the quest fails).
  void GoBack() { Back(); }
};

struct Achievement : Hears<IAchievement> {
  bool done = false;
  bool IsDone() const override { return done; }
};

// The world, the feed and the hub with the quests built for it; a test fixture or a test's own
// fixture with more in it takes it in.
struct QuestHub {
  vg::TestWorld world;
  Feed feed;
  GameEventManager* hub = nullptr;
  std::vector<std::unique_ptr<Qwest>> pending;

  QuestHub() {
    GameplayUtils::Reset();
    IInGameLog::Register(&feed);
  }
  ~QuestHub() {
    IInGameLog::Unregister(&feed);
    GameplayUtils::Reset();
  }

  // A quest of recorder tasks chained in order.
  Qwest& AddQwest(const std::string& name, int tasks = 1, float timer = 0.0f) {
    auto q = std::make_unique<Qwest>();
    q->Name = name;
    q->QwestTitle = name;
    q->TimerValue = timer;
    q->ShowQwestCompletePanel = false;
    BaseTask* prev = nullptr;
    for (int i = 0; i < tasks; ++i) {
      BaseTask& t = q->AddTask(std::make_unique<Recorder>());
      t.TaskText = name + " task " + std::to_string(i);
      if (prev) {
        prev->NextTask = &t;
        t.PrevTask = prev;
      }
      prev = &t;
    }
    pending.push_back(std::move(q));
    return *pending.back();
  }
  Qwest& AddQwest(std::unique_ptr<Qwest> q) {
    pending.push_back(std::move(q));
    return *pending.back();
  }
  // The hub takes the quests and runs its creation step.
  void StartHub() {
    hub = world.add<GameEventManager>("GameEventManager");
    hub->SetQwests(std::move(pending));
    world.frames(1);
  }
  static Recorder& Task(Qwest& q, int i = 0) { return static_cast<Recorder&>(*q.TasksList[i]); }
  bool Active(Qwest& q) const {
    const auto& a = hub->ActiveQwests();
    return std::find(a.begin(), a.end(), &q) != a.end();
  }
  bool Available(Qwest& q) const {
    const auto& a = hub->availableQwests;
    return std::find(a.begin(), a.end(), &q) != a.end();
  }
};

struct QuestWorld : ::testing::Test, QuestHub {};

}  // namespace questtest
