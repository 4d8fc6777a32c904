/*
 * Finds bones by name and copies poses between trees whose bones share names, with no state kept
 * between calls. The copy first indexes the source by name, then walks the destination from the
 * top.
 */
#include "engine/anim/PoseUtils.h"

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/SceneObject.h"

namespace vg {

// A bone is tested before its children, so of several equal names the first in depth-first order
// wins.
Transform* PoseUtils::findBone(Transform& root, std::string_view name) {
  if (root.object().name() == name) return &root;
  for (Transform* c : root.children())
    if (Transform* t = findBone(*c, name)) return t;
  return nullptr;
}

int PoseUtils::copyPose(Transform& from, Transform& to) {
  std::unordered_map<std::string_view, Transform*> source;
  std::vector<Transform*> stack{&from};
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    // A repeated name keeps the first bone found.
    source.emplace(t->object().name(), t);
    for (Transform* c : t->children()) stack.push_back(c);
  }
  // Parents before children, so each world pose lands under its parent's new pose.
  int copied = 0;
  stack.assign(1, &to);
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    if (auto it = source.find(t->object().name()); it != source.end()) {
      // World values let the pose match even where the trees' intermediate bones differ; scale is
      // copied as a local value.
      t->setPositionAndRotation(it->second->position(), it->second->rotation());
      t->setLocalScale(it->second->localScale());
      ++copied;
    }
    for (Transform* c : t->children()) stack.push_back(c);
  }
  return copied;
}

}  // namespace vg
