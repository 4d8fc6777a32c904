/*
 * Lays out a string as lines of code points and paints it glyph by glyph from a font atlas. Each
 * step is cached and checked on use: font() follows fontName, codepoints() follows text, and
 * lines() follows both plus size and width. The preferred sizes and paint all go through lines(),
 * so measuring and drawing agree on the breaks. Layout works in canvas units; glyph images are
 * picked at screen pixel size and scaled back.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Resources.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextAnchorNames.h"
#include "engine/ui/UiPainter.h"

namespace vg {

void Text::describe(TypeBuilder<Text>& b) {
  b.inherit<Graphic>();
  b.field("text", &Text::text)
      .field("fontSize", &Text::fontSize)
      .field("alignment", &Text::alignment)
      .field("wrap", &Text::wrap)
      .field("lineSpacing", &Text::lineSpacing)
      .field("font", &Text::fontName);
}
VG_REGISTER(Text, "Text")

Font& Text::font() {
  // loadedFont_ starts out non-empty, so an empty fontName also enters here the first time and
  // gets the default font. The name is recorded before loading, so a missing font warns once and
  // is not retried until fontName changes.
  if (fontName != loadedFont_) {
    loadedFont_ = fontName;
    font_.reset();
    if (!fontName.empty()) {
      std::string error;
      const std::string path =
          Engine::hasCurrent() ? Engine::current().resources().resolve("Fonts/" + fontName + ".ttf")
                               : "";
      font_ = path.empty() ? nullptr : Font::loadFile(path, &error);
      if (!font_)
        log::warning("text font '" + fontName + "' not found; using the default font", &object());
    }
    if (!font_) font_ = Font::defaultFont();
  }
  return *font_;
}

namespace {
bool isSpace(uint32_t c) {
  return c == ' ' || c == '\t';
}
}  // namespace

std::vector<Text::Line> Text::layoutLines(const std::vector<uint32_t>& cps, float width) {
  std::vector<Line> lines;
  layoutLines(cps, width, lines);
  return lines;
}

// Greedy wrapping in one pass. With every advance 10, no kerning and width 35, "ab cd" reaches 30
// after the space; 'c' would make 40, so {0, 2, 20} is emitted and the next line starts at index
// 3, ending as {3, 5, 20}.
void Text::layoutLines(const std::vector<uint32_t>& cps, float width, std::vector<Line>& lines) {
  Font& f = font();
  const float size = static_cast<float>(fontSize);
  lines.clear();
  Line line;
  size_t lastBreak = std::string::npos;  // index of the last space on this line
  float widthAtBreak = 0.0f;
  for (size_t i = 0; i < cps.size(); ++i) {
    const uint32_t c = cps[i];
    if (c == '\n') {
      line.end = i;
      lines.push_back(line);
      line = {i + 1, i + 1, 0.0f};
      lastBreak = std::string::npos;
      continue;
    }
    const float adv = f.advance(c, size) + (i > line.begin ? f.kerning(cps[i - 1], c, size) : 0.0f);
    // Spaces never trigger a break, so trailing ones may hang past the width. The i > line.begin
    // test keeps at least one glyph on a line even when that glyph alone is too wide.
    if (width > 0 && !isSpace(c) && line.width + adv > width && i > line.begin) {
      if (lastBreak != std::string::npos) {
        // Break at the last space: it is swallowed.
        Line done{line.begin, lastBreak, widthAtBreak};
        lines.push_back(done);
        line.begin = lastBreak + 1;
        line.width = 0.0f;
        // The characters after the break were measured as part of the old line, so their width is
        // summed again for the new one.
        for (size_t k = line.begin; k < i; ++k) line.width += f.advance(cps[k], size);
      } else {
        // One word wider than the rect: break inside it.
        lines.push_back({line.begin, i, line.width});
        line = {i, i, 0.0f};
      }
      lastBreak = std::string::npos;
    }
    if (isSpace(c)) {
      lastBreak = i;
      widthAtBreak = line.width;
    }
    line.width += adv;
  }
  // The last line is pushed even when empty: empty text gives one line, and a trailing newline
  // adds an empty one.
  line.end = cps.size();
  lines.push_back(line);
}

const std::vector<uint32_t>& Text::codepoints() {
  // The flag forces the first decode even for empty text, which equals the initial decoded_; that
  // moves cpsVersion_ off 0, the value meaning "not laid out".
  if (!decodedValid_ || decoded_ != text) {
    decoded_ = text;
    decodedValid_ = true;
    decodeUtf8(text, cps_);
    ++cpsVersion_;
  }
  return cps_;
}

const std::vector<Text::Line>& Text::lines(float width) {
  // Must run before the version check below, since it may raise cpsVersion_.
  const std::vector<uint32_t>& cps = codepoints();
  const Font* f = &font();
  // Two slots, so asking for the unwrapped width does not evict the wrapped lines used for
  // painting. The returned reference holds until the same slot is laid out again.
  Layout& l = width > 0.0f ? laid_ : unwrapped_;
  if (width <= 0.0f) width = 0.0f;
  if (l.cpsVersion != cpsVersion_ || l.width != width || l.fontSize != fontSize || l.font != f) {
    layoutLines(cps, width, l.lines);
    l.cpsVersion = cpsVersion_;
    l.width = width;
    l.fontSize = fontSize;
    l.font = f;
  }
  return l.lines;
}

float Text::preferredWidth() {
  float w = 0.0f;
  for (const Line& l : lines(0.0f)) w = std::max(w, l.width);
  return w;
}

float Text::preferredHeight() {
  // With wrap on, the height follows the rect's current width, so that width has to be settled
  // first.
  const auto& ls = lines(wrap ? rectTransform().rect().width : 0.0f);
  return font().lineHeight(static_cast<float>(fontSize)) * lineSpacing *
         static_cast<float>(ls.size());
}

void Text::paint(UiPainter& painter) {
  if (text.empty()) return;
  Font& f = font();
  const Rect r = rectTransform().rect();
  const auto& cps = codepoints();
  const auto& lines = this->lines(wrap ? r.width : 0.0f);
  const float size = static_cast<float>(fontSize);
  const float lineH = f.lineHeight(size) * lineSpacing;
  const float total = lineH * static_cast<float>(lines.size());
  const int a = static_cast<int>(alignment);
  // Relies on the order of TextAnchor, three columns per row: LowerCenter is 7, so col 1 and row
  // 2.
  const int col = a % 3, row = a / 3;
  // Top of the text block, local y up.
  float top = r.yMax();
  if (row == 1)
    top = r.y + r.height * 0.5f + total * 0.5f;
  else if (row == 2)
    top = r.y + total;
  // Glyphs are made at the pixel size the screen shows them at.
  const float pixelsPerUnit = painter.unitScale();
  // Size 14 at 1.5 pixels per unit gives 21 pixels and 14 / 21 units per pixel, so rounding
  // changes the glyph's resolution but not its size on the canvas. The minimum of 1 prevents a
  // division by zero.
  const int pixelSize = std::max(1, static_cast<int>(std::lround(size * pixelsPerUnit)));
  const float unitsPerPixel = size / static_cast<float>(pixelSize);
  const Texture* atlas = f.atlas();
  for (size_t li = 0; li < lines.size(); ++li) {
    const Line& line = lines[li];
    float x = r.x;
    if (col == 1)
      x = r.x + (r.width - line.width) * 0.5f;
    else if (col == 2)
      x = r.xMax() - line.width;
    // Extra line spacing is split evenly above and below: a line height of 20 with spacing 1.5
    // gives 30, so 5 units go above the ascent.
    const float baseline =
        top - lineH * static_cast<float>(li) - f.ascent(size) - (lineH - f.lineHeight(size)) * 0.5f;
    for (size_t i = line.begin; i < line.end; ++i) {
      const uint32_t c = cps[i];
      if (i > line.begin) x += f.kerning(cps[i - 1], c, size);
      const Font::Glyph& g = f.glyph(c, pixelSize);
      if (!g.empty) {
        // Glyph offsets run down from the baseline while the rect's y runs up, so y1 gives the
        // lower edge.
        const Rect box = Rect::minMax(x + g.x0 * unitsPerPixel, baseline - g.y1 * unitsPerPixel,
                                      x + g.x1 * unitsPerPixel, baseline - g.y0 * unitsPerPixel);
        painter.rect(box, g.uv, color, atlas);
      }
      x += f.advance(c, size);
    }
  }
}

}  // namespace vg
