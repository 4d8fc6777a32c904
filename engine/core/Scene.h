#pragma once
// A loaded scene: the objects it owns, flat, with the hierarchy kept in their
// transforms.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/SceneObject.h"

namespace vg {

class Engine;

class Scene {
 public:
  Scene(Engine& engine, std::string name, bool dormant);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  Engine& engine() const { return engine_; }
  // Dormant scenes (template storage, loading) give their objects no lifecycle.
  bool dormant() const { return dormant_; }
  bool isLoaded() const { return loaded_; }
  int handle() const { return handle_; }

  // Creates an active object at the root.
  SceneObject* createObject(std::string name);
  const std::vector<SceneObject*>& rootObjects() const { return roots_; }
  const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }
  size_t objectCount() const { return objects_.size(); }

  SceneObject* find(std::string_view name) const;  // by name or root path "a/b/c"

 private:
  friend class Engine;
  friend class SceneObject;
  friend class Transform;
  friend class SceneManager;
  friend class Templates;
  friend class ObjectLoader;

  void adopt(std::unique_ptr<SceneObject> object);
  void rootsChanged(SceneObject* object);
  std::unique_ptr<SceneObject> release(SceneObject* object);

  Engine& engine_;
  std::string name_;
  bool dormant_;
  bool loaded_ = true;
  int handle_;
  std::vector<std::unique_ptr<SceneObject>> objects_;  // unordered storage
  std::vector<SceneObject*> roots_;                    // ordered roots
};

}  // namespace vg
