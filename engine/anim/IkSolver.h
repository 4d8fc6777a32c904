#pragma once
// Small inverse-kinematics solvers the animator's IK pass uses.
#include "engine/math/Vec3.h"

namespace vg {

class Transform;

namespace ik {

// Turns upper and lower so that end reaches toward target (as far as the
// limb's length allows), bending in the plane of the hint when given, else
// the current bend. weight 0..1 blends from the animated pose.
void solveTwoBone(Transform& upper, Transform& lower, Transform& end, const Vec3& target,
                  const Vec3* hint, float weight);

// Turns bone so its forward points at target, by weight. clamp 0..1 limits
// the turn away from the animated forward: 0 free, 0.5 at most 90 degrees,
// 1 no turn. The turn is a yaw about the world vertical then a pitch, so a
// level bone stays level (a head does not roll).
void lookAt(Transform& bone, const Vec3& target, float weight, float clamp);

}  // namespace ik
}  // namespace vg
