#pragma once
// Small fixtures for animator tests: clips and controllers registered from text.
#include <string>

#include "engine/anim/AnimationAssets.h"
#include "engine/anim/Animator.h"
#include "engine/testing/TestWorld.h"

namespace animtest {

inline vg::AnimationAssets& assets(vg::TestWorld& w) {
  return w.engine().service<vg::AnimationAssets>();
}

// A clip of the given length that turns bone "b" about y from 0 to 90 degrees.
inline void addClip(vg::TestWorld& w, const std::string& name, float length, bool loop,
                    const std::string& extra = "") {
  std::string text =
      "{\"length\": " + std::to_string(length) + ", \"loop\": " + (loop ? "true" : "false") +
      ", \"bones\": {\"b\": {\"times\": [0, " + std::to_string(length) +
      "], \"rotations\": [[0,0,0],[0,90,0]]}}" + (extra.empty() ? "" : ", " + extra) + "}";
  assets(w).addClip(name, text);
}

// An object "Figure" with a child bone "b" and an animator on the controller.
inline vg::Animator* figure(vg::TestWorld& w, const std::string& controllerName) {
  vg::SceneObject* o = w.create("Figure");
  w.create("b", o);
  auto* a = o->addComponent<vg::Animator>();
  a->setController(controllerName);
  return a;
}

}  // namespace animtest
