/*
 * Synthesizes a small fixed set of sounds and encodes them as WAV. make picks a generator by name,
 * and build calls it once per sample with the time in seconds, then turns the results into 16-bit
 * mono. writeAll runs each listed name through make and wavBytes and writes the file. The noise
 * starts from the same seed for every clip, so repeated runs give the same samples.
 */
#include "engine/audio/PlaceholderClips.h"

#include <cmath>
#include <cstdint>

#include "engine/core/Resources.h"

namespace vg {

namespace {

constexpr float kTau = 6.28318530718f;

struct Noise {
  uint32_t state = 12345;
  float low = 0.0f;  // filter memory for rumbles
  float next() {
    state = state * 1664525u + 1013904223u;
    // The top 24 bits, 0 to 16777215, are scaled to run from -1 to just under 1.
    return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
  }
};

AudioClipPtr build(const char* name, int rate, float seconds,
                   float (*fn)(float t, float len, Noise& n)) {
  const int frames = static_cast<int>(seconds * rate);
  std::vector<int16_t> pcm(frames);
  Noise noise;
  for (int i = 0; i < frames; ++i) {
    float v = fn(static_cast<float>(i) / rate, seconds, noise);
    // Generators may overshoot, as explosion can with its 2.5 factor. Clamping first keeps the
    // product within ±32000, which fits int16_t.
    v = v < -1.0f ? -1.0f : v > 1.0f ? 1.0f : v;
    pcm[i] = static_cast<int16_t>(v * 32000.0f);
  }
  return AudioClip::fromSamples(name, std::move(pcm), 1, rate);
}

float click(float t, float, Noise&) {
  return std::sin(kTau * 2500.0f * t) * std::exp(-t * 250.0f);
}

// Whole periods in one second so the loop joins without a click.
float hum(float t, float, Noise& n) {
  const float saw = 2.0f * (t * 55.0f - std::floor(t * 55.0f)) - 1.0f;
  return 0.35f * saw + 0.25f * std::sin(kTau * 110.0f * t) +
         0.1f * std::sin(kTau * 165.0f * t) * std::sin(kTau * 4.0f * t) + 0.03f * n.next();
}

float hit(float t, float, Noise& n) {
  return (0.6f * n.next() * std::exp(-t * 40.0f) +
          0.8f * std::sin(kTau * 90.0f * t) * std::exp(-t * 18.0f));
}

float pickup(float t, float len, Noise&) {
  // The phase is f * t with f itself rising, so the pitch heard climbs twice as fast as f: from
  // 600 Hz to 3400 Hz at the end, not 2000.
  const float f = 600.0f + 1400.0f * (t / len);
  return 0.6f * std::sin(kTau * f * t) * (1.0f - t / len);
}

float explosion(float t, float, Noise& n) {
  n.low += (n.next() - n.low) * 0.08f;  // low-passed noise: a rumble
  return 2.5f * n.low * std::exp(-t * 4.0f) + 0.4f * n.next() * std::exp(-t * 25.0f);
}

float music(float t, float, Noise&) {
  // A minor arpeggio, eight notes a second, over a bass note per bar.
  static const float notes[8] = {220.0f,  261.63f, 329.63f, 440.0f,
                                 329.63f, 261.63f, 246.94f, 293.66f};
  const int step = static_cast<int>(t * 8.0f);
  const float local = t * 8.0f - step;
  // Every second bar of eight notes is played two semitones lower. At t = 1.25 the step is 10, so
  // note 2 of bar 1 sounds: 329.63 * 0.8909, about 293.7 Hz.
  const float f = notes[step % 8] * (step / 8 % 2 ? 0.8909f : 1.0f);
  const float phase = t * f - std::floor(t * f);
  const float tri = 4.0f * std::fabs(phase - 0.5f) - 1.0f;
  // Bars last one second and both bass notes have whole-number frequencies, so the wave is at zero
  // at each bar line and the change of note makes no jump.
  const float bass = std::sin(kTau * (step / 8 % 2 ? 98.0f : 110.0f) * t);
  return 0.35f * tri * std::exp(-local * 3.0f) + 0.25f * bass;
}

// Shifts the low byte out first, giving the little-endian order WAV needs whatever the host's byte
// order.
void put32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>(v >> (8 * i) & 0xFF));
}
void put16(std::string& s, uint16_t v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>(v >> 8));
}

}  // namespace

const std::vector<std::string>& PlaceholderClips::names() {
  // Each name here must also be handled in make, because writeAll dereferences its result without
  // a null check.
  static const std::vector<std::string> n{"Click",  "EngineHum", "Hit",
                                          "Pickup", "Explosion", "MusicLoop"};
  return n;
}

AudioClipPtr PlaceholderClips::make(std::string_view name) {
  if (name == "Click") return build("Click", 22050, 0.04f, click);
  if (name == "EngineHum") return build("EngineHum", 11025, 1.0f, hum);
  if (name == "Hit") return build("Hit", 22050, 0.2f, hit);
  if (name == "Pickup") return build("Pickup", 22050, 0.15f, pickup);
  if (name == "Explosion") return build("Explosion", 11025, 1.0f, explosion);
  if (name == "MusicLoop") return build("MusicLoop", 11025, 4.0f, music);
  return nullptr;
}

std::string PlaceholderClips::wavBytes(const AudioClip& c) {
  const uint32_t dataBytes = static_cast<uint32_t>(c.data().size() * 2);
  std::string s = "RIFF";
  // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the format chunk and 8 for
  // the data header make 36. EngineHum has 11025 samples, so 22050 data bytes and a size of 22086.
  put32(s, 36 + dataBytes);
  s += "WAVEfmt ";
  put32(s, 16);
  put16(s, 1);
  put16(s, static_cast<uint16_t>(c.channels()));
  put32(s, static_cast<uint32_t>(c.frequency()));
  put32(s, static_cast<uint32_t>(c.frequency() * c.channels() * 2));
  put16(s, static_cast<uint16_t>(c.channels() * 2));
  put16(s, 16);
  s += "data";
  put32(s, dataBytes);
  for (int16_t v : c.data()) put16(s, static_cast<uint16_t>(v));
  return s;
}

bool PlaceholderClips::writeAll(const std::string& dir, std::string* error) {
  for (const std::string& n : names()) {
    const std::string path = dir + "/" + n + ".wav";
    // Stops at the first failure; files written before it stay on disk.
    if (!Resources::writeFile(path, wavBytes(*make(n)))) {
      if (error) *error = "cannot write " + path;
      return false;
    }
  }
  return true;
}

}  // namespace vg
