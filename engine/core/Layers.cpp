#include "engine/core/Layers.h"

#include <algorithm>

namespace vg::layers {
namespace {

struct Table {
  std::array<std::string, kCount> names;
  std::array<uint32_t, kCount> matrix;
};

// The built-in table: the engine's own first layers, then the game's.
Table makeDefault() {
  Table t;
  const char* defaults[kCount] = {"Default",
                                  "TransparentFX",
                                  "Ignore Raycast",
                                  "",
                                  "Water",
                                  "UI",
                                  "",
                                  "",
                                  "Terrain",
                                  "Character",
                                  "SimpleStaticObject",
                                  "SmallDynamic",
                                  "ComplexStaticObject",
                                  "BigDynamic",
                                  "CollisionSensor",
                                  "TrafficPseudoObstacles",
                                  "MiniMap",
                                  "AmbiantSound",
                                  "Ragdoll",
                                  "Player",
                                  "Vehicle",
                                  "Projectile",
                                  "Trigger",
                                  "Effects",
                                  "ShopRoom",
                                  "",
                                  "",
                                  "",
                                  "",
                                  "",
                                  "",
                                  ""};
  for (int i = 0; i < kCount; ++i) t.names[i] = defaults[i];
  t.matrix.fill(0xffffffffu);
  return t;
}

Table& table() {
  static Table t = makeDefault();
  return t;
}

}  // namespace

int nameToLayer(std::string_view name) {
  if (name.empty()) return -1;
  const auto& n = table().names;
  for (int i = 0; i < kCount; ++i)
    if (n[i] == name) return i;
  return -1;
}

const std::string& layerToName(int layer) {
  static const std::string empty;
  return layer >= 0 && layer < kCount ? table().names[layer] : empty;
}

void setName(int layer, std::string name) {
  if (layer >= 0 && layer < kCount) table().names[layer] = std::move(name);
}

uint32_t mask(std::initializer_list<std::string_view> names) {
  uint32_t m = 0;
  for (auto n : names)
    if (int l = nameToLayer(n); l >= 0) m |= 1u << l;
  return m;
}

bool collides(int a, int b) {
  if (a < 0 || b < 0 || a >= kCount || b >= kCount) return false;
  return (table().matrix[a] >> b) & 1u;
}

void setCollides(int a, int b, bool collide) {
  if (a < 0 || b < 0 || a >= kCount || b >= kCount) return;
  auto& m = table().matrix;
  if (collide) {
    m[a] |= 1u << b;
    m[b] |= 1u << a;
  } else {
    m[a] &= ~(1u << b);
    m[b] &= ~(1u << a);
  }
}

uint32_t collisionMask(int layer) {
  return layer >= 0 && layer < kCount ? table().matrix[layer] : 0u;
}

void reset() { table() = makeDefault(); }

}  // namespace vg::layers
