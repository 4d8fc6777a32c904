#pragma once
// A sound: 16-bit PCM (mono or stereo) decoded from a WAV or Ogg Vorbis file,
// or made in code. A file that cannot be read or decoded gives a silent
// clip of zero length and a logged error, never a crash.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vg {

class AudioClip {
 public:
  ~AudioClip();
  // resources/Audio/<name>.wav or .ogg, shared per name.
  static std::shared_ptr<AudioClip> load(std::string_view name);
  static std::shared_ptr<AudioClip> loadFile(const std::string& path);
  static std::shared_ptr<AudioClip> decode(std::string name, const std::string& bytes);
  static std::shared_ptr<AudioClip> fromSamples(std::string name, std::vector<int16_t> interleaved,
                                                int channels, int frequency);

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  int samples() const { return frames_; }  // per channel
  float length() const { return frequency_ > 0 ? static_cast<float>(frames_) / frequency_ : 0.0f; }
  bool valid() const { return frames_ > 0; }
  const std::vector<int16_t>& data() const { return data_; }

  // The OpenAL buffer (made on first use with a current context; 0 for an empty clip).
  uint32_t buffer() const;

 private:
  std::string name_;
  int channels_ = 1;
  int frequency_ = 44100;
  int frames_ = 0;
  std::vector<int16_t> data_;
  mutable uint32_t buffer_ = 0;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace vg
