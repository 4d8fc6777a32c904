/*
 * Keeps a scene's objects in a flat owning array, with a second list of plain pointers to those
 * without a parent. Adopting and releasing move ownership in and out and keep both lists and each
 * object's stored index in step. When a parent changes, rootsChanged must run before release,
 * which only clears the root entry of an object that has no parent.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace vg {
namespace {
int gNextHandle = 1;
}

Scene::Scene(Engine& engine, std::string name, bool dormant)
    : engine_(engine), name_(std::move(name)), dormant_(dormant), handle_(gNextHandle++) {}

Scene::~Scene() {
  // Children before parents is not needed: objects are freed without calls here.
  roots_.clear();
  objects_.clear();
}

SceneObject* Scene::createObject(std::string name) {
  auto owned = std::make_unique<SceneObject>(std::move(name));
  SceneObject* o = owned.get();
  adopt(std::move(owned));
  o->refreshActive();
  return o;
}

void Scene::adopt(std::unique_ptr<SceneObject> object) {
  SceneObject* o = object.get();
  o->scene_ = this;
  o->sceneIndex_ = objects_.size();
  objects_.push_back(std::move(object));
  if (!o->transform().parent()) roots_.push_back(o);
}

std::unique_ptr<SceneObject> Scene::release(SceneObject* o) {
  size_t i = o->sceneIndex_;
  if (i >= objects_.size() || objects_[i].get() != o) return nullptr;
  std::unique_ptr<SceneObject> owned = std::move(objects_[i]);
  // The last object fills the gap, so removal needs no shifting: releasing index 0 of [a, b, c]
  // leaves [c, b], and c's stored index must become 0 or its own release would fail.
  if (i + 1 != objects_.size()) {
    objects_[i] = std::move(objects_.back());
    objects_[i]->sceneIndex_ = i;
  }
  objects_.pop_back();
  // From the back: teardown releases the newest roots first.
  if (!o->transform().parent())
    for (size_t r = roots_.size(); r-- > 0;)
      if (roots_[r] == o) {
        roots_.erase(roots_.begin() + static_cast<std::ptrdiff_t>(r));
        break;
      }
  o->scene_ = nullptr;
  return owned;
}

void Scene::rootsChanged(SceneObject* o) {
  bool isRoot = !o->transform().parent();
  auto it = std::find(roots_.begin(), roots_.end(), o);
  if (isRoot && it == roots_.end()) roots_.push_back(o);
  if (!isRoot && it != roots_.end()) roots_.erase(it);
}

SceneObject* Scene::find(std::string_view name) const {
  size_t slash = name.find('/');
  std::string_view first = name.substr(0, slash);
  for (SceneObject* r : roots_) {
    // Root names may repeat: if the rest of the path isn't under this root, the next one with the
    // same name is tried.
    if (r->name() != first) continue;
    if (slash == std::string_view::npos) return r;
    if (Transform* t = r->transform().find(name.substr(slash + 1))) return &t->object();
  }
  return nullptr;
}

}  // namespace vg
