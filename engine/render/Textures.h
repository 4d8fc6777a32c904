#pragma once
// Texture sources: PNG files through stb_image, the fallbacks, generated
// textures for things the game has no art for, and PNG writing.
#include <string>

#include "engine/math/Color.h"
#include "engine/render/Image.h"

namespace vg::textures {

// A resource name ("Textures/Road" -> <resources>/Textures/Road.png), looked up
// inside the resource folder only: absolute names and ".." are refused. Refused,
// missing or unreadable: the magenta texture, one error per name.
TexturePtr load(const std::string& name);
// Decodes PNG (or any stb_image format) bytes; false with no change on failure.
bool decode(const std::string& bytes, Image& out);

TexturePtr white();
TexturePtr magenta();
TexturePtr solid(Color c, int size = 4);
// Two-colour checker with cells of cell pixels.
TexturePtr checker(int size, int cell, Color a, Color b);
// Vertical gradient, top colour first (sky domes, fades).
TexturePtr verticalGradient(int height, Color top, Color bottom);
// Soft round dot (particles).
TexturePtr softDot(int size);

bool writePng(const Image& image, const std::string& path);

}  // namespace vg::textures
