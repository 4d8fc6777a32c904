/*
 * Creates objects at a steady pace and scores how often that succeeds. Init resets the score and
 * works out the pace, fixedUpdate runs rounds of MakeOne, and EndTesting logs the score and
 * finishes. ObjectsInScene is a queue in creation order, so the oldest object goes first when the
 * cap is passed.
 */
#include "core/InstantiateTest.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"

void InstantiateTest::describe(vg::TypeBuilder<InstantiateTest>& b) {
  b.inherit<PerformanceTest>();
  b.field("InstantiateObjects", &InstantiateTest::InstantiateObjects)
      .field("InstantiatePoints", &InstantiateTest::InstantiatePoints)
      .field("MaxObjectOnScene", &InstantiateTest::MaxObjectOnScene)
      .field("InstantiateObjectsCount", &InstantiateTest::InstantiateObjectsCount);
}
VG_REGISTER(InstantiateTest, "InstantiateTest")

void InstantiateTest::Init() {
  IsEnd = false;
  Result = 100.0f;
  count = 0;
  Counter = 0.0f;
  const float step = vg::Time::fixedDeltaTime();
  // A count of 0 would divide by zero, so it falls back to one physics step; the first round then
  // makes nothing and ends the test.
  interval = InstantiateObjectsCount > 0.0f ? DetectingTime / InstantiateObjectsCount : step;
  perRound = 1;
  // An interval shorter than a step needs several objects per round: a 0.02 s step and a 0.008 s
  // interval give 2.5, cut to 2.
  if (interval < step && interval > 0.0f) perRound = static_cast<int>(step / interval);
  timer = interval;
  isInit = true;
}

void InstantiateTest::fixedUpdate() {
  if (!isInit || IsEnd) return;
  // The countdown runs once; from the step it runs out on, every step makes a round.
  if (timer > 0.0f) {
    timer -= vg::Time::deltaTime();
    if (timer > 0.0f) return;
  }
  for (int i = 0; i < perRound && count < static_cast<int>(InstantiateObjectsCount); ++i)
    if (!MakeOne()) Result = std::max(0.0f, Result - FailurePenalty);
  if (count >= static_cast<int>(InstantiateObjectsCount)) EndTesting();
}

bool InstantiateTest::MakeOne() {
  // Counted before anything can fail, so a failed attempt is used up too and the test still ends.
  ++count;
  Counter = static_cast<float>(count);
  if (InstantiateObjects.empty()) return false;
  vg::Random& random = vg::Random::global();
  const vg::TemplateRef& ref =
      InstantiateObjects[random.rangeInt(0, static_cast<int>(InstantiateObjects.size()))];
  vg::SceneObject* prototype = ref.get();
  if (!prototype) return false;
  vg::Vec3 position = transform().position();
  vg::Quat rotation = vg::Quat::identity();
  if (!InstantiatePoints.empty()) {
    const auto& point =
        InstantiatePoints[random.rangeInt(0, static_cast<int>(InstantiatePoints.size()))];
    // A point that no longer exists leaves the object at this component's own position, unrotated.
    if (vg::SceneObject* p = point.get()) {
      position = p->transform().position();
      rotation = p->transform().rotation();
    }
  }
  vg::SceneObject* made = vg::engine().instantiate(*prototype, position, rotation);
  if (!made) return false;
  made->setName(std::to_string(count));
  ObjectsInScene.emplace_back(made);
  // With a cap of 20, the 21st object pushes out the first. An entry whose object is already gone
  // is just dropped.
  while (static_cast<float>(ObjectsInScene.size()) > MaxObjectOnScene) {
    if (vg::SceneObject* oldest = ObjectsInScene.front().get()) vg::engine().destroy(oldest);
    ObjectsInScene.pop_front();
  }
  return true;
}

void InstantiateTest::EndTesting() {
  isInit = false;
  vg::log::info(object().name() + ": " + std::to_string(Result), &object());
  Finish();
}
