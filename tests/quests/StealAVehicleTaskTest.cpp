// The steal task: the right vehicle ends it, any other leaves it running.
#include <gtest/gtest.h>

#include "QuestWorld.h"
#include "quests/StealAVehicleTask.h"
#include "vehicles/DrivableVehicle.h"

namespace {

using Steal = questtest::QuestWorld;
using Game::Vehicle::VehicleList;
using Game::Vehicle::VehicleType;

TEST_F(Steal, GettingIntoAMatchingVehicleEndsTheTask) {
  // A task filters by model and by type, where None and Any let everything through. The vehicles
  // created here differ only in object name, so the name decides the model cases, and a plain
  // DrivableVehicle counts as a car.
  struct Case {
    const char* name;
    VehicleList model;
    VehicleType type;
    const char* vehicleName;
    bool done;
  } cases[] = {
      {"any vehicle", VehicleList::None, VehicleType::Any, "Van", true},
      {"a car", VehicleList::None, VehicleType::Car, "Van", true},
      {"a motorbike, not a car", VehicleList::None, VehicleType::Motorbike, "Van", false},
      {"that model", VehicleList::Pregunta, VehicleType::Any, "Pregunta", true},
      {"another model", VehicleList::Pregunta, VehicleType::Any, "Van", false},
  };
  StartHub();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto q = std::make_unique<Qwest>();
    q->Name = c.name;
    q->ShowQwestCompletePanel = false;
    auto task = std::make_unique<StealAVehicleTask>();
    task->SpecificVehicleName = c.model;
    task->VehicleType = c.type;
    q->AddTask(std::move(task));
    // Taken before the owner is moved into the hub. Moving a unique_ptr does not move the quest,
    // so the reference stays valid.
    Qwest& quest = *q;
    std::vector<std::unique_ptr<Qwest>> one;
    one.push_back(std::move(q));
    hub->SetQwests(std::move(one));
    // Each case replaces the hub's quests, so the available list is set by hand to the new one
    // before it is started.
    hub->availableQwests = {&quest};
    ASSERT_TRUE(hub->StartQwest(quest));
    auto* vehicle = world.add<Game::Vehicle::DrivableVehicle>(c.vehicleName);
    hub->Event().GetIntoVehicleEvent(vehicle);
    EXPECT_EQ(Active(quest), !c.done);
    // A case whose vehicle did not match leaves its quest running, so it is failed here and the
    // next case begins without an active quest.
    if (Active(quest)) hub->QwestFailed(quest);
    world.frames(1);
  }
}

}  // namespace
