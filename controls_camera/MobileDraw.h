#pragma once
// Drawing of the touch-control set over the frame, in the debug GUI when it
// runs (nothing headless or without it). Textures are not loaded: a control
// draws its shape, labelled with its texture name.
#include <string>

#include "engine/math/Geometry.h"
#include "engine/math/Vec2.h"

namespace Game::Character::Input::Mobile::MobileDraw {

// Rectangles in screen pixels, origin top left; points with the origin bottom left.
void Box(const vg::Rect& rect, const std::string& label, bool highlighted);
void Circle(vg::Vec2 touchPoint, float diameter, bool filled);

}  // namespace Game::Character::Input::Mobile::MobileDraw
