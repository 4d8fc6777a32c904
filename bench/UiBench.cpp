// UI costs per frame on a 500-element canvas: the change check of a frame
// where nothing moved, a full layout, and hit-testing a point.
#include <benchmark/benchmark.h>

#include "engine/input/Input.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"

namespace {

// The 50 panels and their 450 items make the 500 entries of rects; the root canvas is not among
// them. The pointers are borrowed from world, which owns the objects. The constructor ends with a
// layout, so a benchmark starts from a canvas that is already laid out.
struct Canvas500 {
  vg::TestWorld world;
  vg::Canvas* canvas;
  std::vector<vg::RectTransform*> rects;
  Canvas500() {
    auto* root = world.create("Canvas");
    canvas = root->addComponent<vg::Canvas>();
    // 50 panels of 9 children: a menu-heavy screen.
    for (int p = 0; p < 50; ++p) {
      auto* panel = world.create("Panel", root);
      auto* pr = panel->addComponent<vg::RectTransform>();
      // Ten columns by five rows: panel 23 is column 3, row 2, at x = 3 * 180 - 900 = -360 and y =
      // 2 * 200 - 400 = 0.
      pr->anchoredPosition = {static_cast<float>(p % 10) * 180 - 900,
                              static_cast<float>(p / 10) * 200 - 400};
      pr->sizeDelta = {170, 190};
      panel->addComponent<vg::UiImage>();
      rects.push_back(pr);
      for (int c = 0; c < 9; ++c) {
        auto* item = world.create("Item", panel);
        auto* r = item->addComponent<vg::RectTransform>();
        // A three by three grid around the panel's anchor: item 5 is column 2, row 1, at (50, 0).
        r->anchoredPosition = {static_cast<float>(c % 3) * 50 - 50,
                               static_cast<float>(c / 3) * 55 - 55};
        r->sizeDelta = {45, 50};
        item->addComponent<vg::UiImage>();
        // Only the middle item is a button, which makes 50 on the canvas.
        if (c == 4) item->addComponent<vg::Button>();
        rects.push_back(r);
      }
    }
    ui().ensureLayout();
  }
  vg::UiSystem& ui() { return world.engine().service<vg::UiSystem>(); }
};

void BM_UiUnchangedFrameCheck(benchmark::State& state) {
  Canvas500 c;
  for (auto _ : state) c.ui().ensureLayout();
  state.counters["elements"] = static_cast<double>(c.canvas->nodes().size());
  // Tells whether the loop stayed on the cheap path: a count that grows with the iterations would
  // mean full layouts were being timed.
  state.counters["layouts"] = c.canvas->layoutCount();
}
BENCHMARK(BM_UiUnchangedFrameCheck);

void BM_UiLayoutAfterChange(benchmark::State& state) {
  Canvas500 c;
  float x = 0;
  for (auto _ : state) {
    // x grows on each pass because writing the same value again would leave nothing changed to lay
    // out. The first panel is moved, so its nine children depend on the change too.
    c.rects[0]->anchoredPosition.x = (x += 1);
    c.ui().ensureLayout();
  }
  state.counters["elements"] = static_cast<double>(c.canvas->nodes().size());
}
BENCHMARK(BM_UiLayoutAfterChange);

void BM_UiLayoutAndHitTest(benchmark::State& state) {
  Canvas500 c;
  float x = 0;
  for (auto _ : state) {
    c.rects[0]->anchoredPosition.x = (x += 1);
    // No ensureLayout call here, so any layout the query needs is part of its own time.
    // DoNotOptimize keeps the unused result from being optimised away.
    benchmark::DoNotOptimize(c.ui().raycastAll({960, 540}));
  }
}
BENCHMARK(BM_UiLayoutAndHitTest);

void BM_UiFrameWithPointer(benchmark::State& state) {
  Canvas500 c;
  auto& input = c.world.engine().service<vg::Input>();
  // Sent once, so the pointer rests at this point while whole engine frames are timed.
  input.mouseMoveEvent({900, 500});
  for (auto _ : state) c.world.engine().frame(1.0f / 60.0f);
}
BENCHMARK(BM_UiFrameWithPointer);

}  // namespace
