/*
 * Makes textures from image files and from code, and writes images back as PNG. Images here are
 * tightly packed rows of four bytes per pixel, red first, and the generators fill a plain image
 * and then overwrite pixels with put. Loaded files are shared through a weak cache for as long as
 * someone uses them, while white and magenta are kept for the whole run.
 */
#include "engine/render/Textures.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <set>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace vg::textures {

namespace {

TexturePtr fromImage(std::string name, Image image, bool linear = true) {
  auto t = std::make_shared<Texture>();
  t->name = std::move(name);
  t->image = std::move(image);
  t->filterLinear = linear;
  return t;
}

Image filled(int w, int h, Color c) {
  Image img;
  img.width = w;
  img.height = h;
  const Color32 p = c.toColor32();
  // The cast comes first so that the product is computed in size_t and cannot overflow int.
  img.rgba.resize(static_cast<size_t>(w) * h * 4);
  for (size_t i = 0; i < img.rgba.size(); i += 4) {
    img.rgba[i] = p.r;
    img.rgba[i + 1] = p.g;
    img.rgba[i + 2] = p.b;
    img.rgba[i + 3] = p.a;
  }
  return img;
}

// Does no range check: x and y must lie inside the image.
void put(Image& img, int x, int y, Color c) {
  const Color32 p = c.toColor32();
  uint8_t* d = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
  d[0] = p.r;
  d[1] = p.g;
  d[2] = p.b;
  d[3] = p.a;
}

}  // namespace

bool decode(const std::string& bytes, Image& out) {
  int w = 0, h = 0, n = 0;
  // The final 4 asks stb for RGBA whatever the file holds; n only receives the file's own channel
  // count.
  stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                        static_cast<int>(bytes.size()), &w, &h, &n, 4);
  if (!data) return false;
  out.width = w;
  out.height = h;
  out.rgba.assign(data, data + static_cast<size_t>(w) * h * 4);
  stbi_image_free(data);
  return true;
}

// Failures are not cached: a bad name tries the disk again on each call, so a file added later is
// picked up, but its error is logged only once per name.
TexturePtr load(const std::string& name) {
  static std::set<std::string> reported;
  auto refuse = [&](const std::string& why) {
    if (reported.insert(name).second)
      log::error("Texture \"" + name + "\" " + why + "; using magenta");
    return magenta();
  };
  // Names only, inside the resource folder: a designer string is never opened as a raw path.
  if (!Resources::isSafeName(name)) return refuse("is not a name inside the resource folder");
  if (!Engine::hasCurrent()) return refuse("has no resource folder to come from");
  const std::string& root = engine().resources().root();
  // Keyed by resource folder too: tests run engines over different folders.
  static std::map<std::string, std::weak_ptr<Texture>> cache;
  const std::string key = root + "|" + name;
  // An expired entry falls through to a fresh load, which overwrites it below.
  if (auto it = cache.find(key); it != cache.end())
    if (auto t = it->second.lock()) return t;
  std::optional<std::string> bytes;
  // "Textures/Road" is tried as given, then with .png, then .jpg. The error_code overload keeps a
  // file system error from throwing, and a candidate that is a folder or can't be read moves on to
  // the next.
  for (const char* ext : {"", ".png", ".jpg"}) {
    const std::string candidate = root + "/" + name + ext;
    std::error_code ec;
    if (std::filesystem::is_regular_file(candidate, ec) && (bytes = Resources::readFile(candidate)))
      break;
  }
  Image img;
  if (!bytes || !decode(*bytes, img)) return refuse("could not be read as an image");
  auto t = fromImage(name, std::move(img));
  cache[key] = t;
  return t;
}

TexturePtr white() {
  static TexturePtr t = fromImage("White", filled(4, 4, Color::white()), false);
  return t;
}

TexturePtr magenta() {
  static TexturePtr t = fromImage("Missing", filled(4, 4, Color{1, 0, 1, 1}), false);
  return t;
}

TexturePtr solid(Color c, int size) { return fromImage("Solid", filled(size, size, c), false); }

// With cell 2, pixel (2, 0) lies in cell (1, 0), whose odd sum gives it colour b, while (2, 2) has
// an even sum and stays a. A cell below 1 becomes 1, which avoids dividing by zero.
TexturePtr checker(int size, int cell, Color a, Color b) {
  Image img = filled(size, size, a);
  cell = cell < 1 ? 1 : cell;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      if (((x / cell) + (y / cell)) % 2) put(img, x, y, b);
  auto t = fromImage("Checker", std::move(img), false);
  t->repeat = true;
  return t;
}

TexturePtr verticalGradient(int height, Color top, Color bottom) {
  Image img = filled(1, height, top);
  // Dividing by height - 1 makes the last row exactly the bottom colour: with height 5, row 2 is
  // halfway. A single row would divide by zero, so it takes the top colour.
  for (int y = 0; y < height; ++y) put(img, 0, y, lerp(top, bottom, height > 1 ? y / float(height - 1) : 0.0f));
  return fromImage("Gradient", std::move(img));
}

TexturePtr softDot(int size) {
  Image img = filled(size, size, Color::clear());
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Pixel centres are mapped to -1..1, which keeps the dot symmetric for odd and even sizes.
      const float dx = (x + 0.5f) / size * 2 - 1, dy = (y + 0.5f) / size * 2 - 1;
      const float a = math::clamp01(1.0f - std::sqrt(dx * dx + dy * dy));
      // Squaring softens the edge. At size 4, pixel (2, 2) is about 0.35 from the centre and gets
      // alpha 0.42; corner (0, 0) is beyond 1 and stays clear.
      put(img, x, y, Color{1, 1, 1, a * a});
    }
  return fromImage("SoftDot", std::move(img));
}

bool writePng(const Image& image, const std::string& path) {
  if (image.width <= 0 || image.height <= 0) return false;
  // The row stride is width * 4, so rgba must hold width * height * 4 bytes.
  return stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4) != 0;
}

}  // namespace vg::textures
