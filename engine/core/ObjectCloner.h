#pragma once
// Copies object trees directly, object by object and field by field (each
// field's FieldInfo::copy), giving what writing the tree to its data form and
// reading it back gives (saveObjectTree, then ObjectLoader) for a fraction of
// the time and allocations.
#include <memory>
#include <vector>

namespace vg {

class SceneObject;
class Transform;

class ObjectCloner {
 public:
  // The copy of original's tree, parents before children in sibling order, the
  // root first under original's name: dormant, in no scene, with references
  // into the tree pointing into the copy. Empty when the tree holds something
  // without a direct copy (a field type, a value the data form refuses); the
  // data form then makes the copy and reports what it refuses.
  static std::vector<std::unique_ptr<SceneObject>> clone(const SceneObject& original);

 private:
  static bool build(const SceneObject& src, Transform* parent,
                    std::vector<std::unique_ptr<SceneObject>>& out,
                    std::vector<const SceneObject*>& originals);
};

}  // namespace vg
