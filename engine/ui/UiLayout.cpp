/*
 * Computes the rectangle, screen mapping and clip of every active element under a canvas, and
 * detects when that has to be redone. run() derives the canvas scale, sets up the root and calls
 * visit(), which walks the tree parent first and appends one node per element to canvas.nodes_.
 * Each node also keeps a snapshot of the layout inputs, and changed() compares these with the live
 * values. The pass itself writes to RectTransforms and Transforms, so snapshots are taken after
 * those writes; otherwise the layout would look changed every time.
 */
#include "engine/ui/UiLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace vg {

namespace {

// Sums up the child list in one number that depends on order, because the multiplication follows
// each child. Adding, removing, reordering or (de)activating a child is meant to change it, which
// matters because inactive children have no node of their own.
uint64_t childHash(const Transform& t) {
  uint64_t h = 1469598103934665603ull ^ static_cast<uint64_t>(t.childCount());
  for (const Transform* c : t.children()) {
    h ^= reinterpret_cast<uintptr_t>(c) + (c->object().activeSelf() ? 0x9e3779b97f4a7c15ull : 0);
    h *= 1099511628211ull;
  }
  return h;
}

// Has to cover the same values as differs(): an input left out of either one would not trigger a
// new layout.
void snapshot(Canvas::Node& n) {
  const RectTransform& r = *n.rect;
  n.fields[0] = r.anchorMin;
  n.fields[1] = r.anchorMax;
  n.fields[2] = r.anchoredPosition;
  n.fields[3] = r.sizeDelta;
  n.fields[4] = r.pivot;
  const Transform& t = r.transform();
  n.localPosition = t.localPosition();
  n.localRotation = t.localRotation();
  n.localScale = t.localScale();
  n.childHash = childHash(t);
}

bool differs(const Canvas::Node& n) {
  const RectTransform& r = *n.rect;
  const Transform& t = r.transform();
  const Quat& q = t.localRotation();
  return n.fields[0] != r.anchorMin || n.fields[1] != r.anchorMax ||
         n.fields[2] != r.anchoredPosition || n.fields[3] != r.sizeDelta ||
         n.fields[4] != r.pivot || !(n.localPosition == t.localPosition()) ||
         !(n.localScale == t.localScale()) || q.x != n.localRotation.x ||
         q.y != n.localRotation.y || q.z != n.localRotation.z || q.w != n.localRotation.w ||
         n.childHash != childHash(t);
}

RectTransform& rectOf(SceneObject& o) {
  static const TypeInfo& rectType = typeInfo<RectTransform>();
  // Tries an exact type match first; getComponent is the slower fallback before a RectTransform is
  // added.
  for (const auto& c : o.components())
    if (&c->type() == &rectType && c->alive()) return static_cast<RectTransform&>(*c);
  if (auto* r = o.getComponent<RectTransform>()) return *r;
  // Plain objects in a UI tree act as containers filling their parent.
  auto* r = o.addComponent<RectTransform>();
  r->stretchToParent();
  return *r;
}

// One pass over an object's components for everything the layout needs.
struct Parts {
  Graphic* graphic = nullptr;
  CanvasGroup* group = nullptr;
  RectMask* mask = nullptr;
  LayoutGroup* layout = nullptr;
  AspectRatioFitter* fitter = nullptr;
};

// Registered types rather than dynamic_cast: this runs for every element of every layout.
Parts partsOf(SceneObject& o) {
  static const TypeInfo& graphicType = typeInfo<Graphic>();
  static const TypeInfo& groupType = typeInfo<CanvasGroup>();
  static const TypeInfo& maskType = typeInfo<RectMask>();
  static const TypeInfo& layoutType = typeInfo<LayoutGroup>();
  static const TypeInfo& fitterType = typeInfo<AspectRatioFitter>();
  Parts p;
  // The first live component of each kind wins. Graphic and CanvasGroup are taken even when
  // disabled, while masks, layout groups and fitters count only when enabled, so the order of
  // these branches matters.
  for (const auto& up : o.components()) {
    Component* c = up.get();
    if (!c->alive()) continue;
    const TypeInfo& t = c->type();
    if (!p.graphic && t.isA(graphicType))
      p.graphic = static_cast<Graphic*>(c);
    else if (!p.group && t.isA(groupType))
      p.group = static_cast<CanvasGroup*>(c);
    else if (!c->enabled())
      continue;
    else if (!p.mask && t.isA(maskType))
      p.mask = static_cast<RectMask*>(c);
    else if (!p.layout && t.isA(layoutType))
      p.layout = static_cast<LayoutGroup*>(c);
    else if (!p.fitter && t.isA(fitterType))
      p.fitter = static_cast<AspectRatioFitter*>(c);
  }
  return p;
}

float zDegrees(const Transform& t) {
  const Quat& q = t.localRotation();
  if (q.x == 0 && q.y == 0 && q.z == 0) return 0.0f;  // the usual case: no rotation
  // A rotation purely about z has its half angle in z and w: z = w = 0.7071 gives 2 * 45 = 90
  // degrees.
  if (q.x == 0 && q.y == 0) return 2.0f * std::atan2(q.z, q.w) * math::rad2deg;
  return t.localEulerAngles().z;
}

// Expresses the wanted size through sizeDelta, which is added to the span between the anchors.
// With ratio 2, width 200 and vertical anchors spanning 400, the height must be 100, so
// sizeDelta.y becomes 100 - 400 = -300.
void applyFitter(RectTransform& r, const Rect& parent, AspectRatioFitter* f) {
  if (!f || f->aspectMode == AspectMode::None || f->aspectRatio <= 0) return;
  const float ratio = f->aspectRatio;
  auto spanOf = [&](int axis) {
    return (axis == 0 ? parent.width : parent.height) * (r.anchorMax[axis] - r.anchorMin[axis]);
  };
  switch (f->aspectMode) {
    case AspectMode::WidthControlsHeight: {
      const float w = spanOf(0) + r.sizeDelta.x;
      r.sizeDelta.y = w / ratio - spanOf(1);
      break;
    }
    case AspectMode::HeightControlsWidth: {
      const float h = spanOf(1) + r.sizeDelta.y;
      r.sizeDelta.x = h * ratio - spanOf(0);
      break;
    }
    case AspectMode::FitInParent:
    case AspectMode::EnvelopeParent: {
      const bool fit = f->aspectMode == AspectMode::FitInParent;
      float w = parent.width, h = w / ratio;
      // Starts from the parent's width and switches to its height if the result overflows (fit) or
      // falls short (envelope). For a 400 x 300 parent and ratio 2, fit keeps 400 x 200, while
      // envelope takes 600 x 300.
      if (fit ? h > parent.height : h < parent.height) {
        h = parent.height;
        w = h * ratio;
      }
      r.anchorMin = Vec2::zero();
      r.anchorMax = Vec2::one();
      r.anchoredPosition = Vec2::zero();
      r.sizeDelta = {w - parent.width, h - parent.height};
      break;
    }
    case AspectMode::None:
      break;
  }
}

Rect intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
  const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  // Rects that do not overlap give a zero size, not a negative one: x ranges 0..10 and 20..30
  // yield x0 = 20 and a right edge raised from 10 to 20.
  return Rect::minMax(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

}  // namespace

void UiLayout::visit(Canvas& canvas, RectTransform& r, int parent, const Affine2& parentMap,
                     const Rect& parentRect, bool isRoot) {
  std::vector<Canvas::Node>& nodes = canvas.nodes_;
  Transform& t = r.transform();
  Affine2 map = parentMap;
  const Parts parts = partsOf(r.object());
  // The root skips this block because run() has already set its rect and transform from the
  // screen.
  if (!isRoot) {
    applyFitter(r, parentRect, parts.fitter);
    const Vec2 aMin{parentRect.x + parentRect.width * r.anchorMin.x,
                    parentRect.y + parentRect.height * r.anchorMin.y};
    const Vec2 aMax{parentRect.x + parentRect.width * r.anchorMax.x,
                    parentRect.y + parentRect.height * r.anchorMax.y};
    // The point between the anchors, at the pivot's fraction, that anchoredPosition is measured
    // from.
    const Vec2 ref = aMin + scale(aMax - aMin, r.pivot);
    // Code moved the Transform (or re-parented it keeping its place): take that position.
    const Vec3 lp = t.localPosition();
    // written_ is the position set by the previous pass, so a difference means something else
    // moved the element. laidOut_ excludes the first pass, when there is nothing to compare with.
    // With ref at 0, a move from 10 to 15 makes anchoredPosition 15.
    if (r.laidOut_ && (lp.x != r.written_.x || lp.y != r.written_.y))
      r.anchoredPosition = Vec2{lp.x, lp.y} - ref;
    const Vec2 cornerMin = aMin + r.offsetMin();
    const Vec2 cornerMax = aMax + r.offsetMax();
    const Vec2 size = cornerMax - cornerMin;
    const Vec2 pivotPos = ref + r.anchoredPosition;
    // The local rect has the pivot at its origin: size 100 x 40 with pivot 0.5 gives {-50, -20,
    // 100, 40}. Children receive it as parentRect, in the same space as map.
    r.rect_ = {-r.pivot.x * size.x, -r.pivot.y * size.y, size.x, size.y};
    const Vec3 s = t.localScale();
    map = parentMap * Affine2::trs(pivotPos, zDegrees(t), {s.x, s.y});
    t.setLocalPosition({pivotPos.x, pivotPos.y, lp.z});
    r.written_ = pivotPos;
    r.laidOut_ = true;
  }
  r.toScreen_ = map;
  r.fromScreen_ = map.inverse();

  const int index = static_cast<int>(nodes.size());
  nodes.emplace_back();
  {
    // This reference must not outlive the block: visiting children grows nodes and may reallocate
    // it, so later code uses the index.
    Canvas::Node& n = nodes.back();
    n.rect = &r;
    n.parent = parent;
    n.graphic = parts.graphic;
    n.group = parts.group;
    n.masks = parts.mask != nullptr;
    if (parent >= 0 && nodes[parent].hasClip) {
      n.hasClip = true;
      n.clip = nodes[parent].clip;
    }
    if (n.masks) {
      const Rect own = r.screenRect();
      // Nested masks narrow the clip inherited from the parent, and elements without a mask pass
      // it on unchanged.
      n.clip = n.hasClip ? intersect(n.clip, own) : own;
      n.hasClip = true;
    }
  }

  std::vector<RectTransform*> kids;
  kids.reserve(t.childCount());
  for (Transform* c : t.children())
    if (c->object().activeSelf()) kids.push_back(&rectOf(c->object()));
  // Runs before the children are visited, so whatever it writes to them is turned into rects in
  // the same pass.
  if (parts.layout) parts.layout->arrange(r, kids);
  for (RectTransform* k : kids) visit(canvas, *k, index, map, r.rect_, false);
  snapshot(nodes[index]);  // after the children: a layout group may have written them
}

bool UiLayout::changed(const Canvas& canvas, Vec2 screen) {
  // Cheap canvas-wide checks come first; an empty node list means no layout has been made yet.
  if (canvas.dirty_ || canvas.nodes_.empty() || screen != canvas.screen_ ||
      canvas.referenceResolution != canvas.seenReference_ ||
      canvas.matchWidthOrHeight != canvas.seenMatch_)
    return true;
  for (const Canvas::Node& n : canvas.nodes_)
    if (differs(n)) return true;
  return false;
}

void UiLayout::run(Canvas& canvas, Vec2 screen) {
  const Vec2 ref{std::max(canvas.referenceResolution.x, 1.0f),
                 std::max(canvas.referenceResolution.y, 1.0f)};
  const float m = std::clamp(canvas.matchWidthOrHeight, 0.0f, 1.0f);
  // Blending the logarithms makes opposite scales cancel: twice the width and half the height at m
  // = 0.5 give a factor of 1. A reference of 800 x 600 on a 1600 x 600 screen gives 2^0.5, about
  // 1.41. The minimum of 1 keeps the logarithms finite for a zero-sized screen.
  const float logW = std::log2(std::max(screen.x, 1.0f) / ref.x),
              logH = std::log2(std::max(screen.y, 1.0f) / ref.y);
  canvas.scaleFactor_ = std::exp2(logW + (logH - logW) * m);
  canvas.size_ = screen / canvas.scaleFactor_;
  canvas.screen_ = screen;
  canvas.seenReference_ = canvas.referenceResolution;
  canvas.seenMatch_ = canvas.matchWidthOrHeight;

  RectTransform& root = rectOf(canvas.object());
  // Centred on the origin to match the pivot of 0.5 and the mapping to the screen centre.
  root.rect_ = {-canvas.size_.x * 0.5f, -canvas.size_.y * 0.5f, canvas.size_.x, canvas.size_.y};
  root.sizeDelta = canvas.size_;
  root.anchorMin = root.anchorMax = root.pivot = {0.5f, 0.5f};
  root.anchoredPosition = Vec2::zero();
  Transform& t = canvas.transform();
  // The canvas sits at the screen centre at its scale, so Transform world
  // positions of UI objects read in screen pixels (with an identity parent).
  t.setLocalPosition({screen.x * 0.5f, screen.y * 0.5f, 0.0f});
  t.setLocalScale({canvas.scaleFactor_, canvas.scaleFactor_, 1.0f});
  t.setLocalRotation(Quat::identity());
  const Affine2 map = Affine2::trs(screen * 0.5f, 0.0f, {canvas.scaleFactor_, canvas.scaleFactor_});

  canvas.nodes_.clear();
  visit(canvas, root, -1, map, root.rect_, true);
  // Cleared last, so a flag raised by the pass's own changes does not cause another layout.
  canvas.dirty_ = false;
  ++canvas.layoutCount_;
}

}  // namespace vg
