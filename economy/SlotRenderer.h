#pragma once
// The renderers that show each body slot of a model. The rig has one renderer
// per bone, so a slot names the renderer objects of its parts, both sides
// (designer data: object names under the model).
#include <string>
#include <vector>

#include "economy/SkinSlot.h"
#include "engine/core/TypeRegistry.h"

namespace vg {
template <class T>
class TypeBuilder;
}

struct SlotRenderer {
  VG_TYPE(SlotRenderer)
 public:
  std::vector<std::string> HeadRenderer;
  std::vector<std::string> FaceRenderer;
  std::vector<std::string> BodyRenderer;
  std::vector<std::string> ArmsRenderer;
  std::vector<std::string> ForearmsRenderer;
  std::vector<std::string> HandsRenderer;
  std::vector<std::string> ThighsRenderer;
  std::vector<std::string> ShinsRenderer;
  std::vector<std::string> FootsRenderer;
  std::vector<std::string> ExternalBodyRenderer;
  std::vector<std::string> ExternalFootsRenderer;

  // The names for body slots 0..10; null for the others.
  const std::vector<std::string>* GetRenderer(SkinSlot slot) const;
};
