#pragma once
// A headless world with one 1920 x 1080 canvas and helpers to build elements
// and drive a finger over them.
#include "engine/input/Input.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"

namespace vg::uitest {

struct UiFixture {
  TestWorld world;
  SceneObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;

  UiFixture() {
    world.engine().service<Input>();
    canvasObject = world.create("Canvas");
    canvas = canvasObject->addComponent<Canvas>();
  }
  UiSystem& ui() { return world.engine().service<UiSystem>(); }
  Input& input() { return world.engine().service<Input>(); }

  // A centre-anchored element at pos (from the parent's centre) of the given size.
  RectTransform* element(const char* name, SceneObject* parent, Vec2 pos, Vec2 size) {
    SceneObject* o = world.create(name, parent ? parent : canvasObject);
    auto* r = o->addComponent<RectTransform>();
    r->anchoredPosition = pos;
    r->sizeDelta = size;
    return r;
  }
  UiImage* image(const char* name, SceneObject* parent, Vec2 pos, Vec2 size) {
    return element(name, parent, pos, size)->object().addComponent<UiImage>();
  }
  void tap(Vec2 p, int finger = 0) {
    input().touchEvent(finger, TouchPhase::Began, p);
    world.frames(1);
    input().touchEvent(finger, TouchPhase::Ended, p);
    world.frames(1);
  }
};

}  // namespace vg::uitest
