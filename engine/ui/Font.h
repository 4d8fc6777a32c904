#pragma once
// A TrueType font rasterised with stb_truetype into a shared glyph atlas on
// demand, or the built-in font (stb_easy_font's strokes, ASCII only) when no
// font file can be read. Metrics are in the caller's units for a given size
// (the em height); glyph pictures are made at whole pixel sizes.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/Geometry.h"
#include "engine/render/Image.h"

namespace vg {

class Font {
 public:
  struct Glyph {
    Rect uv;                               // in the atlas, v down
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // box from the pen on the baseline, pixels, y down
    bool empty = true;
  };

  ~Font();
  // Debian's DejaVu Sans, else the built-in font. Shared for the process.
  static std::shared_ptr<Font> defaultFont();
  // Null with a reason when the file is unreadable or not a font.
  static std::shared_ptr<Font> loadFile(const std::string& path, std::string* error);
  static std::shared_ptr<Font> builtIn();
  bool isBuiltIn() const { return builtIn_; }

  float advance(uint32_t codepoint, float size) const;
  float kerning(uint32_t left, uint32_t right, float size) const;
  float ascent(float size) const { return ascent_ * size; }
  float descent(float size) const { return descent_ * size; }  // positive, below the baseline
  float lineHeight(float size) const { return lineGap_ * size; }
  bool hasGlyph(uint32_t codepoint) const;

  // Rasterises on first use; the atlas texture's version changes when it grows.
  const Glyph& glyph(uint32_t codepoint, int pixelSize);
  const Texture* atlas() const { return &atlas_; }

 private:
  Font();
  bool place(int w, int h, int& x, int& y);
  void resetAtlas();

  bool builtIn_ = false;
  std::vector<unsigned char> data_;
  struct Impl;
  std::unique_ptr<Impl> impl_;
  float ascent_ = 0.8f, descent_ = 0.2f, lineGap_ = 1.2f;  // per unit of size
  Texture atlas_;
  int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
  std::unordered_map<uint64_t, Glyph> glyphs_;
};

// UTF-8 to code points; malformed bytes become U+FFFD.
std::vector<uint32_t> decodeUtf8(const std::string& text);
// The same into out, reusing its storage.
void decodeUtf8(const std::string& text, std::vector<uint32_t>& out);

}  // namespace vg
