// The massacre task: people count, vehicles do not; the last kill calms the police.
#include <gtest/gtest.h>

#include "../vehicles/VehicleWorld.h"
#include "QuestWorld.h"
#include "npc/EntityManager.h"
#include "npc/FactionsManager.h"
#include "player/HitEntity.h"
#include "quests/ICalmPolice.h"
#include "quests/MassacreTask.h"

namespace {

// Stands in for the police and counts the calls, so the test can tell a single calming from a
// repeated one.
struct Calm : ICalmPolice {
  int calls = 0;
  void CalmDownCops() override { ++calls; }
};

using Massacre = questtest::QuestWorld;
using Game::Character::Extras::EntityManager;
using Game::Factions::Faction;

TEST_F(Massacre, FiftyPeopleEndItWhateverTheWrecksAndThePoliceForgetTheHero) {
  auto* factions = world.add<Game::Factions::FactionsManager>("Factions");
  // Starts from a bad relation, so that the zero checked at the end shows a real reset and not the
  // initial value.
  factions->ChangePlayerRelations(Faction::Police, -6.0f);
  Calm calm;
  ICalmPolice::Register(&calm);
  auto q = std::make_unique<Qwest>();
  q->Name = q->QwestTitle = "Massacre";
  q->ShowQwestCompletePanel = false;
  // AddTask returns the task it stored as its base type, and the cast is valid because that task
  // was created as a MassacreTask here.
  auto& task = static_cast<MassacreTask&>(q->AddTask(std::make_unique<MassacreTask>()));
  task.TaskText = "Take them down";
  Qwest& quest = AddQwest(std::move(q));
  StartHub();
  ASSERT_TRUE(hub->StartQwest(quest));
  EXPECT_TRUE(hub->MassacreTaskActive);
  // While the massacre runs, the player may not switch to another task.
  EXPECT_FALSE(hub->TaskSelectionAvailable());
  auto* person = world.add<HitEntity>("Person");
  vg::SceneObject* wreck = world.create("Wreck");
  auto* wreckEntity = wreck->addComponent<HitEntity>();
  // The vehicle status is what sets the wreck apart from the person, since both carry a HitEntity.
  wreck->addComponent<vehicle_test::RecordingStatus>();
  // One short of the fifty needed. If wrecks counted, the five that follow would make 54 and end
  // the quest early.
  for (int i = 0; i < 49; ++i) EntityManager::Instance().PlayerKillEvent.invoke(person);
  for (int i = 0; i < 5; ++i) EntityManager::Instance().PlayerKillEvent.invoke(wreckEntity);
  EXPECT_TRUE(Active(quest));
  EXPECT_EQ(quest.GetQwestStatus(), "Massacre: Take them down\nKilled  49/50");
  // The fiftieth person ends the quest, and the relation, the police call and the hub's flag must
  // all change within this one event.
  EntityManager::Instance().PlayerKillEvent.invoke(person);
  EXPECT_FALSE(Active(quest));
  EXPECT_FLOAT_EQ(factions->GetPlayerRelationsValue(Faction::Police), 0.0f);
  EXPECT_EQ(calm.calls, 1);
  EXPECT_FALSE(hub->MassacreTaskActive);
  // Unsubscribed: later kills count nothing.
  EntityManager::Instance().PlayerKillEvent.invoke(person);
  // The count is reset at the end, and the extra kill above must not raise it to 1.
  EXPECT_EQ(task.currVictimsCount, 0);
  ICalmPolice::Unregister(&calm);
}

}  // namespace
