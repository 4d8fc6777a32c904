/*
 * Checks how clips are made, decoded and loaded, and that the built-in placeholder sounds can be
 * told apart. Good bytes must survive a round trip through WAV form. Bad bytes and missing names
 * must yield a clip object that is not valid, along with a logged error, and never a null pointer.
 * Two helpers reduce a clip to loudness and rough pitch for comparing the placeholders.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/audio/AudioClip.h"
#include "engine/audio/PlaceholderClips.h"
#include "engine/core/Log.h"
#include "engine/testing/TestWorld.h"

using namespace vg;

namespace {

TEST(AudioClip, WavRoundTripKeepsRateLengthAndSamples) {
  // 22050 mono samples at 22050 Hz last exactly one second, which the length check below relies
  // on.
  auto made = AudioClip::fromSamples("Tone", std::vector<int16_t>(22050, 1000), 1, 22050);
  auto back = AudioClip::decode("Tone", PlaceholderClips::wavBytes(*made));
  EXPECT_EQ(back->frequency(), 22050);
  EXPECT_EQ(back->channels(), 1);
  EXPECT_FLOAT_EQ(back->length(), 1.0f);
  EXPECT_EQ(back->data(), made->data());
}

struct BadFile {
  const char* what;
  std::string bytes;
};

// Each BadFile runs as a test of its own. Its label is printed on failure because the bytes
// themselves would be unreadable.
class CorruptClip : public ::testing::TestWithParam<BadFile> {};

TEST_P(CorruptClip, IsALoggedErrorAndASilentEmptyClip) {
  LogCapture log;
  auto c = AudioClip::decode("Broken", GetParam().bytes);
  EXPECT_FALSE(c->valid()) << GetParam().what;
  EXPECT_FLOAT_EQ(c->length(), 0.0f);
  // Exactly one error: a decoder that gives up in several places must still report a file once.
  EXPECT_EQ(log.count(LogLevel::Error), 1) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CorruptClip,
    ::testing::Values(BadFile{"empty", ""}, BadFile{"text", "hello, not a sound"},
                      BadFile{"truncated wav", std::string("RIFF\x10\0\0\0WAVEfmt \x40\0\0\0", 20)},
                      BadFile{"ogg header only",
                              std::string("OggS\0\x02", 6) + std::string(40, '\x07')}));

TEST(AudioClip, MissingResourceIsSilentWithAnError) {
  TestWorld world;
  auto c = AudioClip::load("NoSuchSound");
  EXPECT_FALSE(c->valid());
  EXPECT_TRUE(world.log().containsAt(LogLevel::Error, "NoSuchSound"));
}

float rms(const AudioClip& c) {
  double sum = 0;
  for (int16_t v : c.data()) sum += static_cast<double>(v) * v;
  // The sum is kept in double, as squares reach about a billion per sample. An empty clip gives 0
  // rather than a division by zero.
  return c.data().empty() ? 0.0f : static_cast<float>(std::sqrt(sum / c.data().size()));
}

// Zero crossings per second: a rough pitch, enough to tell the sounds apart.
float crossingsPerSecond(const AudioClip& c) {
  int n = 0;
  // A pair counts when exactly one of its samples is negative, so zero counts as positive: -1, 0,
  // 1 is one crossing. Starting at 1 lets clips of zero or one sample pass through.
  for (size_t i = 1; i < c.data().size(); ++i) n += (c.data()[i - 1] < 0) != (c.data()[i] < 0);
  return n / std::max(c.length(), 1e-6f);
}

TEST(PlaceholderClips, EachIsAudibleAndDifferent) {
  std::vector<AudioClipPtr> clips;
  for (const std::string& n : PlaceholderClips::names()) {
    auto c = PlaceholderClips::make(n);
    ASSERT_TRUE(c) << n;
    EXPECT_GT(rms(*c), 500.0f) << n;
    for (const auto& other : clips) {
      // Two clips count as alike only if both length and pitch are close. Equal lengths are fine
      // when the crossings differ by 20 a second or more.
      const bool sameShape = std::fabs(other->length() - c->length()) < 1e-3f &&
                             std::fabs(crossingsPerSecond(*other) - crossingsPerSecond(*c)) < 20.0f;
      EXPECT_FALSE(sameShape) << n << " vs " << other->name();
    }
    clips.push_back(c);
  }
  EXPECT_EQ(PlaceholderClips::make("Nope"), nullptr);
}

TEST(PlaceholderClips, ResourceFilesMatchTheGenerator) {
  // VIGIL_WRITE_PLACEHOLDER_CLIPS=1 regenerates resources/Audio from the code.
  const std::string dir = std::string(VIGIL_RESOURCE_DIR) + "/Audio";
  // Writing comes before the comparison, so a regenerating run also checks the files it has just
  // written.
  if (std::getenv("VIGIL_WRITE_PLACEHOLDER_CLIPS")) {
    std::string error;
    ASSERT_TRUE(PlaceholderClips::writeAll(dir, &error)) << error;
  }
  for (const std::string& n : PlaceholderClips::names()) {
    auto file = AudioClip::loadFile(dir + "/" + n + ".wav");
    // Samples must match exactly, so a change to the generator fails here until the files are
    // written again.
    EXPECT_EQ(file->data(), PlaceholderClips::make(n)->data()) << n;
  }
}

}  // namespace
