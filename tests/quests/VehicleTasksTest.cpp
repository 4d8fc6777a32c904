// The driving task kinds without a driving hero: on foot they go back, and
// leaving a car counts only within range of the point.
#include <gtest/gtest.h>

#include "QuestWorld.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "quests/DriveToPointTask.h"
#include "quests/LeaveACarAtPointTask.h"
#include "quests/QwestProfile.h"
#include "vehicles/DrivableVehicle.h"

namespace {

using VehicleTasks = questtest::QuestWorld;

TEST_F(VehicleTasks, ADriveTaskStartedOnFootGoesBackAndPlacesNoPoint) {
  // First task: nothing before it, so the quest fails rather than counting as done.
  auto first = std::make_unique<Qwest>();
  first->Name = "DriveFirst";
  first->ShowQwestCompletePanel = false;
  first->Rewards.MoneyReward = 10;
  auto& drive =
      static_cast<DriveToPointTask&>(first->AddTask(std::make_unique<DriveToPointTask>()));
  Qwest& q1 = AddQwest(std::move(first));
  // Second task: back to the reach point before it.
  Qwest& q2 = AddQwest("DriveSecond", 1);
  auto& drive2 = static_cast<DriveToPointTask&>(q2.AddTask(std::make_unique<DriveToPointTask>()));
  // The drive task is appended to a finished quest, so the links are set by hand in both
  // directions: NextTask leads into it and PrevTask is where it falls back to.
  q2.TasksList[0]->NextTask = &drive2;
  drive2.PrevTask = q2.TasksList[0];
  StartHub();
  // StartQwest reports success even though the quest has already failed when it returns: the drive
  // task starts, finds no driven vehicle and has no earlier task to return to.
  ASSERT_TRUE(hub->StartQwest(q1));
  EXPECT_FALSE(Active(q1));
  EXPECT_TRUE(Available(q1));
  EXPECT_FALSE(drive.point);
  EXPECT_TRUE(QwestProfile::QwestStatus().empty());
  ASSERT_TRUE(hub->StartQwest(q2));
  // Completing the reach task starts the drive task, which steps back at once. The first task has
  // then been started twice, at the quest's start and on the return.
  hub->Event().PointReachedEvent({}, q2.TasksList[0]);
  EXPECT_TRUE(Active(q2));
  EXPECT_EQ(q2.GetCurrentTask(), q2.TasksList[0]);
  EXPECT_EQ(Task(q2).starts, 2);
}

// The car stands 9 or 11 metres from the point along x, at 109 or 111 against 100, on either side
// of the range of 10. Within it the quest, whose last task this is, ends; outside it the task
// before becomes current again.
TEST_F(VehicleTasks, LeavingTheCarNineMetresFromThePointEndsTheTaskElevenGoesBack) {
  struct Case {
    float metres;
    bool done;
  } cases[] = {{9.0f, true}, {11.0f, false}};
  StartHub();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.metres);
    auto owner = std::make_unique<Qwest>();
    Qwest& q = *owner;
    q.Name = "Leave";
    q.ShowQwestCompletePanel = false;
    BaseTask& before = q.AddTask(std::make_unique<questtest::Recorder>());
    auto& leave =
        static_cast<LeaveACarAtPointTask&>(q.AddTask(std::make_unique<LeaveACarAtPointTask>()));
    before.NextTask = &leave;
    leave.PrevTask = &before;
    leave.PointPosition = {100, 0, 100};
    leave.Range = 10.0f;
    std::vector<std::unique_ptr<Qwest>> one;
    one.push_back(std::move(owner));
    hub->SetQwests(std::move(one));
    hub->availableQwests = {&q};
    ASSERT_TRUE(hub->StartQwest(q));
    auto* car = world.add<Game::Vehicle::DrivableVehicle>("Car");
    car->transform().setPosition({100 + c.metres, 0, 100});
    // The distance rule is checked alone first, so a failure shows whether the range or the
    // handling of the event is at fault.
    EXPECT_EQ(leave.LeftAtPoint(*car), c.done);
    leave.GetOutVehicleEvent(car);
    EXPECT_EQ(Active(q), !c.done);
    if (Active(q)) {
      EXPECT_EQ(q.GetCurrentTask(), &before);
      // The task before is still waiting, so the quest is ended here and the next distance starts
      // without an active one.
      hub->QwestFailed(q);
    }
    world.frames(1);
  }
}

}  // namespace
