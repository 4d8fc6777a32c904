#pragma once
// Makes the navigation mesh of the city when the scene loads: from the cache
// in the data folder when it holds this city's mesh, else built on worker
// threads while the game runs (agents find no path until it is ready). The
// geometry is every static collider under the city, stashed sectors included,
// so the cache key does not depend on where the viewer starts.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class NavMeshBuilder : public vg::Component {
  VG_TYPE(NavMeshBuilder)
 public:
  // Where the geometry comes from; empty: the stash's city root, else every loaded scene.
  vg::Ref<vg::SceneObject> Root;
  // Tiles nearest it are built first (the hero); empty: in rows.
  vg::Ref<vg::SceneObject> Focus;
  // The cache file's name in the data folder; empty: the scene's name.
  std::string CacheName;

  void start() override;
  void onDestroy() override;

  // Starts the build (start does it once); again drops the mesh and makes it anew.
  void Build();
  bool IsReady() const;

 private:
  bool started = false;
};
