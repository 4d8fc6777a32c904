#pragma once
// Templates: object trees kept dormant (no lifecycle calls) and copied into
// scenes at run time. Loaded by name from Templates/<name>.json, or built in code.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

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
  // inside the tree point into the copy. Null (logged) on failure.
  SceneObject* instantiate(const SceneObject& original, Transform* parent, const Vec3* position,
                           const Quat* rotation);

 private:
  Engine& engine_;
  std::unique_ptr<Scene> storage_;
  std::unordered_map<std::string, SceneObject*> byName_;
  std::unordered_map<std::string, bool> failed_;
};

}  // namespace vg
