// Game-thread cost of a frame with 64 sources playing on the headless
// (loopback) device: settings sync plus mixing the frame's samples.
#include <benchmark/benchmark.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/PlaceholderClips.h"
#include "engine/testing/TestWorld.h"

namespace {

void BM_Audio64SourcesFrame(benchmark::State& state) {
  vg::TestWorld world;
  auto clip = vg::PlaceholderClips::make("EngineHum");
  std::vector<vg::AudioSource*> sources;
  for (int i = 0; i < 64; ++i) {
    auto* s = world.add<vg::AudioSource>("Src");
    s->playOnAwake = false;
    s->loop = true;
    s->spatialBlend = i % 2 ? 1.0f : 0.0f;
    s->transform().setPosition({static_cast<float>(i), 0, 5});
    s->setClip(clip);
    s->play();
    sources.push_back(s);
  }
  auto& device = world.engine().service<vg::AudioDevice>();
  world.frames(1);  // each frameEnd then mixes one 60 Hz frame
  for (auto _ : state) device.frameEnd();
  int playing = 0;
  for (auto* s : sources) playing += s->isPlaying();
  state.counters["playing"] = playing;
  state.counters["mixHz"] = device.mixRate();
}
BENCHMARK(BM_Audio64SourcesFrame);

// Bare OpenAL loopback mix of the same frame with no engine work around it.
void BM_AudioEmptyDeviceFrame(benchmark::State& state) {
  vg::TestWorld world;
  auto& device = world.engine().service<vg::AudioDevice>();
  world.frames(1);  // each frameEnd then mixes one 60 Hz frame
  for (auto _ : state) device.frameEnd();
}
BENCHMARK(BM_AudioEmptyDeviceFrame);

}  // namespace
