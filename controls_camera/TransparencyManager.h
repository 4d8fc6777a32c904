#pragma once
// Fades see-through objects that stand between the camera and its target:
// a reported object moves toward TransparencyMax and, 0.1 s after it was
// last reported, back to its own alpha. The alpha is that of the shared
// material, so every object using the material fades with it; the original
// alpha is therefore remembered per material, once, whichever object first
// brought it here.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"

namespace Game::Character::CollisionSystem {

class TransparencyManager : public vg::Component {
  VG_TYPE(TransparencyManager)
 public:
  float TransparencyMax = 0.5f;      // the alpha a faded object moves to
  float TransparencyFadeOut = 0.2f;  // s, smoothing time back to the original alpha
  float TransparencyFadeIn = 0.1f;   // s, smoothing time toward TransparencyMax

  void awake() override;
  void update() override;
  void onApplicationQuit() override;
  void onDestroy() override;

  // Made on demand under the camera root as "TransparencyManager".
  static TransparencyManager* Instance();

  // The object is on the line of sight this frame.
  void UpdateObject(vg::SceneObject& obj);

  // Alpha of the main colour of the object's mesh renderer's shared material; 1 without one.
  static float GetAlpha(const vg::SceneObject& obj);
  static void SetAlpha(vg::SceneObject& obj, float alpha);

  struct TransObject {
    vg::Ref<vg::SceneObject> object;
    vg::MaterialPtr material;  // the shared material faded, or none
    float originalAlpha = 1.0f;
    bool fadeIn = false;
    float fadeoutTimer = 0.0f;  // s since last reported
  };
  const std::vector<TransObject>& Objects() const { return objects; }

 private:
  struct MaterialAlpha {
    vg::MaterialPtr material;
    float originalAlpha = 1.0f;
  };

  static vg::MaterialPtr SharedMaterial(const vg::SceneObject& obj);
  float OriginalAlphaOf(const vg::MaterialPtr& material, const vg::SceneObject& obj);
  void Forget(size_t index);
  void RestoreAll();

  static inline vg::Ref<TransparencyManager> instance;
  float fadeVelocity = 0.0f;  // one smoothing velocity shared by all faded objects
  std::vector<TransObject> objects;  // in the order they were first reported
  std::vector<MaterialAlpha> originals;
  std::vector<const vg::Material*> wanted;   // per frame: materials some object still fades in
  std::vector<const vg::Material*> stepped;  // per frame: materials already moved
};

}  // namespace Game::Character::CollisionSystem
