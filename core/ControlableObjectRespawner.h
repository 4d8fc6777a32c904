#pragma once
// A respawner whose template is swapped at run time (the garage's vehicle spot).
#include "core/ObjectRespawner.h"

class ControlableObjectRespawner : public ObjectRespawner {
  VG_TYPE(ControlableObjectRespawner)
 public:
  // Makes newObject the template; with instantReturn the current object goes
  // back at once. A spawn is due right away, and runs now when the respawner is active.
  void SetNewObject(const vg::TemplateRef& newObject, RespawnedObjectType newObjectType,
                    bool instantReturn);
};
