#pragma once
// Marks an object as a character for other sensors; no behaviour.
#include "engine/core/Component.h"

class CharacterSource : public vg::Component {
  VG_TYPE(CharacterSource)
};
