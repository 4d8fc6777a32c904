/*
 * Poses bones so a limb reaches a point or a bone faces one, working in world space and writing
 * the rotations straight back. Both solvers start from the rotations the bones have when called,
 * so the animated pose has to be in place first, and a second call with partial weight turns them
 * further. Degenerate input, such as a target on top of the joint, leaves the bones untouched.
 */
#include "engine/anim/IkSolver.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quat.h"

namespace vg::ik {

void solveTwoBone(Transform& upper, Transform& lower, Transform& end, const Vec3& target,
                  const Vec3* hint, float weight) {
  Vec3 a = upper.position(), b = lower.position(), c = end.position();
  float lab = (b - a).length(), lbc = (c - b).length();
  if (lab < 1e-5f || lbc < 1e-5f) return;
  Vec3 toTarget = target - a;
  float dist = toTarget.length();
  if (dist < 1e-5f) return;
  Vec3 d = toTarget * (1.0f / dist);
  // Stay just short of a straight limb so the bend plane stays defined.
  dist = math::clamp(dist, std::abs(lab - lbc) + 1e-4f, lab + lbc - 1e-4f);
  // Only the part of the pole square to the target line matters, as it picks the side the joint
  // bends to. If hint and target line up nothing is left, so the upper bone's right axis, then
  // world up, supplies a side.
  Vec3 pole = hint ? *hint - a : b - a;
  pole = pole - d * dot(pole, d);
  if (pole.length() < 1e-5f) {
    pole = cross(d, upper.right());
    if (pole.length() < 1e-5f) pole = cross(d, Vec3::up());
  }
  pole = pole.normalized();
  // Law of cosines for the angle at the upper joint: two 0.28 segments and a distance of 0.4 give
  // 0.16 / 0.224 = 0.714, about 44 degrees.
  float cosA =
      math::clamp((lab * lab + dist * dist - lbc * lbc) / (2.0f * lab * dist), -1.0f, 1.0f);
  float sinA = std::sqrt(std::max(0.0f, 1.0f - cosA * cosA));
  Vec3 newB = a + d * (lab * cosA) + pole * (lab * sinA);

  Quat upperFrom = upper.rotation(), lowerFrom = lower.rotation();
  upper.setRotation((Quat::fromToRotation(b - a, newB - a) * upperFrom).normalized());
  // Read again because turning the upper bone has carried the lower joint and the end along.
  Vec3 b2 = lower.position(), c2 = end.position();
  Vec3 reach = a + d * dist;
  lower.setRotation((Quat::fromToRotation(c2 - b2, reach - b2) * lower.rotation()).normalized());
  // Upper goes first, since turning it also turns lower, whose own world rotation is then set on
  // top.
  if (weight < 1.0f) {
    Quat upperTo = upper.rotation(), lowerTo = lower.rotation();
    upper.setRotation(Quat::slerp(upperFrom, upperTo, weight));
    lower.setRotation(Quat::slerp(lowerFrom, lowerTo, weight));
  }
}

void lookAt(Transform& bone, const Vec3& target, float weight, float clamp) {
  Vec3 to = target - bone.position();
  if (to.length() < 1e-5f || weight <= 0.0f) return;
  Vec3 fwd = bone.forward();
  Quat turn = Quat::fromToRotation(fwd, to);
  float maxAngle = 180.0f * (1.0f - math::clamp01(clamp));
  float ang = angle(fwd, to);
  float k = weight;
  // With clamp 0.5 and a target 120 degrees away, k is scaled by 90 / 120, so full weight stops at
  // 90 degrees.
  if (ang > maxAngle && ang > 0.0f) k *= maxAngle / ang;
  const Quat partial = Quat::slerp(Quat::identity(), turn, k);
  // One shortest-arc turn toward a point up and to the side rolls the bone;
  // a yaw about the vertical, then a pitch about the bone's level side axis,
  // reaches the same direction and keeps it upright.
  const Vec3 goal = partial * fwd;
  const Vec3 fh{fwd.x, 0.0f, fwd.z};
  const Vec3 gh{goal.x, 0.0f, goal.z};
  // A direction that is almost vertical has no usable heading for the yaw, so the single turn is
  // applied as it is.
  if (fh.sqrLength() < 1e-6f || gh.sqrLength() < 1e-6f) {
    bone.setRotation((partial * bone.rotation()).normalized());
    return;
  }
  const Quat yaw = Quat::fromToRotation(fh, gh);
  const Quat pitch = Quat::fromToRotation(yaw * fwd, goal);
  bone.setRotation((pitch * yaw * bone.rotation()).normalized());
}

}  // namespace vg::ik
