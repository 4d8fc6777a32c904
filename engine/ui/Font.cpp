/*
 * Loads fonts, measures text and rasterises glyphs into a single 1024 x 1024 atlas, and decodes
 * UTF-8 into the code points those calls take. A glyph request looks in the cache first; on a miss
 * it draws a coverage bitmap, finds room with place, copies the coverage into the atlas alpha and
 * bumps the texture version. When the atlas is full, it and the cache are emptied together. The
 * built-in font takes its own branch in each step and has no impl_.
 */
#include "engine/ui/Font.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_easy_font.h>
#pragma GCC diagnostic pop

namespace vg {

namespace {
constexpr int kAtlasSize = 1024;
constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// stb_easy_font draws capitals 7 units tall on a 12-unit line; we treat 10 units as the em.
constexpr float kEasyEm = 10.0f;
}  // namespace

struct Font::Impl {
  stbtt_fontinfo info;
};

Font::Font() {
  atlas_.name = "FontAtlas";
  atlas_.filterLinear = true;
  resetAtlas();
}

Font::~Font() = default;

// Clearing glyphs_ is essential, since the cached uvs point at texels just erased. It also ends
// the life of every Glyph reference handed out earlier, so callers should not hold one across
// another glyph call.
void Font::resetAtlas() {
  atlas_.image.width = kAtlasSize;
  atlas_.image.height = kAtlasSize;
  atlas_.image.rgba.assign(static_cast<size_t>(kAtlasSize) * kAtlasSize * 4, 0);
  // White texels with coverage in alpha, so the vertex colour tints text.
  for (size_t i = 0; i < atlas_.image.rgba.size(); i += 4)
    atlas_.image.rgba[i] = atlas_.image.rgba[i + 1] = atlas_.image.rgba[i + 2] = 255;
  ++atlas_.version;
  shelfX_ = shelfY_ = shelfH_ = 0;
  glyphs_.clear();
}

std::shared_ptr<Font> Font::loadFile(const std::string& path, std::string* error) {
  auto bytes = Resources::readFile(path);
  if (!bytes) {
    if (error) *error = "cannot read " + path;
    return nullptr;
  }
  std::shared_ptr<Font> f(new Font());
  // stb_truetype keeps a pointer into these bytes instead of copying them, so data_ must stay
  // unchanged for as long as impl_ is used.
  f->data_.assign(bytes->begin(), bytes->end());
  f->impl_ = std::make_unique<Impl>();
  const int offset = stbtt_GetFontOffsetForIndex(f->data_.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&f->impl_->info, f->data_.data(), offset)) {
    if (error) *error = path + " is not a TrueType font";
    return nullptr;
  }
  // desc is normally negative. With asc 1500, desc -500 and gap 200, one unit is 1/2000, giving
  // ascent 0.75, descent 0.25 and line height 1.1.
  int asc = 0, desc = 0, gap = 0;
  stbtt_GetFontVMetrics(&f->impl_->info, &asc, &desc, &gap);
  // Sizes are em heights: scale so that ascent - descent spans one unit.
  const float unit = 1.0f / static_cast<float>(asc - desc);
  f->ascent_ = asc * unit;
  f->descent_ = -desc * unit;
  f->lineGap_ = (asc - desc + gap) * unit;
  return f;
}

std::shared_ptr<Font> Font::builtIn() {
  static std::shared_ptr<Font> font = [] {
    std::shared_ptr<Font> f(new Font());
    f->builtIn_ = true;
    f->ascent_ = 0.8f;
    f->descent_ = 0.3f;
    f->lineGap_ = 1.2f;
    return f;
  }();
  return font;
}

// The choice is made once, on first use, and a fallback then lasts for the whole process.
std::shared_ptr<Font> Font::defaultFont() {
  static std::shared_ptr<Font> font = [] {
    std::string error;
    if (auto f = loadFile(kDefaultFontPath, &error)) return f;
    log::warning("font: " + error + "; using the built-in font");
    return builtIn();
  }();
  return font;
}

bool Font::hasGlyph(uint32_t cp) const {
  if (builtIn_) return cp >= 32 && cp < 127;
  // Index 0 is the font's missing-glyph entry.
  return stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(cp)) != 0;
}

float Font::advance(uint32_t cp, float size) const {
  if (builtIn_) {
    // The same substitution as in glyph, so the measured width matches the picture drawn.
    if (cp < 32 || cp >= 127) cp = '?';
    char s[2] = {static_cast<char>(cp), 0};
    return static_cast<float>(stb_easy_font_width(s)) * size / kEasyEm;
  }
  int adv = 0, lsb = 0;
  stbtt_GetCodepointHMetrics(&impl_->info, static_cast<int>(cp), &adv, &lsb);
  return adv * stbtt_ScaleForPixelHeight(&impl_->info, size);
}

float Font::kerning(uint32_t left, uint32_t right, float size) const {
  if (builtIn_) return 0.0f;
  return stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(left),
                                       static_cast<int>(right)) *
         stbtt_ScaleForPixelHeight(&impl_->info, size);
}

// Shelf packing: glyphs fill a row left to right, and a new row starts below the tallest one. At
// shelfX_ 1000, a glyph 30 wide needs 1031, so it wraps. The spare texel on each side keeps linear
// filtering from picking up neighbours. On false, x and y are left unset.
bool Font::place(int w, int h, int& x, int& y) {
  if (shelfX_ + w + 1 > kAtlasSize) {
    shelfX_ = 0;
    shelfY_ += shelfH_ + 1;
    shelfH_ = 0;
  }
  if (shelfY_ + h + 1 > kAtlasSize) return false;
  x = shelfX_;
  y = shelfY_;
  shelfX_ += w + 1;
  shelfH_ = std::max(shelfH_, h);
  return true;
}

const Font::Glyph& Font::glyph(uint32_t cp, int pixelSize) {
  // The clamp also keeps the size inside the low 16 bits of the key, so 'A' at 32 becomes 65 << 16
  // | 32 and cannot collide with another code point.
  pixelSize = std::clamp(pixelSize, 1, 256);
  if (builtIn_ && (cp < 32 || cp >= 127)) cp = '?';
  const uint64_t key = static_cast<uint64_t>(cp) << 16 | static_cast<uint64_t>(pixelSize);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

  Glyph g;
  std::vector<unsigned char> coverage;
  int w = 0, h = 0;
  if (builtIn_) {
    const float k = pixelSize / kEasyEm;
    char s[2] = {static_cast<char>(cp), 0};
    static char buffer[99999];
    const int quads = stb_easy_font_print(0, 0, s, nullptr, buffer, sizeof(buffer));
    w = static_cast<int>(std::ceil(stb_easy_font_width(s) * k)) + 1;
    h = static_cast<int>(std::ceil(12.0f * k));
    coverage.assign(static_cast<size_t>(w) * h, 0);
    for (int q = 0; q < quads; ++q) {
      // A quad is four 16-byte vertices, so v[0] and v[1] are its first corner and v[8] and v[9]
      // the opposite one. Rounding outwards keeps thin strokes at least a pixel wide.
      const float* v = reinterpret_cast<const float*>(buffer + q * 64);
      const int x0 = static_cast<int>(v[0] * k), y0 = static_cast<int>(v[1] * k);
      const int x1 = static_cast<int>(std::ceil(v[8] * k)),
                y1 = static_cast<int>(std::ceil(v[9] * k));
      for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(w, x1); ++x)
          coverage[static_cast<size_t>(y) * w + x] = 255;
    }
    g.x0 = 0;
    // At 20 pixels k is 2, so the box is 24 tall and runs from -16 to 8 around the baseline.
    g.y0 = -8.0f * k;  // strokes start a cap height above the baseline
    g.x1 = static_cast<float>(w);
    g.y1 = g.y0 + static_cast<float>(h);
  } else {
    const float scale = stbtt_ScaleForPixelHeight(&impl_->info, static_cast<float>(pixelSize));
    int x0, y0, x1, y1;
    stbtt_GetCodepointBitmapBox(&impl_->info, static_cast<int>(cp), scale, scale, &x0, &y0, &x1,
                                &y1);
    w = x1 - x0;
    h = y1 - y0;
    if (w > 0 && h > 0) {
      coverage.assign(static_cast<size_t>(w) * h, 0);
      stbtt_MakeCodepointBitmap(&impl_->info, coverage.data(), w, h, w, scale, scale,
                                static_cast<int>(cp));
    }
    g.x0 = static_cast<float>(x0);
    g.y0 = static_cast<float>(y0);
    g.x1 = static_cast<float>(x1);
    g.y1 = static_cast<float>(y1);
  }
  if (w > 0 && h > 0) {
    int ax = 0, ay = 0;
    if (!place(w, h, ax, ay)) {
      // Full: start over. Glyphs are cheap to make again.
      resetAtlas();
      place(w, h, ax, ay);
    }
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        atlas_.image.rgba[(static_cast<size_t>(ay + y) * kAtlasSize + ax + x) * 4 + 3] =
            coverage[static_cast<size_t>(y) * w + x];
    ++atlas_.version;
    const float inv = 1.0f / kAtlasSize;
    g.uv = {ax * inv, ay * inv, w * inv, h * inv};
    g.empty = false;
  }
  // Stored only after any reset, which would have wiped it. Blank glyphs such as the space are
  // cached too, with empty still true.
  return glyphs_[key] = g;
}

std::vector<uint32_t> decodeUtf8(const std::string& text) {
  std::vector<uint32_t> out;
  decodeUtf8(text, out);
  return out;
}

void decodeUtf8(const std::string& text, std::vector<uint32_t>& out) {
  out.clear();
  // Each step consumes at least one byte and adds one code point, so the byte count is enough.
  out.reserve(text.size());
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  for (size_t i = 0; i < n;) {
    const unsigned char c = s[i];
    // The lead byte's high bits give the length. For C3 A9 it is 2: C3 leaves 3, A9 leaves 0x29,
    // and 3 << 6 | 0x29 is U+00E9.
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > n) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    uint32_t cp = len == 1 ? c : len == 2 ? c & 0x1F : len == 3 ? c & 0x0F : c & 0x07;
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      if ((s[i + k] & 0xC0) != 0x80) ok = false;
      cp = cp << 6 | (s[i + k] & 0x3F);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      // Skipping one byte, not len, lets a valid character right after a broken lead survive: C3
      // 41 gives U+FFFD, then 'A'.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += len;
  }
}

}  // namespace vg
