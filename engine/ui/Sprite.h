#pragma once
// UI images use the renderer's vg::Sprite; load them by name with
// vg::SpriteLibrary::load("Icons/Radio").
#include "engine/render/Sprite.h"
#include "engine/ui/SpriteLibrary.h"
