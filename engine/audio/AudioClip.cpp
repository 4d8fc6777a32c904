/*
 * Turns WAV or Ogg Vorbis bytes into interleaved 16-bit samples and hands them to OpenAL when
 * first needed. load() resolves a name to a path, loadFile() reads it, decode() picks the decoder
 * from the first bytes, and every route ends in fromSamples(), which settles channels, rate and
 * frame count. load() remembers clips through weak pointers, so the cache shares a clip without
 * keeping it alive.
 */
#include "engine/audio/AudioClip.h"

#include <AL/al.h>
#include <AL/alc.h>
#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace vg {

namespace {

uint32_t le32(const unsigned char* p) {
  // The top byte is widened first, since shifting it by 24 as an int could overflow. Bytes 44 AC
  // 00 00 (hex) give 44100.
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}
uint16_t le16(const unsigned char* p) {
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// RIFF WAVE with 8/16-bit integer or 32-bit float PCM; false with a reason.
bool decodeWav(const std::string& bytes, std::vector<int16_t>& out, int& channels, int& rate,
               std::string& why) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t n = bytes.size();
  if (n < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0)
    return why = "not a RIFF WAVE file", false;
  int format = 0, bits = 0;
  bool haveFmt = false;
  // Walks the chunks, each an 8-byte header and its body, until the first data chunk decides the
  // result.
  for (size_t pos = 12; pos + 8 <= n;) {
    const uint32_t size = le32(b + pos + 4);
    const size_t body = pos + 8;
    if (body + size > n) return why = "chunk runs past the end of the file", false;
    if (std::memcmp(b + pos, "fmt ", 4) == 0 && size >= 16) {
      format = le16(b + body);
      channels = le16(b + body + 2);
      rate = static_cast<int>(le32(b + body + 4));
      bits = le16(b + body + 14);
      if (format == 0xFFFE && size >= 26)
        format = le16(b + body + 24);  // extensible: the sub-format
      haveFmt = true;
    } else if (std::memcmp(b + pos, "data", 4) == 0) {
      if (!haveFmt) return why = "data before the format chunk", false;
      if (channels < 1 || channels > 2 || rate <= 0)
        return why = "only mono or stereo with a positive rate", false;
      const unsigned char* d = b + body;
      if (format == 1 && bits == 16) {
        out.resize(size / 2);
        for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<int16_t>(le16(d + i * 2));
      } else if (format == 1 && bits == 8) {
        out.resize(size);
        // 8-bit WAV samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255
        // becomes 32512.
        for (size_t i = 0; i < size; ++i) out[i] = static_cast<int16_t>((d[i] - 128) << 8);
      } else if (format == 3 && bits == 32) {
        out.resize(size / 4);
        for (size_t i = 0; i < out.size(); ++i) {
          float f;
          std::memcpy(&f, d + i * 4, 4);
          // Values outside the range would not fit 16 bits after scaling; 1.0 gives 32767 and -1.0
          // gives -32767.
          f = f < -1.0f ? -1.0f : f > 1.0f ? 1.0f : f;
          out[i] = static_cast<int16_t>(f * 32767.0f);
        }
      } else {
        return why = "unsupported sample format " + std::to_string(format) + "/" +
                     std::to_string(bits) + " bits",
               false;
      }
      // Drops an incomplete last frame: 5 stereo samples become 4.
      out.resize(out.size() / channels * channels);
      return true;
    }
    // Chunks are padded to an even length: a size of 5 advances 6 bytes.
    pos = body + size + (size & 1);
  }
  return why = "no data chunk", false;
}

}  // namespace

AudioClip::~AudioClip() {
  // A clip can outlive the OpenAL context, so the id is checked before it is deleted.
  if (buffer_ && alIsBuffer(buffer_)) alDeleteBuffers(1, &buffer_);
}

AudioClipPtr AudioClip::fromSamples(std::string name, std::vector<int16_t> interleaved,
                                    int channels, int frequency) {
  auto c = std::shared_ptr<AudioClip>(new AudioClip());
  c->name_ = std::move(name);
  // Other channel counts are treated as mono, so the division below never meets zero.
  c->channels_ = channels == 2 ? 2 : 1;
  c->frequency_ = frequency > 0 ? frequency : 44100;
  c->frames_ = static_cast<int>(interleaved.size() / c->channels_);
  c->data_ = std::move(interleaved);
  return c;
}

AudioClipPtr AudioClip::decode(std::string name, const std::string& bytes) {
  std::vector<int16_t> pcm;
  int channels = 1, rate = 44100;
  std::string why;
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) {
    short* out = nullptr;
    const int frames =
        stb_vorbis_decode_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                 static_cast<int>(bytes.size()), &channels, &rate, &out);
    if (frames > 0 && out && (channels == 1 || channels == 2)) {
      pcm.assign(out, out + static_cast<size_t>(frames) * channels);
    } else {
      why = "Ogg Vorbis stream cannot be decoded";
      channels = 1;
    }
    // The decoder allocated this with malloc; it is released on both outcomes, and free() accepts
    // null.
    std::free(out);
  } else if (!decodeWav(bytes, pcm, channels, rate, why)) {
    pcm.clear();
    // The header may already have set a rejected channel count.
    channels = 1;
  }
  if (!why.empty()) log::error("audio clip '" + name + "': " + why + "; using silence");
  return fromSamples(std::move(name), std::move(pcm), channels, rate);
}

AudioClipPtr AudioClip::loadFile(const std::string& path) {
  auto bytes = Resources::readFile(path);
  if (!bytes) {
    log::error("audio clip: cannot read " + path + "; using silence");
    return fromSamples(path, {}, 1, 44100);
  }
  return decode(path, *bytes);
}

AudioClipPtr AudioClip::load(std::string_view name) {
  static std::unordered_map<std::string, std::weak_ptr<AudioClip>> cache;
  static const std::string noRoot;
  const std::string& root = Engine::hasCurrent() ? Engine::current().resources().root() : noRoot;
  // The key is built in place: a clip played again allocates nothing.
  static std::string key;
  // The root is part of the key, so the same name under another resource root is a different clip.
  key.assign(root).append("|").append(name);
  if (auto it = cache.find(key); it != cache.end())
    if (auto c = it->second.lock()) return c;
  const std::string missed = key;  // the key stays ours while the clip loads
  AudioClipPtr clip;
  if (!Resources::isSafeName(name)) {
    log::error("audio clip '" + std::string(name) + "': not a resource name; using silence");
    clip = fromSamples(std::string(name), {}, 1, 44100);
  } else {
    std::string path;
    for (const char* ext : {".wav", ".ogg"}) {
      const std::string p = root + "/Audio/" + std::string(name) + ext;
      // The .wav wins when both exist; this read only tests for the file, and loadFile() reads it
      // again.
      if (Resources::readFile(p)) {
        path = p;
        break;
      }
    }
    if (path.empty()) {
      log::error("audio clip '" + std::string(name) + "': no Audio/" + std::string(name) +
                 ".wav or .ogg; using silence");
      clip = fromSamples(std::string(name), {}, 1, 44100);
    } else {
      clip = loadFile(path);
      // loadFile() named it by its path.
      clip->name_ = std::string(name);
    }
  }
  // Silent clips are cached too, so a missing file is not searched for and logged again while
  // someone holds the clip. Once the last holder lets go, the weak entry expires and the next load
  // tries afresh.
  cache[missed] = clip;
  return clip;
}

uint32_t AudioClip::buffer() const {
  // With no current context yet this returns 0 and leaves the clip unchanged, so a later call can
  // still make the buffer.
  if (buffer_ || frames_ == 0 || !alcGetCurrentContext()) return buffer_;
  alGenBuffers(1, &buffer_);
  alBufferData(buffer_, channels_ == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, data_.data(),
               static_cast<ALsizei>(data_.size() * sizeof(int16_t)), frequency_);
  return buffer_;
}

}  // namespace vg
