#pragma once
// Writes UI geometry into a UiDrawList: takes points in an element's local
// canvas units, maps them to screen pixels (top-left origin, as the list
// wants) and batches consecutive triangles sharing a texture and clip.
#include "engine/math/Color.h"
#include "engine/math/Geometry.h"
#include "engine/ui/Affine2.h"
#include "engine/ui/UiDrawList.h"

namespace vg {

class UiPainter {
 public:
  UiPainter(UiDrawList& list, float screenHeight) : list_(list), screenHeight_(screenHeight) {}

  // Element state for the following calls; clip in screen pixels (origin bottom left).
  void setElement(const Affine2& toScreen, float alpha, const Rect* clip,
                  Color tint = Color::white());

  // Corners bottom left, top left, top right, bottom right.
  void quad(const Vec2 p[4], const Vec2 uv[4], Color color, const Texture* texture);
  void rect(const Rect& r, const Rect& uv, Color color, const Texture* texture);
  // A fan around p[0] over p[1..n-1].
  void fan(const Vec2* p, const Vec2* uv, int n, Color color, const Texture* texture);

  UiDrawList& list() { return list_; }
  // Screen pixels per canvas unit of the current element.
  float unitScale() const;

 private:
  void command(const Texture* texture, uint32_t indices);
  uint32_t vertex(Vec2 local, Vec2 uv, uint32_t rgba);
  uint32_t pack(Color c) const;

  UiDrawList& list_;
  float screenHeight_;
  Affine2 toScreen_;
  float alpha_ = 1.0f;
  Color tint_ = Color::white();
  Rect clip_;
  bool hasClip_ = false;
};

}  // namespace vg
