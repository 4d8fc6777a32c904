/*
 * Keeps one process-wide table of 32 layer names and 32 collision rows, and answers lookups by
 * name, number and bit. Row a has bit b set when layers a and b meet, and setCollides writes both
 * rows so that collides needs to read only one. The table is built on first use and then changed
 * in place by setName, setCollides and reset. Layer numbers outside 0 to 31 are ignored by the
 * setters and give false, 0 or an empty name elsewhere.
 */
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
  // The traffic sensors (14, "CollisionSensor") meet only cars (13), people (9), the hero (19)
  // and the stop boxes of traffic lights (15, "TrafficPseudoObstacles"); the stop boxes meet
  // nothing but the sensors.
  const uint32_t sensorMeets = (1u << 13) | (1u << 9) | (1u << 19) | (1u << 15);
  // Each row first loses bits 14 and 15, then rows 9, 13, 15 and 19 get bit 14 back. Row 0 ends as
  // 0xffff3fff and row 9 as 0xffff7fff.
  for (int i = 0; i < kCount; ++i) {
    const bool sensorPair = (sensorMeets >> i) & 1u;
    const bool boxPair = i == 14;
    t.matrix[i] &= ~((1u << 14) | (1u << 15));
    if (sensorPair) t.matrix[i] |= 1u << 14;
    if (boxPair) t.matrix[i] |= 1u << 15;
  }
  // The loop left the other bits of these two rows set, so both are replaced outright. Row 14
  // lists the same layers whose rows hold bit 14, which keeps the matrix symmetric.
  t.matrix[14] = sensorMeets;
  t.matrix[15] = 1u << 14;
  return t;
}

Table& table() {
  static Table t = makeDefault();
  return t;
}

}  // namespace

int nameToLayer(std::string_view name) {
  // Unnamed slots hold an empty string, so without this test an empty name would match slot 3.
  if (name.empty()) return -1;
  const auto& n = table().names;
  for (int i = 0; i < kCount; ++i)
    if (n[i] == name) return i;
  return -1;
}

// The reference points into the table, so a later setName or reset changes the text seen through
// it.
const std::string& layerToName(int layer) {
  static const std::string empty;
  return layer >= 0 && layer < kCount ? table().names[layer] : empty;
}

void setName(int layer, std::string name) {
  if (layer >= 0 && layer < kCount) table().names[layer] = std::move(name);
}

// Water is 4 and UI is 5 in the built-in table, so the two together give 16 | 32 = 48.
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
