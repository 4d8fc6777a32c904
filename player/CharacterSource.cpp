/*
 * Registers CharacterSource by name with an empty description, as it has no fields.
 */
#include "player/CharacterSource.h"

#include "engine/core/Reflect.h"

void CharacterSource::describe(vg::TypeBuilder<CharacterSource>& b) {}
VG_REGISTER(CharacterSource, "CharacterSource")
