/*
 * Runs the UI frame: frameStart brings the layout up to date and turns touches and the mouse into
 * pointer events, and render draws from the canvases' node lists. Raycasts and drawing call
 * ensureLayout first, because those lists are only good after the dirty canvases were laid out
 * again. Each pointer id keeps a PointerState in pointers_, and processPointer takes it through
 * raycast, hover, press or move, and then release. press() sends its events through the same steps
 * with a temporary state.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiPainter.h"

#if __has_include("engine/render/Renderer.h")
#include "engine/render/Renderer.h"
// Set only when the renderer header is present, so the file also builds without one and render()
// then keeps just the layout.
#define VG_HAVE_RENDERER 1
#endif

namespace vg {

namespace {
// These ids share the pointers_ key space with finger ids, so they must stay distinct from them.
constexpr int kMousePointer = -1;
constexpr int kScriptPointer = -100;

// Objects from o up to the root, o first.
std::vector<SceneObject*> chainOf(SceneObject* o) {
  // A null object gives an empty chain, so hovering from or to nothing needs no special case in
  // updateHover.
  std::vector<SceneObject*> out;
  for (Transform* t = o ? &o->transform() : nullptr; t; t = t->parent())
    out.push_back(&t->object());
  return out;
}
}  // namespace

UiSystem::UiSystem(Engine& engine) : engine_(engine) {
  // Made now rather than from frameStart, which runs while the engine walks its modules.
  engine.service<Input>();
}
UiSystem::~UiSystem() = default;

UiSystem& UiSystem::current() {
  return Engine::current().service<UiSystem>();
}

Vec2 UiSystem::screenSize() const {
  // Both sides must be positive; the default of 0, 0 therefore means the platform's size.
  if (screenOverride_.x > 0 && screenOverride_.y > 0) return screenOverride_;
  return {static_cast<float>(engine_.platform().screenWidth()),
          static_cast<float>(engine_.platform().screenHeight())};
}

void UiSystem::addCanvas(Canvas* canvas) {
  // Adding a canvas twice keeps one entry and only asks for another sort.
  if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end())
    canvases_.push_back(canvas);
  canvasOrderDirty_ = true;
}

void UiSystem::removeCanvas(Canvas* canvas) {
  std::erase(canvases_, canvas);
  // Its subtree may be part of an outer canvas now.
  for (Canvas* c : canvases_) c->setDirty();
}

void UiSystem::markDirty(SceneObject& o) {
  // The walk goes on past the nearest canvas, because a nested canvas is laid out by its outer
  // one, which has to be dirty too.
  for (Transform* t = &o.transform(); t; t = t->parent())
    if (auto* c = t->object().getComponent<Canvas>()) c->setDirty();
}

void UiSystem::objectDestroyed(SceneObject&) {
  // Node lists may point into the object: rebuild before anyone walks them.
  for (Canvas* c : canvases_) c->setDirty();
}

void UiSystem::sortCanvases() {
  // A stable sort keeps canvases of equal sortOrder in their present order, so they don't swap
  // places from one sort to the next.
  std::stable_sort(canvases_.begin(), canvases_.end(),
                   [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
  canvasOrderDirty_ = false;
}

void UiSystem::ensureLayout() {
  if (canvasOrderDirty_) sortCanvases();
  const Vec2 screen = screenSize();
  // sortOrder is a plain field that can change without notice, so neighbours are compared on each
  // call. Orders 0, 5, 2 raise the flag at the last pair.
  for (size_t i = 1; i < canvases_.size() && !canvasOrderDirty_; ++i)
    if (canvases_[i - 1]->sortOrder > canvases_[i]->sortOrder) canvasOrderDirty_ = true;
  if (canvasOrderDirty_) sortCanvases();
  for (Canvas* c : canvases_) {
    // Nested canvases are laid out inside their outer one.
    if (c->transform().parent() && c->transform().parent()->object().getComponentInParent<Canvas>())
      continue;
    if (UiLayout::changed(*c, screen)) {
      UiLayout::run(*c, screen);
      ++layouts_;
    }
  }
}

std::vector<UiHit> UiSystem::raycastAll(Vec2 screen) {
  std::vector<UiHit> hits;
  raycastAll(screen, hits);
  return hits;
}

void UiSystem::raycastAll(Vec2 screen, std::vector<UiHit>& hits) {
  ensureLayout();
  hits.clear();
  for (auto it = canvases_.rbegin(); it != canvases_.rend(); ++it) {
    Canvas* canvas = *it;
    const auto& nodes = canvas->nodes();
    if (nodes.empty()) continue;
    // Pointer blocking flows down from the groups.
    scratchBlocks_.assign(nodes.size(), 1);
    for (size_t i = 0; i < nodes.size(); ++i) {
      const Canvas::Node& n = nodes[i];
      // One forward pass is enough only because a parent stands before its children in the node
      // list, so its entry is final here.
      char blocks = n.parent >= 0 ? scratchBlocks_[n.parent] : 1;
      // A group that ignores its parents starts again from 1: under a non-blocking parent it still
      // blocks if its own blocksRaycasts is set.
      if (n.group && n.group->enabled())
        blocks = (n.group->ignoreParentGroups ? 1 : blocks) && n.group->blocksRaycasts;
      scratchBlocks_[i] = blocks;
    }
    // Nodes are in drawing order, so walking them backwards, as with the canvases, puts the
    // topmost hit first; raycastTop relies on that.
    for (size_t k = nodes.size(); k-- > 0;) {
      const Canvas::Node& n = nodes[k];
      Graphic* g = n.graphic;
      if (!g || !g->isActiveAndEnabled() || !g->raycastTarget || !scratchBlocks_[k]) continue;
      // The clip is in screen pixels and is tested before the point is mapped; the rect and
      // hitTest work in the element's local units.
      if (n.hasClip && !n.clip.contains(screen)) continue;
      const Vec2 local = n.rect->screenToLocal(screen);
      if (!n.rect->rect().contains(local) || !g->hitTest(local)) continue;
      hits.push_back({&g->object(), g, canvas});
    }
  }
}

SceneObject* UiSystem::raycastTop(Vec2 screen) {
  // The pointers are tested every frame: the hit list keeps its storage.
  raycastAll(screen, scratchHits_);
  return scratchHits_.empty() ? nullptr : scratchHits_.front().object;
}

const PointerEventData* UiSystem::pointer(int pointerId) const {
  // The returned address lies inside the map entry, so it holds only until frameStart erases that
  // pointer.
  auto it = pointers_.find(pointerId);
  return it == pointers_.end() ? nullptr : &it->second.data;
}

void UiSystem::updateHover(PointerEventData& data, SceneObject* hit) {
  SceneObject* old = data.pointerEnter.get();
  if (old == hit) return;
  // Exit the objects left, enter the ones entered; the shared ancestors stay.
  const auto oldChain = chainOf(old);
  const auto newChain = chainOf(hit);
  for (SceneObject* o : oldChain) {
    // Above the first shared object both chains are the same, so the walk can stop. Moving from
    // A/B/C to A/B/D exits C and enters D, while B and A hear nothing.
    if (std::find(newChain.begin(), newChain.end(), o) != newChain.end()) break;
    ui::execute<PointerExitHandler>(o, [&](PointerExitHandler& h) { h.onPointerExit(data); });
  }
  // Changed between the two loops, so exit handlers still see the old object and enter handlers
  // the new one.
  data.pointerEnter = hit;
  for (SceneObject* o : newChain) {
    if (std::find(oldChain.begin(), oldChain.end(), o) != oldChain.end()) break;
    ui::execute<PointerEnterHandler>(o, [&](PointerEnterHandler& h) { h.onPointerEnter(data); });
  }
}

void UiSystem::processPress(PointerState& s) {
  PointerEventData& e = s.data;
  SceneObject* hit = e.hitObject.get();
  e.eligibleForClick = true;
  e.delta = Vec2::zero();
  e.dragging = false;
  // Reset before any handler runs, so a handler can turn it off for this press and have
  // processMove begin the drag without the threshold.
  e.useDragThreshold = true;
  e.pressPosition = e.position;
  e.used = false;
  SceneObject* press = ui::executeHierarchy<PointerDownHandler>(
      hit, [&](PointerDownHandler& h) { h.onPointerDown(e); });
  // An object that handles clicks but not the down event still becomes the press target, or
  // processRelease would have nothing to click.
  if (!press) press = ui::handlerInParents<PointerClickHandler>(hit);
  const float now = Time::unscaledTime();
  if (press && press == e.pointerPress.get() && now - e.clickTime < doubleClickTime)
    ++e.clickCount;
  else
    e.clickCount = 1;
  e.clickTime = now;
  e.pointerPress = press;
  e.rawPointerPress = hit;
  // The drag target is looked up apart from the press target and can be another object, such as a
  // scrolling parent of a button.
  SceneObject* drag = ui::handlerInParents<DragHandler>(hit);
  e.pointerDrag = drag;
  if (drag)
    ui::execute<InitializePotentialDragHandler>(
        drag, [&](InitializePotentialDragHandler& h) { h.onInitializePotentialDrag(e); });
  s.down = true;
}

void UiSystem::processRelease(PointerState& s, bool canceled) {
  PointerEventData& e = s.data;
  SceneObject* press = e.pointerPress.get();
  ui::execute<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.onPointerUp(e); });
  // A click needs the release to resolve to the pressed object, so sliding off it before lifting
  // gives none.
  SceneObject* clickTarget = ui::handlerInParents<PointerClickHandler>(e.hitObject.get());
  // Canceling suppresses only the click; the up and end-drag events still go out so handlers can
  // finish what they began.
  if (!canceled && press && press == clickTarget && e.eligibleForClick)
    ui::execute<PointerClickHandler>(press, [&](PointerClickHandler& h) { h.onPointerClick(e); });
  if (SceneObject* drag = e.pointerDrag.get(); drag && e.dragging)
    ui::execute<EndDragHandler>(drag, [&](EndDragHandler& h) { h.onEndDrag(e); });
  e.eligibleForClick = false;
  e.pointerPress.reset();
  e.rawPointerPress.reset();
  e.pointerDrag.reset();
  e.dragging = false;
  s.down = false;
}

void UiSystem::processMove(PointerState& s) {
  PointerEventData& e = s.data;
  SceneObject* drag = e.pointerDrag.get();
  if (!s.down || !drag) return;
  // Distance is measured from the press position, not per frame: with a threshold of 10, steps of
  // 3 pixels in one direction begin the drag on the fourth, at 12.
  if (!e.dragging &&
      (!e.useDragThreshold || distance(e.position, e.pressPosition) >= dragThreshold)) {
    ui::execute<BeginDragHandler>(drag, [&](BeginDragHandler& h) { h.onBeginDrag(e); });
    e.dragging = true;
  }
  // A held but motionless drag sends no onDrag.
  if (!e.dragging || e.delta == Vec2::zero()) return;
  // A drag taken by something other than the pressed object cancels the press.
  if (SceneObject* press = e.pointerPress.get(); press && press != drag) {
    ui::execute<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.onPointerUp(e); });
    e.eligibleForClick = false;
    e.pointerPress.reset();
    e.rawPointerPress.reset();
  }
  ui::execute<DragHandler>(drag, [&](DragHandler& h) { h.onDrag(e); });
}

void UiSystem::processPointer(int id, Vec2 position, bool pressed, bool released, bool isTouch,
                              bool canceled) {
  PointerState& s = pointers_[id];
  s.seen = true;
  PointerEventData& e = s.data;
  // A pointer that is neither down nor over anything counts as new too, so its delta is zero
  // instead of a jump from an old position.
  const bool first = e.pointerId != id || (!s.down && !e.pointerEnter);
  e.pointerId = id;
  e.delta = first ? Vec2::zero() : position - e.position;
  e.position = position;
  SceneObject* hit = raycastTop(position);
  e.hitObject = hit;
  // A finger hovers only while it presses, whereas the mouse hovers all the time. On the release
  // frame s.down is still set, so hover is current before the release.
  if (!isTouch || pressed || s.down) updateHover(e, hit);
  if (pressed)
    processPress(s);
  else
    processMove(s);
  // Tested after the press, so a button that went down and up within one frame still gets both.
  if (released && s.down) processRelease(s, canceled);
  // A finger that lifts leaves the objects it was over.
  if (isTouch && released) updateHover(e, nullptr);
}

void UiSystem::frameStart() {
  ensureLayout();
  Input* input = &engine_.service<Input>();
  // processPointer sets seen again for each pointer that reports this frame; those left unset are
  // the vanished ones below.
  for (auto& [id, s] : pointers_) s.seen = false;
  for (const Touch& t : input->touches()) {
    const bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    processPointer(t.fingerId, t.position, t.phase == TouchPhase::Began, ended, true,
                   t.phase == TouchPhase::Canceled);
  }
  if (input->mousePresent() && !input->mouseActsAsTouch) {
    processPointer(kMousePointer, input->mousePosition(), input->getMouseButtonDown(0),
                   input->getMouseButtonUp(0), false, false);
  }
  // Pointers that vanished without an end (focus loss) are released quietly.
  for (auto it = pointers_.begin(); it != pointers_.end();) {
    if (!it->second.seen && it->first != kScriptPointer) {
      // Passing canceled means up and end-drag are sent but no click.
      if (it->second.down) processRelease(it->second, true);
      updateHover(it->second.data, nullptr);
      // erase returns the next entry, so the iterator advances by itself only in the other branch.
      it = pointers_.erase(it);
    } else {
      ++it;
    }
  }
}

bool UiSystem::press(SceneObject& target, std::string* error) {
  if (!target.activeInHierarchy()) {
    if (error) *error = std::string(1, '\'').append(target.path()).append("' is not active");
    return false;
  }
  ensureLayout();
  if (!ui::handlerInParents<PointerDownHandler>(&target) &&
      !ui::handlerInParents<PointerClickHandler>(&target)) {
    if (error) *error = "nothing at or above '" + target.path() + "' takes a press";
    return false;
  }
  // A local state leaves the real pointers in pointers_ undisturbed, and processMove is not
  // called, so no drag can begin.
  PointerState s;
  PointerEventData& e = s.data;
  e.pointerId = kScriptPointer;
  if (auto* r = target.getComponent<RectTransform>()) e.position = r->screenCenter();
  // The target is set directly without a raycast, so one that is covered or off screen gets the
  // press as well.
  e.hitObject = &target;
  updateHover(e, &target);
  processPress(s);
  processRelease(s, false);
  updateHover(e, nullptr);
  return true;
}

void UiSystem::buildDrawList(UiDrawList& list) {
  ensureLayout();
  list.clear();
  UiPainter painter(list, screenSize().y);
  for (Canvas* canvas : canvases_) {
    if (canvas->transform().parent() &&
        canvas->transform().parent()->object().getComponentInParent<Canvas>())
      continue;
    const auto& nodes = canvas->nodes();
    scratchAlpha_.assign(nodes.size(), 1.0f);
    for (size_t i = 0; i < nodes.size(); ++i) {
      const Canvas::Node& n = nodes[i];
      // Alphas multiply down the tree: a 0.5 group inside a 0.5 group draws at 0.25, or at 0.5 if
      // it ignores its parents.
      float a = n.parent >= 0 ? scratchAlpha_[n.parent] : 1.0f;
      if (n.group && n.group->enabled())
        a = (n.group->ignoreParentGroups ? 1.0f : a) * n.group->alpha;
      // Stored before the node can be skipped, because its children read it even when it has no
      // graphic of its own.
      scratchAlpha_[i] = a;
      Graphic* g = n.graphic;
      if (!g || !g->isActiveAndEnabled() || a <= 0.0f) continue;
      painter.setElement(n.rect->localToScreen(), a, n.hasClip ? &n.clip : nullptr, g->stateTint);
      g->paint(painter);
    }
  }
}

void UiSystem::render() {
#ifdef VG_HAVE_RENDERER
  if (Renderer* renderer = engine_.findService<Renderer>()) {
    // Filling the member reuses its storage and lets lastDrawList() return what was submitted.
    buildDrawList(drawList_);
    renderer->submitUi(drawList_);
    return;
  }
#endif
  // Headless: layout stays current for raycasts; nothing is drawn.
  ensureLayout();
}

}  // namespace vg
