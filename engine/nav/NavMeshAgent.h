#pragma once
// Moves its object along the navigation mesh, avoiding other agents. With
// updatePosition off the agent only steers: read desiredVelocity and let
// physics or animation move the body; the agent follows the transform.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Quat.h"
#include "engine/nav/NavMesh.h"

namespace vg {

class NavMeshAgent : public Component {
  VG_TYPE(NavMeshAgent)
 public:
  float speed = 3.5f;
  float acceleration = 8.0f;
  float angularSpeed = 120.0f;  // degrees per second
  float stoppingDistance = 0.0f;
  float radius = 0.5f;
  float height = 2.0f;
  float baseOffset = 0.0f;
  bool autoBraking = true;
  bool updatePosition = true;
  bool updateRotation = true;
  int areaMask = NavMesh::kAllAreas;
  // Path cost per metre of each area, by area index, for this agent's paths (1 when missing;
  // below 1 counts as 1). A car's agent makes the sidewalks dear so its paths keep to the roads.
  std::vector<float> areaCosts;

  void onEnable() override;
  void onDisable() override;

  bool setDestination(Vec3 target);
  Vec3 destination() const { return destination_; }
  bool setPath(const NavMeshPath& path);
  bool hasPath() const;
  bool pathPending() const;
  NavMeshPathStatus pathStatus() const;
  float remainingDistance() const;
  Vec3 steeringTarget() const;
  // The next corners of the path the crowd keeps (up to max, at most 4), nearest first; the
  // count written. The first is steeringTarget().
  int corners(Vec3* out, int max) const;
  Vec3 desiredVelocity() const;
  Vec3 velocity() const;
  Vec3 nextPosition() const;
  bool isStopped() const { return stopped_; }
  void setIsStopped(bool stopped);
  void stop() { setIsStopped(true); }
  void resume() { setIsStopped(false); }
  void resetPath();
  bool warp(Vec3 position);
  // Looks up to maxDistance ahead along the current path (the corners the crowd keeps, then
  // straight to the destination). True when it stopped early at an area outside areaMask or at
  // the mesh's edge; hit holds where it stopped (or the point reached) and that point's area.
  // Reaching the path's end is no early stop. Off the mesh: true, at the agent.
  bool samplePathPosition(int areaMask, float maxDistance, NavMeshHit& hit) const;
  bool isOnNavMesh() const { return index_ >= 0; }
  void setAreaCost(int area, float cost);
  float areaCost(int area) const;
  void setSpeed(float s);
  void setAcceleration(float a);

  // Engine side.
  void afterCrowd(float dt);
  void beforeCrowd();
  int crowdIndex() const { return index_; }

 private:
  friend class NavMesh;
  void pushParams();
  NavMesh* nav_ = nullptr;
  int index_ = -1;
  int filterSlot_ = 0;
  Vec3 destination_;
  bool hasTarget_ = false;
  bool stopped_ = false;
  bool warnedCrowd_ = false;
};

}  // namespace vg
