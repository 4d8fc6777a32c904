#pragma once
// Root of a screen-space UI tree, scaled from its reference resolution to the
// screen (by width, by height, or a blend in log space). Canvases draw and
// take pointer events in ascending sort order (higher on top). A canvas under
// another canvas is laid out as part of the outer one.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Geometry.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/ui/Affine2.h"

namespace vg {

class RectTransform;
class Graphic;
class CanvasGroup;

class Canvas : public Component {
  VG_TYPE(Canvas)
 public:
  Vec2 referenceResolution{1920.0f, 1080.0f};
  float matchWidthOrHeight = 0.5f;  // 0: scale by width, 1: by height
  int sortOrder = 0;

  void onEnable() override;
  void onDisable() override;

  float scaleFactor() const { return scaleFactor_; }
  Vec2 size() const { return size_; }  // canvas units
  // Forces a layout on the next check (rarely needed: changes are detected).
  void setDirty() { dirty_ = true; }
  int layoutCount() const { return layoutCount_; }

  // The laid-out tree in drawing order (parents before children).
  struct Node {
    RectTransform* rect = nullptr;
    int parent = -1;
    Graphic* graphic = nullptr;
    CanvasGroup* group = nullptr;
    bool masks = false;  // has an enabled RectMask: clips its subtree
    Rect clip;           // screen clip from masks above (and own), when hasClip
    bool hasClip = false;
    // What the last layout saw, to tell whether anything moved.
    Vec2 fields[5];
    Vec3 localPosition, localScale;
    Quat localRotation;
    uint64_t childHash = 0;
  };
  const std::vector<Node>& nodes() const { return nodes_; }

 private:
  friend class UiLayout;
  std::vector<Node> nodes_;
  float scaleFactor_ = 1.0f;
  Vec2 size_;
  Vec2 screen_;
  Vec2 seenReference_;
  float seenMatch_ = -1.0f;
  bool dirty_ = true;
  int layoutCount_ = 0;
};

}  // namespace vg
