#pragma once
// Builds object trees from their data form (scene and template files, and
// the copies made by instantiation) and writes live trees back to it.
//
// An object entry:
//   { "id": "door", "name": "Door", "tag": "Untagged", "layer": "Default",
//     "active": true, "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//     "components": [ { "type": "Door", "enabled": true, "fields": { "Speed": 2 } } ],
//     "children": [ ... ] }
// or an instance of a template, with the same keys as overrides:
//   { "template": "Hero", "position": [0, 1, 0], "components": [ { "type": "Player", ... } ],
//     "overrides": { "Camera/Rig": { "active": false, "components": [ ... ] } } }
// where "overrides" changes objects inside the instance, found by path below its root.
// References inside a file: {"ref": "door"}; to loaded scenes: {"path": "UI/Canvas"}.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Reflect.h"

namespace vg {

class Engine;
class Scene;

class ObjectLoader {
 public:
  ObjectLoader(Engine& engine, Scene& target, std::string file);

  // Builds one entry with its children under parent (dormant until the caller
  // activates it). Throws DataError naming file, object and field.
  SceneObject* build(const Json& entry, Transform* parent);
  // Resolves references; a reference to an id that no object of the file
  // has is a DataError.
  void finish();
  // References to loaded scenes ({"path": ...}); call once the objects are live.
  void resolveLate();

  LoadContext& context() { return ctx_; }

 private:
  void applyObject(const Json& entry, SceneObject& o, bool isNew);
  void applyComponents(const Json& list, SceneObject& o, bool merge);
  void applyOverrides(const Json& overrides, SceneObject& root);

  Engine& engine_;
  Scene& target_;
  LoadContext ctx_;
  std::unordered_map<std::string, SceneObject*> ids_;
  std::vector<std::function<void()>> late_;
};

// The data form of a live or template tree; objects inside it get local ids.
Json saveObjectTree(const SceneObject& root);

}  // namespace vg
