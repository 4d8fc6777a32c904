/*
 * Collects the static colliders under the chosen roots and hands them to the engine's navigation
 * mesh service, which either has the mesh ready at once from its cache or goes on building. Build
 * records in started whether the service accepted the work, and both IsReady and onDestroy depend
 * on that flag. The mesh lives in the shared service, not in this component.
 */
#include "core/NavMeshBuilder.h"

#include <optional>

#include "core/StashManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/NavMesh.h"

void NavMeshBuilder::describe(vg::TypeBuilder<NavMeshBuilder>& b) {
  b.field("Root", &NavMeshBuilder::Root)
      .field("Focus", &NavMeshBuilder::Focus)
      .field("CacheName", &NavMeshBuilder::CacheName);
  b.method("Build", &NavMeshBuilder::Build);
}
VG_REGISTER(NavMeshBuilder, "NavMeshBuilder")

void NavMeshBuilder::start() {
  Build();
}

void NavMeshBuilder::Build() {
  vg::NavMesh& nav = vg::engine().service<vg::NavMesh>();
  std::vector<vg::SceneObject*> roots;
  if (vg::SceneObject* root = Root.get()) {
    roots.push_back(root);
  } else if (StashManager* stash = StashManager::Instance()) {
    // With neither a Root nor a stash city the list stays empty, which widens the gathering to the
    // loaded scenes.
    if (vg::SceneObject* city = stash->RootCity.get()) roots.push_back(city);
  }
  vg::NavMeshGeometry geometry = nav.gatherStaticGeometry(roots, true);
  std::string name = CacheName;
  if (name.empty() && object().scene()) name = object().scene()->name();
  std::optional<vg::Vec3> focus;
  if (vg::SceneObject* f = Focus.get()) focus = f->transform().position();
  // Read before the move below gives the geometry away, because the log line still needs the
  // count.
  const int colliders = geometry.colliders;
  started = nav.buildAsync(std::move(geometry), {}, name, focus);
  if (!started) return;
  vg::log::info(
      nav.ready()
          ? "Navigation mesh: " + std::to_string(nav.tileCount()) + " tiles from the cache"
          : "Navigation mesh: building from " + std::to_string(colliders) + " static colliders",
      &object());
}

// A mesh that is ready in the service counts only once this component's own build was accepted.
bool NavMeshBuilder::IsReady() const {
  const vg::NavMesh* nav = vg::engine().findService<vg::NavMesh>();
  return started && nav && nav->ready();
}

void NavMeshBuilder::onDestroy() {
  // The mesh belongs to the city: it goes with the scene.
  if (!started) return;
  if (vg::NavMesh* nav = vg::engine().findService<vg::NavMesh>()) nav->clear();
}
