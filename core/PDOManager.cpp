/*
 * Passes each physics step on to the listed configurations and skips empty references.
 */
#include "core/PDOManager.h"

#include "core/PdoConfiguration.h"
#include "engine/core/Reflect.h"

void PDOManager::describe(vg::TypeBuilder<PDOManager>& b) {
  b.field("m_PdoConfigs", &PDOManager::m_PdoConfigs);
}
VG_REGISTER(PDOManager, "PDOManager")

void PDOManager::awake() { m_Lenght = static_cast<int>(m_PdoConfigs.size()); }

void PDOManager::fixedUpdate() {
  // The length is fixed at awake; the second bound keeps the index valid if the list has shrunk
  // since.
  for (int i = 0; i < m_Lenght && i < static_cast<int>(m_PdoConfigs.size()); ++i)
    if (PdoConfiguration* c = m_PdoConfigs[i].get()) c->CallOnFixedUpdate();
}
