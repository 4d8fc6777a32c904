#pragma once
// Engine-internal: a trigger only needs to know whether it overlaps, not where or how deep. A
// pair of a trigger and a sphere against spheres, capsules and boxes (alone or as a compound's
// parts) is therefore worked out from the shapes directly each step, with no collision
// algorithm or contact manifold behind it; every other pair goes through Bullet as before.
// Overlapping means the shapes' distance is zero or less, as Bullet's own sphere tests find it
// (a box counts with its rounded margin). While both sides sleep a pair keeps what it last had.
// Any pair whose own bounds are apart (the broadphase keeps its leaves wider) skips its narrow
// test, and what points it had go.
#include <btBulletDynamicsCommon.h>

#include <vector>

namespace vg {

class Collider;

class TriggerOverlaps {
 public:
  struct Found {
    Collider* a;
    Collider* b;
  };

  // The dispatcher whose pairs it looks at.
  class Dispatcher : public btCollisionDispatcher {
   public:
    Dispatcher(btCollisionConfiguration* config, TriggerOverlaps& overlaps);
    TriggerOverlaps& overlaps;
  };

  // The overlaps found in the step's pair pass, in pair order; cleared before each step.
  std::vector<Found> found;

 private:
  btManifoldArray manifolds;  // scratch for a pair found apart
  static void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                           const btDispatcherInfo& info);
  // False when the pair is not one this class works out.
  bool handle(btBroadphasePair& pair, btCollisionDispatcher& dispatcher);
};

}  // namespace vg
