/*
 * Walks an NPC towards MovePoint, turning it a little each frame and switching its walk animation
 * by distance and obstacle sensor. The position is changed directly only when the body falls well
 * behind its own average speed. Init subscribes to the NPC's hit event, a hit hands the NPC over
 * to its smart brain, and DeInit unsubscribes.
 */
#include "npc/SimpleHumanoidController.h"

#include <algorithm>
#include <limits>

#include "engine/anim/Animator.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Quat.h"
#include "npc/BaseNPC.h"
#include "npc/BaseStatusNPC.h"
#include "npc/DummyNPCSensor.h"
#include "npc/ISmartNpcBrain.h"

namespace {
constexpr const char* kWalk = "Walk";
}

void SimpleHumanoidController::describe(vg::TypeBuilder<SimpleHumanoidController>& b) {
  b.inherit<BaseControllerNPC>();
  b.field("StoppingDistance", &SimpleHumanoidController::StoppingDistance)
      .field("RotateSpeed", &SimpleHumanoidController::RotateSpeed)
      .field("ObstacleSensor", &SimpleHumanoidController::ObstacleSensor)
      .field("DebugLog", &SimpleHumanoidController::DebugLog);
}
VG_REGISTER(SimpleHumanoidController, "SimpleHumanoidController")

void SimpleHumanoidController::Init(BaseNPC& controlledNPC) {
  BaseControllerNPC::Init(controlledNPC);
  // The NPC's own position as the target, so it stands still until MovePoint is changed.
  MovePoint = controlledNPC.transform().position();
  secondMoveFrame = false;
  if (BaseStatusNPC* status = controlledNPC.StatusNpc.get())
    hitListener = status->OnHitEvent.add(
        [this](HitEntity* disturber) { BecomeSmartOnHit(disturber); }, object());
}

void SimpleHumanoidController::DeInit() {
  // Unsubscribes before the base DeInit, because the event is reached through
  // CurrentControlledNpc.
  if (BaseNPC* npc = CurrentControlledNpc.get())
    if (BaseStatusNPC* status = npc->StatusNpc.get()) status->OnHitEvent.remove(hitListener);
  hitListener = 0;
  isMoving = false;
  BaseControllerNPC::DeInit();
}

void SimpleHumanoidController::BecomeSmartOnHit(HitEntity* disturber) {
  BaseNPC* npc = CurrentControlledNpc.get();
  if (!npc || !IsInited) return;
  // Switching returns this brain to the pool: nothing of it is touched afterwards.
  npc->BecomeSmart(disturber, false);
}

void SimpleHumanoidController::LerpLookToPoint(vg::Transform& body, vg::Vec3 point,
                                               float rotateSpeed, float dt) {
  vg::Vec3 direction = point - body.position();
  direction.y = 0.0f;
  if (direction.sqrLength() < 1e-8f) return;
  direction = direction.normalized();
  vg::Vec3 forward = body.forward();
  forward.y = 0.0f;
  if (forward.sqrLength() < 1e-8f) return;
  forward = forward.normalized();
  // 0 when facing the point, 0.5 at a right angle, 1 when facing away. Dividing by it keeps the
  // turning rate roughly even: with rotateSpeed 2 and dt 0.02, a 90 degree gap gives t = 0.08 and
  // a 180 degree gap t = 0.04, both 7.2 degrees. The check below prevents a division by zero.
  const float m = 0.5f - 0.5f * vg::dot(direction, forward);
  if (m <= std::numeric_limits<float>::min()) return;
  const float t = std::min(1.0f, rotateSpeed * dt / m);
  const vg::Quat from = vg::Quat::lookRotation(forward, vg::Vec3::up());
  const vg::Quat to = vg::Quat::lookRotation(direction, vg::Vec3::up());
  body.setRotation(vg::Quat::slerp(from, to, t));
}

void SimpleHumanoidController::update() {
  if (!IsInited) return;
  BaseNPC* npc = CurrentControlledNpc.get();
  if (!npc) return;
  vg::Transform& body = npc->transform();
  const float dt = vg::Time::deltaTime();
  vg::Vec3 toPoint = MovePoint - body.position();
  toPoint.y = 0.0f;
  const DummyNPCSensor* sensor = ObstacleSensor.get();
  // Stops within StoppingDistance, measured on the ground plane, or when the sensor blocks the
  // way; turning goes on either way.
  isMoving = toPoint.length() > StoppingDistance && (!sensor || sensor->CanMove());
  LerpLookToPoint(body, MovePoint, RotateSpeed, dt);
  if (isMoving) CheckMinMoving(dt);
  if (vg::Animator* animator = npc->NPCAnimator.get()) animator->setBool(kWalk, isMoving);
}

void SimpleHumanoidController::CheckMinMoving(float dt) {
  if (vg::Time::timeScale() == 0.0f || dt <= 0.0f) return;
  BaseNPC* npc = CurrentControlledNpc.get();
  vg::Transform& body = npc->transform();
  // The first call only stores a position, since a speed needs two.
  if (!secondMoveFrame) {
    secondMoveFrame = true;
    oldPostiion = body.position();
    return;
  }
  const float speed = (body.position() - oldPostiion).length() / dt;
  // Too slow against the running average counts as being stuck, so the body is pushed forward at
  // that average speed.
  if (speed < minMoveThreshold * avaregeSpeed) {
    body.setPosition(body.position() + body.forward() * avaregeSpeed * dt);
  } else if (speed < maxMoveThreshold) {
    // Running mean: an average of 2 over 3 samples and a new speed of 6 give (3 * 2 + 6) / 4 = 3.
    // Speeds of maxMoveThreshold or more are left out, so a sudden jump does not distort it.
    avaregeSpeed = (tickCount * avaregeSpeed + speed) / (tickCount + 1.0f);
    tickCount += 1.0f;
    if (tickCount >= maxCount) {
      // Starts the mean afresh. With an average of 0 no speed is below the limit, so there is no
      // push until new samples arrive.
      avaregeSpeed = 0.0f;
      tickCount = 0.0f;
    }
  }
  // Taken after the push, so the push does not count as movement in the next measurement.
  oldPostiion = body.position();
}
