#pragma once
// A full-screen blood overlay: a hit shows it at MaxAlpha, and it fades out
// linearly over FadeoutTimer seconds.
#include "engine/core/Component.h"

namespace vg {
class UiImage;
}

class BloodScreenSplash : public vg::Component {
  VG_TYPE(BloodScreenSplash)
 public:
  float FadeoutTimer = 1.0f;  // seconds
  float MaxAlpha = 0.5f;

  static BloodScreenSplash* Instance();

  void awake() override;
  void update() override;
  void onDestroy() override;

  void Hit();

  float Timeout() const { return timeout; }

 private:
  vg::Ref<vg::UiImage> bloodTexture;  // the overlay on this object
  float timeout = 0.0f;               // seconds left; keeps falling below 0
  static inline vg::Ref<BloodScreenSplash> instance_;
};
