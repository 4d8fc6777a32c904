#pragma once
// A UI label: UTF-8 text in a font and size (canvas units), aligned in the
// element's rect, wrapped at word boundaries when asked.
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

namespace vg {

class Font;

class Text : public Graphic {
  VG_TYPE(Text)
 public:
  std::string text;
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;  // false: lines run past the right edge
  float lineSpacing = 1.0f;
  std::string fontName;  // resources/Fonts/<name>.ttf; empty: the default font

  Font& font();
  void paint(UiPainter& painter) override;
  float preferredWidth() override;   // the longest line unwrapped
  float preferredHeight() override;  // all lines at the current width

  struct Line {
    size_t begin = 0, end = 0;  // code point range
    float width = 0.0f;
  };
  // Lines of the text at a width (<= 0: no wrapping).
  std::vector<Line> layoutLines(const std::vector<uint32_t>& codepoints, float width);

 private:
  std::shared_ptr<Font> font_;
  std::string loadedFont_ = "\x01";
};

}  // namespace vg
