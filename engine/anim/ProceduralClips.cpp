/*
 * Builds a set of animation clips in code from short tables of angles. One builder turns evenly
 * spaced Euler keys into rotation tracks and can add hip heights; the walking and running clips go
 * through a stride helper that fills in its tables, and the panel clips use a small builder of
 * their own for scale. Looping clips end on the key they began with, so the wrap shows no jump.
 * Tracks name their bones as HumanRig does, so renaming a bone there means changing the tables
 * here.
 */
#include "engine/anim/ProceduralClips.h"

#include <initializer_list>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/HumanRig.h"

namespace vg {

namespace {

struct Curve {
  const char* bone;
  std::vector<Vec3> euler;  // evenly spaced over the clip, degrees
};

// A clip from evenly spaced Euler keys per bone; hips may also carry heights.
std::shared_ptr<AnimationClip> make(const char* name, float length, bool loop,
                                    std::initializer_list<Curve> curves,
                                    Vec3 rootVelocity = Vec3::zero(),
                                    std::vector<float> hipsHeight = {}) {
  auto c = std::make_shared<AnimationClip>();
  c->name = name;
  c->length = length;
  c->loop = loop;
  c->rootVelocity = rootVelocity;
  for (const auto& cv : curves) {
    BoneTrack t;
    t.bone = cv.bone;
    size_t n = cv.euler.size();
    for (size_t i = 0; i < n; ++i) {
      // The keys span the full length: three keys over 2.0 fall at 0, 1 and 2. A lone key sits at
      // 0, which also avoids dividing by n - 1 = 0.
      t.times.push_back(n > 1 ? length * static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f);
      t.rotations.push_back(Quat::euler(cv.euler[i]));
    }
    c->tracks.push_back(std::move(t));
  }
  if (!hipsHeight.empty()) {
    // Heights share a track with any hip rotation, so an existing hips track is reused and a new
    // one is added only when there is none.
    BoneTrack* hips = nullptr;
    for (auto& t : c->tracks)
      if (t.bone == "hips") hips = &t;
    if (!hips) {
      c->tracks.push_back(BoneTrack{"hips", {}, {}, {}, {}});
      // Taken after the push, because growing the vector may move its elements.
      hips = &c->tracks.back();
    }
    size_t n = hipsHeight.size();
    std::vector<float> times;
    for (size_t i = 0; i < n; ++i)
      times.push_back(n > 1 ? length * static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f);
    // A track has one list of times for all its keys, so heights are added only if the track has
    // no keys yet or exactly as many. Three heights against two hip rotations would be left out.
    if (hips->times.empty() || hips->times.size() == n) {
      hips->times = times;
      // Heights are full local positions and not offsets from the rest pose, so a standing clip
      // has to pass kHipsHeight itself.
      for (float h : hipsHeight) hips->positions.push_back({0.0f, h, 0.0f});
      if (!hips->rotations.empty() && hips->rotations.size() != n) hips->rotations.clear();
    }
  }
  return c;
}

Vec3 x(float deg) {
  return {deg, 0.0f, 0.0f};
}
// On a hanging arm negative z moves it towards -x, the figure's left, so the left arm opens with
// negative values and the right arm with positive ones.
Vec3 z(float deg) {
  return {0.0f, 0.0f, deg};
}
Vec3 xz(float xd, float zd) {
  return {xd, 0.0f, zd};
}

// A stride cycle: legs swing by `swing`, arms by `arm`, knees bend by `knee`,
// the body leans by `lean`; the root moves forward at speed.
std::shared_ptr<AnimationClip> stride(const char* name, float length, float swing, float knee,
                                      float arm, float lean, float speed, float bob,
                                      float hips = HumanRig::kHipsHeight) {
  // Positive x swings a hanging limb back; negative brings it forward.
  return make(
      name, length, true,
      {{"thigh.L", {x(-swing), x(0), x(swing), x(0), x(-swing)}},
       {"thigh.R", {x(swing), x(0), x(-swing), x(0), x(swing)}},
       {"shin.L", {x(knee * 0.2f), x(knee * 0.3f), x(knee * 0.4f), x(knee), x(knee * 0.2f)}},
       {"shin.R", {x(knee * 0.4f), x(knee), x(knee * 0.2f), x(knee * 0.3f), x(knee * 0.4f)}},
       {"upper_arm.L", {xz(arm, -5), xz(0, -5), xz(-arm, -5), xz(0, -5), xz(arm, -5)}},
       {"upper_arm.R", {xz(-arm, 5), xz(0, 5), xz(arm, 5), xz(0, 5), xz(-arm, 5)}},
       {"forearm.L", {x(-20 - arm * 0.5f), x(-20 - arm * 0.5f)}},
       {"forearm.R", {x(-20 - arm * 0.5f), x(-20 - arm * 0.5f)}},
       {"spine", {x(-lean), x(-lean)}}},
      {0.0f, 0.0f, speed}, {hips, hips - bob, hips, hips - bob, hips});
}

}  // namespace

// Each call builds a fresh set of clips, so a caller that wants to share them should keep the
// result.
std::vector<std::shared_ptr<AnimationClip>> ProceduralClips::all() {
  const float h = HumanRig::kHipsHeight;
  std::vector<std::shared_ptr<AnimationClip>> v;
  // The chest turns against the spine, 2 - 1.5 = 0.5 degrees in sum at the middle key, so the head
  // hardly tilts while the body breathes.
  v.push_back(make("Idle", 2.0f, true,
                   {{"spine", {x(0), x(2), x(0)}},
                    {"chest", {x(0), x(-1.5f), x(0)}},
                    {"upper_arm.L", {z(-6), z(-8), z(-6)}},
                    {"upper_arm.R", {z(6), z(8), z(6)}},
                    {"forearm.L", {x(-8), x(-8)}},
                    {"forearm.R", {x(-8), x(-8)}}},
                   Vec3::zero(), {h, h - 0.01f, h}));
  // Five keys split the cycle into quarters, 0.275 apart here. The left thigh starts forward at
  // -25 while the left arm starts back at 20, and the right side does the opposite. The left knee
  // runs 7, 10.5, 14, 35, 7, bending most while the leg comes forward again. The hips dip twice
  // per cycle, from 0.95 to 0.92, once for each step. At speed 1.5 a cycle covers 1.5 * 1.1 =
  // 1.65, so length and speed should be changed together or the feet will slide.
  v.push_back(stride("Walk", 1.1f, 25, 35, 20, 2, 1.5f, 0.03f));
  // The elbow bend follows the arm swing: -20 - 40 / 2 = -40 degrees, against -30 in the walk.
  v.push_back(stride("Run", 0.7f, 40, 80, 40, 10, 4.0f, 0.06f));
  // A shorter cycle at a higher speed: 7.0 * 0.55 = 3.85 covered per cycle, against 2.8 in the
  // run.
  v.push_back(stride("Sprint", 0.55f, 55, 100, 60, 18, 7.0f, 0.08f));
  // Thigh -80 and shin 110 leave the shin 30 degrees off vertical, so the leg spans about 0.44 in
  // height instead of 0.84. The hips come down to 0.6 to go with that.
  v.push_back(make("Crouch", 2.0f, true,
                   {{"thigh.L", {x(-80), x(-80)}},
                    {"thigh.R", {x(-80), x(-80)}},
                    {"shin.L", {x(110), x(110)}},
                    {"shin.R", {x(110), x(110)}},
                    {"spine", {x(-25), x(-27), x(-25)}},
                    {"upper_arm.L", {x(-20), x(-20)}},
                    {"upper_arm.R", {x(-20), x(-20)}}},
                   Vec3::zero(), {0.6f, 0.6f}));
  // Replaces the default hip height with 0.6, the level of Crouch. The large knee value keeps the
  // legs bent all through the stride, at 22 to 44 degrees even outside the 110 peak.
  v.push_back(stride("CrouchWalk", 1.2f, 20, 110, 10, 25, 1.0f, 0.02f, 0.6f));
  // Only the limbs move. There are no hip heights and no root velocity, so the rise itself is not
  // part of the clip.
  v.push_back(make("Jump", 0.5f, false,
                   {{"thigh.L", {x(-10), x(-50)}},
                    {"thigh.R", {x(0), x(-20)}},
                    {"shin.L", {x(20), x(90)}},
                    {"shin.R", {x(10), x(40)}},
                    {"upper_arm.L", {xz(-40, -20), xz(-150, -20)}},
                    {"upper_arm.R", {xz(-40, 20), xz(-150, 20)}}}));
  // The shins run in opposite phase, 40-30-40 against 30-40-30, so the legs do not move as one.
  v.push_back(make("Fall", 0.8f, true,
                   {{"thigh.L", {x(-30), x(-20), x(-30)}},
                    {"thigh.R", {x(-10), x(-20), x(-10)}},
                    {"shin.L", {x(40), x(30), x(40)}},
                    {"shin.R", {x(30), x(40), x(30)}},
                    {"upper_arm.L", {z(-80), z(-95), z(-80)}},
                    {"upper_arm.R", {z(80), z(95), z(80)}}}));
  // Starts with the hips at 0.7 and the knees at 90, and ends with the keyed bones at zero and the
  // hips at standing height, ready for an upright clip.
  v.push_back(make("Land", 0.4f, false,
                   {{"thigh.L", {x(-60), x(-20), x(0)}},
                    {"thigh.R", {x(-60), x(-20), x(0)}},
                    {"shin.L", {x(90), x(30), x(0)}},
                    {"shin.R", {x(90), x(30), x(0)}},
                    {"spine", {x(-20), x(-5), x(0)}}},
                   Vec3::zero(), {0.7f, 0.85f, h}));
  // The hero's air and water poses. Arms stay forward of the shoulders:
  // held out to the sides they read as the rig's T.
  v.push_back(make("JumpRise", 0.4f, false,
                   {{"thigh.L", {x(-20), x(-65)}},
                    {"thigh.R", {x(-5), x(-25)}},
                    {"shin.L", {x(30), x(95)}},
                    {"shin.R", {x(15), x(45)}},
                    {"spine", {x(-4), x(-8)}},
                    {"upper_arm.L", {xz(-30, -12), xz(-70, -18)}},
                    {"upper_arm.R", {xz(-20, 12), xz(-55, 18)}},
                    {"forearm.L", {x(-30), x(-45)}},
                    {"forearm.R", {x(-30), x(-50)}}}));
  // The upper arms drift in opposite directions, the left from -45 to -55 while the right goes
  // from -50 to -40, and the forearms do the same, so the loop does not look mirrored.
  v.push_back(make("AirFall", 1.0f, true,
                   {{"thigh.L", {x(-35), x(-25), x(-35)}},
                    {"thigh.R", {x(-5), x(-12), x(-5)}},
                    {"shin.L", {x(55), x(45), x(55)}},
                    {"shin.R", {x(25), x(35), x(25)}},
                    {"spine", {x(-4), x(-6), x(-4)}},
                    {"upper_arm.L", {xz(-45, -35), xz(-55, -40), xz(-45, -35)}},
                    {"upper_arm.R", {xz(-50, 35), xz(-40, 40), xz(-50, 35)}},
                    {"forearm.L", {x(-35), x(-25), x(-35)}},
                    {"forearm.R", {x(-25), x(-35), x(-25)}}}));
  // Breaststroke, head up: the arms reach forward, sweep out and pull back in
  // under the chest while the legs draw up and kick.
  v.push_back(
      make("SwimStroke", 1.4f, true,
           {{"spine", {x(-22), x(-25), x(-22), x(-20), x(-22)}},
            {"head", {x(18), x(20), x(18), x(16), x(18)}},
            {"upper_arm.L", {xz(-95, -8), xz(-85, -40), xz(-45, -25), xz(-75, -8), xz(-95, -8)}},
            {"upper_arm.R", {xz(-95, 8), xz(-85, 40), xz(-45, 25), xz(-75, 8), xz(-95, 8)}},
            {"forearm.L", {x(-5), x(-20), x(-100), x(-60), x(-5)}},
            {"forearm.R", {x(-5), x(-20), x(-100), x(-60), x(-5)}},
            {"thigh.L", {x(-10), x(-15), x(-50), x(5), x(-10)}},
            {"thigh.R", {x(-10), x(-15), x(-50), x(5), x(-10)}},
            {"shin.L", {x(15), x(30), x(110), x(10), x(15)}},
            {"shin.R", {x(15), x(30), x(110), x(10), x(15)}}},
           {0.0f, 0.0f, 1.2f}));
  // Treading water, head up: the arms scull in front and the legs kick
  // slowly; it goes nowhere, so a swimmer without input stays put.
  v.push_back(make("SwimTread", 2.0f, true,
                   {{"spine", {x(-8), x(-10), x(-8)}},
                    {"head", {x(8), x(10), x(8)}},
                    {"upper_arm.L", {xz(-55, -15), xz(-65, -28), xz(-55, -15)}},
                    {"upper_arm.R", {xz(-55, 15), xz(-65, 28), xz(-55, 15)}},
                    {"forearm.L", {x(-40), x(-25), x(-40)}},
                    {"forearm.R", {x(-40), x(-25), x(-40)}},
                    {"thigh.L", {x(-20), x(-5), x(-20)}},
                    {"thigh.R", {x(-5), x(-20), x(-5)}},
                    {"shin.L", {x(40), x(15), x(40)}},
                    {"shin.R", {x(15), x(40), x(15)}}}));
  // The root velocity points along y, one unit up per cycle. Arm and leg of the same side reach up
  // together, and the other side follows half a cycle later.
  v.push_back(make("Climb", 1.0f, true,
                   {{"upper_arm.L", {x(-170), x(-120), x(-170)}},
                    {"upper_arm.R", {x(-120), x(-170), x(-120)}},
                    {"forearm.L", {x(-10), x(-60), x(-10)}},
                    {"forearm.R", {x(-60), x(-10), x(-60)}},
                    {"thigh.L", {x(-60), x(-20), x(-60)}},
                    {"thigh.R", {x(-20), x(-60), x(-20)}},
                    {"shin.L", {x(80), x(30), x(80)}},
                    {"shin.R", {x(30), x(80), x(30)}}},
                   {0.0f, 1.0f, 0.0f}));
  // Tilting the hips tilts the whole figure, as all the other body bones hang below them. The
  // right arm plays the left arm's keys one key later, a third of a cycle. Arms have four keys and
  // legs three, which works because times are kept per track.
  v.push_back(make("Swim", 1.2f, true,
                   {{"hips", {x(-75), x(-75)}},
                    {"upper_arm.L", {x(-170), x(-60), x(20), x(-170)}},
                    {"upper_arm.R", {x(20), x(-170), x(-60), x(20)}},
                    {"thigh.L", {x(-15), x(15), x(-15)}},
                    {"thigh.R", {x(15), x(-15), x(15)}}},
                   {0.0f, 0.0f, 1.2f}));
  // One arm stays stretched out at -175 while the other rests near the side. Unlike Swim, it
  // carries no root velocity.
  v.push_back(make("Fly", 1.5f, true,
                   {{"hips", {x(-70), x(-72), x(-70)}},
                    {"upper_arm.R", {x(-175), x(-175)}},
                    {"upper_arm.L", {xz(0, -10), xz(0, -14), xz(0, -10)}},
                    {"thigh.L", {x(0), x(5), x(0)}},
                    {"thigh.R", {x(10), x(15), x(10)}}}));
  // Side angles of 85 to 90 hold the arms almost level, straight out from the shoulders.
  v.push_back(make("Glide", 1.5f, true,
                   {{"hips", {x(-60), x(-60)}},
                    {"upper_arm.L", {z(-85), z(-90), z(-85)}},
                    {"upper_arm.R", {z(85), z(90), z(85)}},
                    {"thigh.L", {x(5), x(5)}},
                    {"thigh.R", {x(5), x(5)}}}));
  // The elbow opens from 110 to 5 degrees just as the upper arm comes up, so the arm is nearly
  // straight at 0.25, halfway through. The chest twists about y at the same key, written as full
  // vectors because the short helpers cover only x and z.
  v.push_back(make("Punch", 0.5f, false,
                   {{"upper_arm.R", {x(-20), x(-85), x(-20)}},
                    {"forearm.R", {x(-110), x(-5), x(-110)}},
                    {"upper_arm.L", {x(-30), x(-30)}},
                    {"forearm.L", {x(-110), x(-110)}},
                    {"chest", {Vec3{0, 0, 0}, Vec3{0, -25, 0}, Vec3{0, 0, 0}}}}));
  // The knee starts bent at 60 and is straight by the middle key, where the thigh reaches its
  // highest point.
  v.push_back(make("Kick", 0.6f, false,
                   {{"thigh.R", {x(0), x(-90), x(0)}},
                    {"shin.R", {x(60), x(0), x(0)}},
                    {"upper_arm.L", {z(-40), z(-40)}},
                    {"upper_arm.R", {z(40), z(40)}}}));
  // The right arm points ahead and lifts by 5 degrees at the middle key, once per loop. The left
  // arm's z is positive, opposite to its sign in the other clips, which brings it inwards across
  // the body.
  v.push_back(make("Shoot", 0.3f, true,
                   {{"upper_arm.R", {x(-90), x(-95), x(-90)}},
                    {"forearm.R", {x(0), x(0)}},
                    {"upper_arm.L", {xz(-80, 20), xz(-80, 20)}},
                    {"forearm.L", {x(-20), x(-20)}}}));
  // Ends seated: thigh -90 and shin 90 cancel, so the shins hang upright again, and the hips have
  // come down to 0.55.
  v.push_back(make("GetInCar", 1.0f, false,
                   {{"thigh.L", {x(0), x(-45), x(-90)}},
                    {"thigh.R", {x(0), x(-45), x(-90)}},
                    {"shin.L", {x(0), x(60), x(90)}},
                    {"shin.R", {x(0), x(60), x(90)}},
                    {"upper_arm.L", {x(0), x(-40), x(-50)}},
                    {"upper_arm.R", {x(0), x(-40), x(-50)}}},
                   Vec3::zero(), {h, 0.75f, 0.55f}));
  // Runs the leg and hip keys of GetInCar backwards, so it starts from that clip's final leg pose.
  // The arms have no keys here.
  v.push_back(make("GetOutCar", 1.0f, false,
                   {{"thigh.L", {x(-90), x(-45), x(0)}},
                    {"thigh.R", {x(-90), x(-45), x(0)}},
                    {"shin.L", {x(90), x(60), x(0)}},
                    {"shin.R", {x(90), x(60), x(0)}}},
                   Vec3::zero(), {0.55f, 0.75f, h}));
  // The hips have four rotations and four heights, at 0, 0.5, 1.0 and 1.5. Keep the two counts
  // equal when adding a key, or make leaves the heights out.
  v.push_back(make("GetUpFromBack", 1.5f, false,
                   {{"hips", {x(-90), x(-60), x(-20), x(0)}},
                    {"thigh.L", {x(0), x(-90), x(-60), x(0)}},
                    {"thigh.R", {x(0), x(-90), x(-60), x(0)}},
                    {"shin.L", {x(0), x(120), x(60), x(0)}},
                    {"shin.R", {x(0), x(120), x(60), x(0)}}},
                   Vec3::zero(), {0.15f, 0.35f, 0.7f, h}));
  // The hip tilt starts at +90 instead of -90, so the figure lies face down; the heights match
  // those of GetUpFromBack, and the arms swing back from -90 as it rises.
  v.push_back(make("GetUpFromChest", 1.5f, false,
                   {{"hips", {x(90), x(60), x(20), x(0)}},
                    {"upper_arm.L", {x(-90), x(-40), x(0), x(0)}},
                    {"upper_arm.R", {x(-90), x(-40), x(0), x(0)}},
                    {"thigh.L", {x(0), x(-70), x(-40), x(0)}},
                    {"thigh.R", {x(0), x(-70), x(-40), x(0)}},
                    {"shin.L", {x(0), x(120), x(60), x(0)}},
                    {"shin.R", {x(0), x(120), x(60), x(0)}}},
                   Vec3::zero(), {0.15f, 0.35f, 0.7f, h}));
  // The hips end at -90 degrees and height 0.15, exactly where GetUpFromBack begins, so those two
  // must stay in step for one to follow the other.
  v.push_back(make("Die", 1.2f, false,
                   {{"hips", {x(0), x(-40), x(-90)}},
                    {"upper_arm.L", {z(0), z(-60), z(-90)}},
                    {"upper_arm.R", {z(0), z(60), z(90)}},
                    {"thigh.L", {x(0), x(-30), x(0)}},
                    {"thigh.R", {x(0), x(-10), x(0)}}},
                   Vec3::zero(), {h, 0.6f, 0.15f}));
  // The track is named "." and not after a rig bone. The turn covers 60 degrees in the first half
  // and 30 in the second, so the door slows as it opens.
  v.push_back(
      make("DoorOpen", 1.0f, false, {{".", {Vec3{0, 0, 0}, Vec3{0, 60, 0}, Vec3{0, 90, 0}}}}));
  // Also covers 60 degrees in its first half, so it is not DoorOpen reversed, which would pass 60
  // at the middle key and not 30.
  v.push_back(
      make("DoorClose", 1.0f, false, {{".", {Vec3{0, 90, 0}, Vec3{0, 30, 0}, Vec3{0, 0, 0}}}}));
  // Needed because make writes only rotations and hip positions. It expects at least two values,
  // since the times divide by the count less one.
  auto scaleClip = [](const char* name, float length, std::vector<float> s) {
    auto c = std::make_shared<AnimationClip>();
    c->name = name;
    c->length = length;
    c->loop = false;
    BoneTrack t;
    t.bone = ".";
    for (size_t i = 0; i < s.size(); ++i) {
      t.times.push_back(length * static_cast<float>(i) / static_cast<float>(s.size() - 1));
      t.scales.push_back(Vec3{s[i], s[i], s[i]});
    }
    c->tracks.push_back(std::move(t));
    return c;
  };
  // Grows past full size to 1.05 at 0.125, then settles back to 1.
  v.push_back(scaleClip("PanelOpen", 0.25f, {0.01f, 1.05f, 1.0f}));
  v.push_back(scaleClip("PanelClose", 0.2f, {1.0f, 0.01f}));
  return v;
}

}  // namespace vg
