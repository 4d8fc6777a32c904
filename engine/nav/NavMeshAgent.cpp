/*
 * Ties one scene object to one agent of Detour's crowd. index_ is the crowd slot, negative while
 * not joined, and pushParams is the one place that takes a slot or sends changed settings to it.
 * Targets set before joining are remembered and requested again once a slot exists. beforeCrowd
 * joins or feeds an outside move into the crowd, and afterCrowd copies the crowd's result back to
 * the transform. The getters read the live crowd agent and need a fallback answer for when there
 * is no slot.
 */
#include "engine/nav/NavMeshAgent.h"

#include <DetourCommon.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/nav/NavMeshImpl.h"

namespace vg {

void NavMeshAgent::describe(TypeBuilder<NavMeshAgent>& b) {
  b.field("speed", &NavMeshAgent::speed)
      .field("acceleration", &NavMeshAgent::acceleration)
      .field("angularSpeed", &NavMeshAgent::angularSpeed)
      .field("stoppingDistance", &NavMeshAgent::stoppingDistance)
      .field("radius", &NavMeshAgent::radius)
      .field("height", &NavMeshAgent::height)
      .field("baseOffset", &NavMeshAgent::baseOffset)
      .field("autoBraking", &NavMeshAgent::autoBraking)
      .field("updatePosition", &NavMeshAgent::updatePosition)
      .field("updateRotation", &NavMeshAgent::updateRotation)
      .field("areaMask", &NavMeshAgent::areaMask)
      .field("areaCosts", &NavMeshAgent::areaCosts);
  b.method("stop", &NavMeshAgent::stop)
      .method("resume", &NavMeshAgent::resume)
      .method("resetPath", &NavMeshAgent::resetPath);
}
VG_REGISTER(NavMeshAgent, "NavMeshAgent")

namespace {

// Half extents of the box searched around a destination: a target more than 4 above or below the
// mesh finds no polygon, and setDestination returns false.
const float kAgentExtents[3] = {2.0f, 4.0f, 2.0f};

void toArr(Vec3 v, float* out) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = v.z;
}
Vec3 fromArr(const float* a) {
  return {a[0], a[1], a[2]};
}

}  // namespace

void NavMeshAgent::onEnable() {
  engine().service<NavMesh>().addAgent(this);
}
void NavMeshAgent::onDisable() {
  if (nav_) nav_->removeAgent(this);
}

// Joins the crowd (when the mesh exists) or updates its parameters.
void NavMeshAgent::pushParams() {
  if (!nav_) return;
  dtCrowd* crowd = nav_->impl().crowd;
  if (!crowd) return;
  dtCrowdAgentParams p{};
  p.radius = radius;
  p.height = height;
  p.maxAcceleration = acceleration;
  // Stopping only caps the speed at zero. The slot, the target and the path stay, so the agent can
  // go on without a new search.
  p.maxSpeed = stopped_ ? 0.0f : speed;
  p.collisionQueryRange = radius * 12.0f;
  p.pathOptimizationRange = radius * 30.0f;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                  DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
  p.obstacleAvoidanceType = 0;
  p.separationWeight = 2.0f;
  // Kept in a member because setDestination must look up the target with the same filter the crowd
  // searches with.
  filterSlot_ = nav_->impl().filterSlot(areaMask, areaCosts);
  // Detour's visibility shortcut walks straight over whatever is in the mask, costs or not: an
  // agent with dear areas keeps the path its search found.
  if (!NavMesh::Impl::plainCosts(areaCosts)) p.updateFlags &= ~DT_CROWD_OPTIMIZE_VIS;
  p.queryFilterType = static_cast<unsigned char>(filterSlot_);
  // A joined agent is updated in place, which keeps its position and path; only a new one goes on
  // to addAgent.
  if (index_ >= 0) {
    crowd->updateAgentParameters(index_, &p);
    return;
  }
  float pos[3];
  // The object sits baseOffset above the mesh, so the offset comes off on the way in and is added
  // back in afterCrowd and nextPosition.
  toArr(transform().position() - Vec3{0, baseOffset, 0}, pos);
  index_ = crowd->addAgent(pos, &p);
  if (index_ < 0) {
    // Tried again every frame: said once.
    if (!warnedCrowd_)
      log::warning("NavMeshAgent could not join the crowd (full or off the mesh)", &object());
    warnedCrowd_ = true;
    return;
  }
  warnedCrowd_ = false;
  // Must follow the join, since setDestination sends nothing to the crowd while index_ is
  // negative.
  if (hasTarget_) setDestination(destination_);
}

bool NavMeshAgent::setDestination(Vec3 target) {
  // One test covers all three: a NaN or infinity in any component leaves the sum non-finite, even
  // when opposite infinities meet.
  if (!std::isfinite(target.x + target.y + target.z)) {
    log::error("NavMeshAgent destination must be finite", &object());
    return false;
  }
  // Stored before the slot is checked, so a call that returns false for want of a slot still takes
  // effect when pushParams joins the crowd.
  destination_ = target;
  hasTarget_ = true;
  if (!nav_ || index_ < 0) return false;
  NavMesh::Impl& m = nav_->impl();
  const dtQueryFilter* f = m.crowd->getFilter(filterSlot_);
  float t[3], p[3];
  toArr(target, t);
  dtPolyRef ref = 0;
  m.query->findNearestPoly(t, kAgentExtents, f, &ref, p);
  if (!ref) return false;
  return m.crowd->requestMoveTarget(index_, ref, p);
}

// Only the last corner is used. The crowd searches its own way there, so the route walked can
// differ from the corners given.
bool NavMeshAgent::setPath(const NavMeshPath& path) {
  if (path.corners.empty() || path.status == NavMeshPathStatus::PathInvalid) return false;
  return setDestination(path.corners.back());
}

bool NavMeshAgent::hasPath() const {
  if (!nav_ || index_ < 0) return false;
  const dtCrowdAgent* ag = nav_->impl().crowd->getAgent(index_);
  return ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->ncorners > 0;
}

bool NavMeshAgent::pathPending() const {
  if (!nav_ || index_ < 0) return false;
  const dtCrowdAgent* ag = nav_->impl().crowd->getAgent(index_);
  return ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
         ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

NavMeshPathStatus NavMeshAgent::pathStatus() const {
  if (!nav_ || index_ < 0) return NavMeshPathStatus::PathInvalid;
  const dtCrowdAgent* ag = nav_->impl().crowd->getAgent(index_);
  if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED) return NavMeshPathStatus::PathInvalid;
  return ag->partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
}

// Infinity means not known yet, zero means no target. From (0,0,0) with corners (3,0,0) and
// (3,0,4) and the target at (3,0,10) it gives 3 + 4 + 6 = 13. The crowd keeps only the next few
// corners, so on a long winding path the straight last piece makes this an underestimate.
float NavMeshAgent::remainingDistance() const {
  if (!nav_ || index_ < 0) return math::infinity;
  const dtCrowdAgent* ag = nav_->impl().crowd->getAgent(index_);
  if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) return hasTarget_ ? math::infinity : 0.0f;
  // Along the corners the crowd keeps, then straight to the target.
  Vec3 at = fromArr(ag->npos);
  float d = 0;
  for (int i = 0; i < ag->ncorners; ++i) {
    const Vec3 c = fromArr(&ag->cornerVerts[i * 3]);
    d += distance(at, c);
    at = c;
  }
  const Vec3 target = fromArr(ag->targetPos);
  if (ag->ncorners == 0 || distance(at, target) > 0.01f) d += distance(at, target);
  return d;
}

Vec3 NavMeshAgent::steeringTarget() const {
  if (!nav_ || index_ < 0) return transform().position();
  const dtCrowdAgent* ag = nav_->impl().crowd->getAgent(index_);
  return ag->ncorners > 0 ? fromArr(ag->cornerVerts) : fromArr(ag->npos);
}

int NavMeshAgent::corners(Vec3* out, int max) const {
  if (!nav_ || index_ < 0 || !out || max <= 0) return 0;
  const dtCrowdAgent* ag = nav_->impl().crowd->getAgent(index_);
  const int n = std::min(ag->ncorners, max);
  for (int i = 0; i < n; ++i) out[i] = fromArr(&ag->cornerVerts[i * 3]);
  return n;
}

Vec3 NavMeshAgent::desiredVelocity() const {
  if (!nav_ || index_ < 0) return Vec3::zero();
  return fromArr(nav_->impl().crowd->getAgent(index_)->dvel);
}

Vec3 NavMeshAgent::velocity() const {
  if (!nav_ || index_ < 0) return Vec3::zero();
  return fromArr(nav_->impl().crowd->getAgent(index_)->vel);
}

Vec3 NavMeshAgent::nextPosition() const {
  if (!nav_ || index_ < 0) return transform().position();
  return fromArr(nav_->impl().crowd->getAgent(index_)->npos) + Vec3{0, baseOffset, 0};
}

void NavMeshAgent::setIsStopped(bool stopped) {
  stopped_ = stopped;
  pushParams();
}

// The flag is cleared even without a slot, or a later join would request the old destination
// again.
void NavMeshAgent::resetPath() {
  hasTarget_ = false;
  if (nav_ && index_ >= 0) nav_->impl().crowd->resetMoveTarget(index_);
}

// Gives up the slot and takes a new one, so the corridor starts afresh at the new place. The
// transform moves first because pushParams reads it, and hasTarget_ is cleared before the join so
// the old target isn't replayed. The object has moved even when this returns false for lack of a
// slot.
bool NavMeshAgent::warp(Vec3 position) {
  if (!std::isfinite(position.x + position.y + position.z)) return false;
  transform().setPosition(position);
  if (!nav_ || !nav_->impl().crowd) return false;
  if (index_ >= 0) nav_->impl().crowd->removeAgent(index_);
  index_ = -1;
  hasTarget_ = false;
  pushParams();
  return index_ >= 0;
}

// Looks ahead along the path without moving the agent. True means the walk was stopped before
// maxDistance or the path's end, or that there is no slot to look from.
bool NavMeshAgent::samplePathPosition(int mask, float maxDistance, NavMeshHit& hit) const {
  hit = NavMeshHit{};
  if (!nav_ || index_ < 0) {
    hit.position = transform().position();
    hit.hit = true;
    return true;
  }
  const dtCrowdAgent* ag = nav_->impl().crowd->getAgent(index_);
  Vec3 legs[DT_CROWDAGENT_MAX_CORNERS + 2];
  int count = 0;
  legs[count++] = fromArr(ag->npos);
  if (ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
    // Stops one short of the array's end, which keeps room for the target after the start and the
    // corners.
    for (int i = 0; i < ag->ncorners && count < DT_CROWDAGENT_MAX_CORNERS + 1; ++i)
      legs[count++] = fromArr(&ag->cornerVerts[i * 3]);
    const Vec3 target = fromArr(ag->targetPos);
    if (distance(legs[count - 1], target) > 0.01f) legs[count++] = target;
  }
  float left = std::max(0.0f, maxDistance);
  Vec3 reached = legs[0];
  float travelled = 0.0f;
  bool early = false;
  for (int i = 1; i < count && left > 0.0f; ++i) {
    const Vec3 a = legs[i - 1];
    Vec3 b = legs[i];
    const float length = distance(a, b);
    // Cuts the leg where the distance runs out: with length 10 and left 4, b moves to 40% of the
    // way. left then drops to -6 and ends the loop.
    if (length > left) b = a + (b - a) * (left / length);
    NavMeshHit leg;
    if (nav_->raycast(a, b, leg, mask)) {
      reached = leg.position;
      travelled += leg.distance;
      hit.normal = leg.normal;
      early = true;
      break;
    }
    reached = b;
    travelled += std::min(length, left);
    left -= length;
  }
  hit.position = reached;
  hit.distance = travelled;
  hit.hit = early;
  NavMeshHit at;
  // Asked with every area allowed, so the spot is named even when mask excludes it; -1 when no
  // mesh lies within 0.5.
  hit.area = nav_->samplePosition(reached, at, 0.5f, NavMesh::kAllAreas) ? at.area : -1;
  return early;
}

void NavMeshAgent::setAreaCost(int area, float cost) {
  if (area < 0 || area >= DT_MAX_AREAS) {
    log::error("NavMeshAgent: no area " + std::to_string(area), &object());
    return;
  }
  // Areas skipped over get the neutral cost 1: setting area 3 on an empty list gives 1, 1, 1,
  // cost.
  if (static_cast<int>(areaCosts.size()) <= area) areaCosts.resize(static_cast<size_t>(area) + 1, 1.0f);
  areaCosts[static_cast<size_t>(area)] = cost;
  pushParams();
  // New costs alone don't replace a path already found; asking for the target again starts a
  // search that uses them.
  if (hasTarget_) setDestination(destination_);
}

// Reads the cost with a floor of 1: a stored 0.5 or NaN reads as 1, while 3 stays 3.
float NavMeshAgent::areaCost(int area) const {
  if (area < 0 || area >= static_cast<int>(areaCosts.size())) return 1.0f;
  const float c = areaCosts[static_cast<size_t>(area)];
  return std::isfinite(c) ? std::max(c, 1.0f) : 1.0f;
}

void NavMeshAgent::setSpeed(float s) {
  // With zero as the first argument, std::max turns NaN into 0 as well as negatives.
  speed = std::max(0.0f, s);
  pushParams();
}

void NavMeshAgent::setAcceleration(float a) {
  acceleration = std::max(0.0f, a);
  pushParams();
}

void NavMeshAgent::beforeCrowd() {
  if (index_ < 0) {
    pushParams();
    if (index_ < 0) return;
  }
  // Here the crowd owns the position, and afterCrowd overwrites any other change to the transform;
  // a jump has to go through warp.
  if (updatePosition) return;
  // The body moved us: follow it along the corridor.
  NavMesh::Impl& m = nav_->impl();
  dtCrowdAgent* ag = m.crowd->getEditableAgent(index_);
  float p[3];
  toArr(transform().position() - Vec3{0, baseOffset, 0}, p);
  ag->corridor.movePosition(p, m.query, m.crowd->getFilter(ag->params.queryFilterType));
  // movePosition keeps the move on the mesh, so the corridor's point may differ from the body's.
  // The agent takes that point to stay in step with its corridor.
  dtVcopy(ag->npos, ag->corridor.getPos());
}

void NavMeshAgent::afterCrowd(float dt) {
  if (index_ < 0) return;
  const dtCrowdAgent* ag = nav_->impl().crowd->getAgent(index_);
  // Stopping distance: hold position once close enough.
  if (hasTarget_ && stoppingDistance > 0 && remainingDistance() <= stoppingDistance) {
    dtCrowdAgent* e = nav_->impl().crowd->getEditableAgent(index_);
    dtVset(e->vel, 0, 0, 0);
    dtVset(e->dvel, 0, 0, 0);
  }
  if (updatePosition) transform().setPosition(fromArr(ag->npos) + Vec3{0, baseOffset, 0});
  if (updateRotation && updatePosition) {
    Vec3 v = fromArr(ag->vel);
    v.y = 0;
    // Below a speed of 0.1 the facing is left alone, as so short a vector gives no steady
    // direction. Above it the turn is limited per step: angularSpeed 120 with dt 0.02 allows 2.4.
    if (v.sqrLength() > 0.01f) {
      const Quat want = Quat::lookRotation(v.normalized());
      transform().setRotation(Quat::rotateTowards(transform().rotation(), want, angularSpeed * dt));
    }
  }
}

}  // namespace vg
