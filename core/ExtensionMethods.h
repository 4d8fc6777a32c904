#pragma once
// Small helpers shared by the game's components.
#include <cstdint>

#include "engine/core/SceneObject.h"

class ExtensionMethods {
 public:
  // Detaches and destroys every child. Destruction waits for the end of the
  // frame, so the detach is what keeps the loop finite.
  static void DestroyChildrens(vg::Transform& transform);
  static bool LayerInMask(uint32_t mask, int layer) {
    return layer >= 0 && layer < 32 && ((mask >> layer) & 1u) != 0;
  }
  // The object's component T, or null when the object or the component is missing.
  template <class T>
  static T* MyGetComponent(const vg::SceneObject* object) {
    return object ? object->getComponent<T>() : nullptr;
  }
};

class ScreenUtils {
 public:
  static constexpr int EthalonWidth = 1920;
  static constexpr int EthalonHeight = 1080;
  // (width + height) / 3000: 1 at the 1920 x 1080 reference.
  static float ScaleRatio();
  // Dots per inch / 160, or 1 when the platform does not know its DPI.
  static float DpxRatio();
};

enum class LightMode { UnLit = 0, BumpLit = 1 };

// The one list of names a designer picks mark types from.
struct SelectiveStringTagsContainer {
  static constexpr const char* MarkType[] = {"None", "Pickup", "Kill", "Enter", "Exit", "Use"};
};
