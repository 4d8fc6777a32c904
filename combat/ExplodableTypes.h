#pragma once
// What an explosion found on a collider's object, in the order it looks.
#include <cstdint>

enum class ExplodableTypes : int32_t {
  None = 0,
  Rigidbody = 1,  // never chosen: a plain body is pushed only through the kinds below
  HitEntity = 2,
  BodyPartDMGReceiver = 3,
  PDO = 4,
  Ragdoll = 5,
};
