#pragma once
// Whether a spawned entity went back to its pool because it was killed. The
// entity registry implements it and registers itself at process start; with
// none registered nothing counts as killed, so a respawner puts its entity
// back at the next enable.
#include "core/RegisteredService.h"

namespace vg {
class SceneObject;
}

class IEntityKillRegistry : public RegisteredService<IEntityKillRegistry> {
 public:
  virtual ~IEntityKillRegistry() = default;
  virtual bool EntityWasKilled(vg::SceneObject& entity) = 0;
};
