#include "vehicles/Utils.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace Game::GlobalComponent {

void Utils::CopyTransforms(const vg::Transform& ethalon, vg::Transform& subject) {
  subject.setLocalPosition(ethalon.localPosition());
  subject.setLocalRotation(ethalon.localRotation());
  subject.setLocalScale(ethalon.localScale());
  for (int i = 0; i < ethalon.childCount(); ++i) {
    const vg::Transform* from = ethalon.child(i);
    vg::Transform* to = nullptr;
    if (i < subject.childCount() && subject.child(i)->object().name() == from->object().name())
      to = subject.child(i);
    else
      to = subject.find(from->object().name());
    if (to) CopyTransforms(*from, *to);
  }
}

}  // namespace Game::GlobalComponent
