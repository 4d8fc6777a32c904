#pragma once
// A UI picture ("Image" in data files; vg::Image is the renderer's pixel buffer): a sprite (or
// plain colour when none) tinted by the colour, optionally drawn partly as a fill (progress bars,
// radial timers).
#include <string>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace vg {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Horizontal: Left/Right; Vertical: Bottom/Top; Radial360: Bottom, Right, Top, Left.
enum class FillOrigin { Left = 0, Right = 1, Bottom = 2, Top = 3 };

class UiImage : public Graphic {
  VG_TYPE(UiImage)
 public:
  std::string spriteName;  // resources/Sprites/<name>.png; empty: plain colour
  ImageType imageType = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  FillOrigin fillOrigin = FillOrigin::Left;
  float fillAmount = 1.0f;  // 0..1, used when Filled
  bool fillClockwise = true;
  bool preserveAspect = false;

  SpritePtr sprite();
  void setSprite(SpritePtr sprite);
  void setNativeSize();

  void paint(UiPainter& painter) override;
  float preferredWidth() override;
  float preferredHeight() override;

 private:
  SpritePtr sprite_;
  std::string loadedName_;
};

}  // namespace vg
