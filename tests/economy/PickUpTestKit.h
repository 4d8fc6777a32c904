#pragma once
// What the pick-up tests share: a feed that records its lines, and pick-up
// templates built in code.
#include <string>
#include <utility>
#include <vector>

#include "core/IInGameLog.h"
#include "economy/PickUp.h"
#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/physics/SphereCollider.h"
#include "engine/testing/TestWorld.h"

namespace PickUpTests {

class RecordingFeed : public vg::Component, public IInGameLog {
  VG_TYPE(RecordingFeed)
 public:
  std::vector<std::pair<MessageType, std::string>> lines;
  void awake() override { IInGameLog::Register(this); }
  void onDestroy() override { IInGameLog::Unregister(this); }
  void RegisterNewMessage(MessageType type, const std::string& text) override {
    lines.emplace_back(type, text);
  }
};

// A template whose root carries the kind T on a trigger sphere, with a spinning model.
template <class T>
T* MakeTemplate(vg::TestWorld& world, const std::string& name) {
  vg::SceneObject* proto = world.engine().templates().create(name);
  proto->setLayer(vg::layers::nameToLayer("Ignore Raycast"));
  auto* sphere = proto->addComponent<vg::SphereCollider>();
  sphere->radius = 0.5f;
  sphere->isTrigger = true;
  vg::SceneObject* model = world.engine().templates().storage().createObject("Model");
  model->transform().setParent(&proto->transform(), false);
  T* kind = proto->addComponent<T>();
  kind->RotateCenter = model;
  return kind;
}

}  // namespace PickUpTests
