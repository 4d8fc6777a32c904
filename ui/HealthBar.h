#pragma once
// A tall health gauge laid out in screen pixels: an empty bar 50 x 200 at
// (PosX, PosY) of the screen (from its top-left corner) and the full bar over
// it, shortened from the top as health (0..100) falls.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/UiImage.h"

class HealthBar : public vg::Component {
  VG_TYPE(HealthBar)
 public:
  static constexpr float Width = 50.0f;
  static constexpr float Height = 200.0f;
  static constexpr float FullInset = 5.0f;  // the full bar's extra shortening, pixels

  float PosX = 0.0f;  // fractions of the screen
  float PosY = 0.0f;
  vg::Ref<vg::UiImage> HealthBarFull;
  vg::Ref<vg::UiImage> HealthBarEmpty;
  float health = 100.0f;

  struct Box {
    float x, y, width, height;  // pixels, y downward from the top
  };
  struct Boxes {
    Box empty, full;
  };

  static HealthBar* Instance() { return instance.get(); }

  void awake() override;
  void onDestroy() override;
  void lateUpdate() override;

  // Negative health is stored as 0.1.
  void SetHealth(float value);
  static Boxes Layout(float health, float screenWidth, float screenHeight, float posX, float posY);

 private:
  static inline vg::Ref<HealthBar> instance;
};
