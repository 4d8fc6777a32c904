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
  void layoutLines(const std::vector<uint32_t>& codepoints, float width, std::vector<Line>& out);

 private:
  // The text's code points and its lines at a width, kept while the text,
  // font, size and width stay (a label is painted every frame).
  const std::vector<uint32_t>& codepoints();
  const std::vector<Line>& lines(float width);

  std::shared_ptr<Font> font_;
  std::string loadedFont_ = "\x01";
  std::string decoded_;
  bool decodedValid_ = false;
  std::vector<uint32_t> cps_;
  uint64_t cpsVersion_ = 0;
  struct Layout {
    std::vector<Line> lines;
    uint64_t cpsVersion = 0;  // 0: not laid out
    float width = 0.0f;
    int fontSize = 0;
    const Font* font = nullptr;
  };
  Layout laid_;       // at the width painted
  Layout unwrapped_;  // at no width (preferred sizes)
};

}  // namespace vg
