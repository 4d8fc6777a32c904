#pragma once
// Templates: object trees kept dormant (no lifecycle calls) and copied into
// scenes at run time. Loaded by name from Templates/<name>.json, or built in code.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace vg {

class Engine;
class Scene;
class SceneObject;
class Transform;
struct Vec3;
struct Quat;

class Templates {
 public:
  explicit Templates(Engine& engine);
  ~Templates();

  // The prototype (its components can be read without instancing), or null
  // with a logged error when there is no such template or its file is bad.
  SceneObject* get(std::string_view name);
  bool exists(std::string_view name) const;
  // An empty prototype to build in code, registered under name.
  SceneObject* create(std::string name);
  Scene& storage() { return *storage_; }

  // Copies original's tree; the copy is named "<name>(Clone)". References
  // inside the tree point into the copy. Null (logged) on failure. Copied
  // directly (ObjectCloner), or through the data form when the tree holds
  // something without a direct copy.
  SceneObject* instantiate(const SceneObject& original, Transform* parent, const Vec3* position,
                           const Quat* rotation);
  // The same, always through the data form (saveObjectTree, then the loader).
  SceneObject* instantiateThroughData(const SceneObject& original, Transform* parent,
                                      const Vec3* position, const Quat* rotation);

 private:
  SceneObject* place(const SceneObject& original, SceneObject& copy,
                     std::vector<std::unique_ptr<SceneObject>> objects, Transform* parent,
                     const Vec3* position, const Quat* rotation);

  // Looked up by string_view without building a key.
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  template <class V>
  using ByName = std::unordered_map<std::string, V, NameHash, std::equal_to<>>;

  Engine& engine_;
  std::unique_ptr<Scene> storage_;
  ByName<SceneObject*> byName_;
  ByName<bool> failed_;
  mutable std::unordered_set<std::string, NameHash, std::equal_to<>>
      onDisk_;  // names exists() found as files
};

}  // namespace vg
