#pragma once
// The 32 named layers and the layer collision matrix (project settings).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vg::layers {

constexpr int kCount = 32;

// -1 when no layer has that name.
int nameToLayer(std::string_view name);
const std::string& layerToName(int layer);
void setName(int layer, std::string name);
// Bit mask of the named layers; unknown names are skipped.
uint32_t mask(std::initializer_list<std::string_view> names);

// Whether objects on the two layers collide (symmetric; all true by default).
bool collides(int a, int b);
void setCollides(int a, int b, bool collide);
uint32_t collisionMask(int layer);
// Back to the built-in table and matrix.
void reset();

}  // namespace vg::layers
