#pragma once
// The UI service: keeps the canvases, lays them out when something changed,
// answers UI raycasts, turns touches and the mouse into pointer events for
// the objects under them, and hands the frame's UI geometry to the renderer
// (headless: no drawing work at all). engine.service<UiSystem>().
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/Vec2.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiDrawList.h"

namespace vg {

class Canvas;
class Graphic;
class RectTransform;

struct UiHit {
  SceneObject* object = nullptr;
  Graphic* graphic = nullptr;
  Canvas* canvas = nullptr;
};

class UiSystem : public EngineModule {
 public:
  explicit UiSystem(Engine& engine);
  ~UiSystem() override;
  static UiSystem& current();

  float dragThreshold = 10.0f;  // pixels a press moves before it becomes a drag
  float doubleClickTime = 0.3f;

  // Screen size the canvases scale to (the platform's, unless set).
  Vec2 screenSize() const;
  void setScreenSize(Vec2 size) { screenOverride_ = size; }

  // Lays out every canvas that changed; cheap when none did.
  void ensureLayout();
  int layoutCount() const { return layouts_; }

  // Every raycast target under a screen point, topmost first.
  std::vector<UiHit> raycastAll(Vec2 screen);
  void raycastAll(Vec2 screen, std::vector<UiHit>& out);  // reusing out's storage
  SceneObject* raycastTop(Vec2 screen);
  bool pointerOverUi(Vec2 screen) { return raycastTop(screen) != nullptr; }

  // Scripts and tests: a full press (enter, down, up, click, exit) delivered
  // to an object as if a finger tapped its centre. False, with a reason, when
  // the object is inactive or nothing on it or above it handles a press.
  bool press(SceneObject& target, std::string* error = nullptr);

  // Fills a draw list with every visible canvas (what render() submits).
  void buildDrawList(UiDrawList& list);
  const UiDrawList& lastDrawList() const { return drawList_; }

  // The pointer state of a pointer id, if it is down or hovering.
  const PointerEventData* pointer(int pointerId) const;

  // Canvases register themselves.
  void addCanvas(Canvas* canvas);
  void removeCanvas(Canvas* canvas);
  // Marks the canvas above o for layout (components that change the layout call it).
  static void markDirty(SceneObject& o);

  int order() const override { return -50; }  // after Input
  void frameStart() override;
  void render() override;
  void objectDestroyed(SceneObject&) override;

 private:
  struct PointerState {
    PointerEventData data;
    bool down = false;
    bool seen = false;
  };
  void sortCanvases();
  void processPointer(int id, Vec2 position, bool pressed, bool released, bool isTouch,
                      bool canceled);
  void updateHover(PointerEventData& data, SceneObject* hit);
  void processPress(PointerState& s);
  void processRelease(PointerState& s, bool canceled);
  void processMove(PointerState& s);

  Engine& engine_;
  std::vector<Canvas*> canvases_;
  bool canvasOrderDirty_ = true;
  Vec2 screenOverride_{0, 0};
  std::unordered_map<int, PointerState> pointers_;
  UiDrawList drawList_;
  std::vector<float> scratchAlpha_;
  std::vector<char> scratchBlocks_;
  std::vector<UiHit> scratchHits_;
  int layouts_ = 0;
};

}  // namespace vg
