// Per-frame costs of the HUD screens: a feed frame with lines waiting and
// shown, the hidden dialog, the closed pause panel and the danger pulse.
// Each reports allocations per frame, which should be 0.
#include <benchmark/benchmark.h>

#include <string>

#include "AllocationCount.h"
#include "controls_camera/BackButton.h"
#include "core/GameplayUtils.h"
#include "core/MenuPanelManager.h"
#include "core/PoolManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "ui/DangerIndicator.h"
#include "ui/InGameLogManager.h"
#include "ui/UIGame.h"
#include "ui/UniversalYesNoPanel.h"

namespace {

// Call it after the loop, when iterations() holds the final count. The caller works out the
// allocation difference as the argument, so what the counter entry itself allocates is left out.
void perFrame(benchmark::State& state, long allocations) {
  state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocations) /
                                                      static_cast<double>(state.iterations()));
}

void BM_FeedFrameTenWaitingThreeShown(benchmark::State& state) {
  vg::TestWorld world;
  world.add<PoolManager>("PoolManager");
  vg::SceneObject* panel = world.create("Panel");
  panel->addComponent<vg::RectTransform>();
  auto* start = world.add<vg::RectTransform>("Start");
  vg::SceneObject* sample = world.create("LogLine");
  sample->addComponent<vg::RectTransform>();
  sample->addComponent<vg::Text>();
  sample->setActive(false);
  auto* feed = world.add<InGameLogManager>("Feed");
  feed->TextSample = sample->getComponent<vg::Text>();
  feed->InGameLogPanel = panel;
  feed->StartTextPosition = start;
  // Far longer than the run, so the shown lines do not expire and their count stays at three.
  feed->MessageLifeTime = 1e6f;
  for (int i = 0; i < 13; ++i) feed->RegisterNewMessage(MessageType::Money, std::to_string(i));
  // Three shown, then the pace is held so the ten others keep waiting.
  world.seconds(1.1f);
  feed->StartedShowTime = 1e6f;
  // Checks the split the loop relies on: of 13 messages, 3 shown and 10 waiting. Any other split
  // marks the run as an error.
  if (feed->ShownCount() != 3 || feed->WaitingCount() != 10) state.SkipWithError("set-up");
  const long before = gAllocations;
  // Calls the feed alone: the engine is not stepped, so no other component's update is in the
  // figure.
  for (auto _ : state) feed->update();
  perFrame(state, gAllocations - before);
  state.counters["shown"] = static_cast<double>(feed->ShownCount());
  state.counters["waiting"] = static_cast<double>(feed->WaitingCount());
}
BENCHMARK(BM_FeedFrameTenWaitingThreeShown);

void BM_FeedLineThroughAWarmPool(benchmark::State& state) {
  vg::TestWorld world;
  auto* pool = world.add<PoolManager>("PoolManager");
  vg::SceneObject* panel = world.create("Panel");
  panel->addComponent<vg::RectTransform>();
  auto* start = world.add<vg::RectTransform>("Start");
  vg::SceneObject* sample = world.create("LogLine");
  sample->addComponent<vg::RectTransform>();
  sample->addComponent<vg::Text>();
  sample->setActive(false);
  auto* feed = world.add<InGameLogManager>("Feed");
  feed->TextSample = sample->getComponent<vg::Text>();
  feed->InGameLogPanel = panel;
  feed->StartTextPosition = start;
  // No wait between lines, where the benchmark above uses a huge value to hold them back.
  feed->StartedShowTime = 0.0f;
  feed->MaxMessageCount = 1;  // each line goes back to the pool in the frame it appears
  // Made once outside the loop, so building the string is not timed.
  const std::string text = "Sedan";
  // Eight rounds run the pool in before its object count is read.
  for (int i = 0; i < 8; ++i) {
    feed->RegisterNewMessage(MessageType::SitInCar, text);
    world.frames(1);
  }
  const int made = pool->TotalItemsCount;
  // One message per frame keeps lines from piling up in the queue while the timing runs.
  for (auto _ : state) {
    feed->RegisterNewMessage(MessageType::SitInCar, text);
    world.frames(1);
  }
  // A total for the run, not per iteration: 0 means the pool made no new object for any timed
  // line.
  state.counters["objects made"] = static_cast<double>(pool->TotalItemsCount - made);
}
BENCHMARK(BM_FeedLineThroughAWarmPool);

void BM_HiddenDialogFrame(benchmark::State& state) {
  vg::TestWorld world;
  vg::SceneObject* root = world.create("Dialog");
  vg::SceneObject* content = world.create("Content", root);
  auto* dialog = root->addComponent<UniversalYesNoPanel>();
  dialog->Content = content;
  // Only the content is hidden; the root stays active, so the dialog component is still updated
  // and its idle cost is measured.
  content->setActive(false);
  world.frames(2);
  // Two frames have passed, so first-frame work is not counted. From here whole world frames are,
  // engine included, not just the dialog's update.
  const long before = gAllocations;
  for (auto _ : state) world.frames(1);
  perFrame(state, gAllocations - before);
}
BENCHMARK(BM_HiddenDialogFrame);

void BM_ClosedPausePanelFrame(benchmark::State& state) {
  vg::TestWorld world;
  auto* hud = world.add<vg::Animator>("Hud");
  auto* pause = world.add<vg::Animator>("Pause");
  auto* resume = world.add<vg::Button>("Resume", &pause->object());
  resume->object().addComponent<Game::GlobalComponent::BackButton>();
  auto* menu = world.add<vg::Button>("Menu", &hud->object());
  menu->object().addComponent<Game::GlobalComponent::BackButton>();
  // The Resume button is a child of this object and goes inactive with it, while the Menu button
  // under the HUD stays active: one back button in each state.
  pause->object().setActive(false);
  auto* panels = world.add<MenuPanelManager>("Panels");
  panels->FirstOpen = hud;
  auto* ui = panels->object().addComponent<UIGame>();
  ui->PanelManager = panels;
  ui->PausePanel = pause;
  world.frames(2);
  const long before = gAllocations;
  for (auto _ : state) world.frames(1);
  perFrame(state, gAllocations - before);
}
BENCHMARK(BM_ClosedPausePanelFrame);

void BM_DangerPulseFrame(benchmark::State& state) {
  vg::TestWorld world;
  vg::SceneObject* panel = world.create("Panel");
  panel->addComponent<vg::RectTransform>();
  panel->addComponent<vg::UiImage>();
  vg::SceneObject* host = world.create("Danger");
  // Kept inactive until Panel is set, so the indicator wakes with its panel in place; Activate
  // comes after that.
  host->setActive(false);
  auto* danger = host->addComponent<DangerIndicator>();
  danger->Panel = panel;
  host->setActive(true);
  danger->Activate("You are drowning.");
  world.frames(2);
  const long before = gAllocations;
  // As with the feed, only this component's update runs, where the dialog and pause panel are
  // measured by whole frames.
  for (auto _ : state) danger->update();
  perFrame(state, gAllocations - before);
}
BENCHMARK(BM_DangerPulseFrame);

}  // namespace
