/*
 * Fills the collision parameters with built-in values, giving both hero forms the same set, so
 * they differ only where an override changes one.
 */
#include "controls_camera/CollisionConfig.h"

#include "engine/core/Reflect.h"

namespace Game::Character::Config {

void CollisionConfig::describe(vg::TypeBuilder<CollisionConfig>& b) { b.inherit<Config>(); }
VG_REGISTER(CollisionConfig, "Game.Character.Config.CollisionConfig")

void CollisionConfig::LoadDefault() {
  ParamSet def;
  // Ranges list the value before its bounds: MinDistance is 0.5 within 0 to 10.
  def.Range("MinDistance", 0.5f, 0, 10)
      .Range("ReturnSpeed", 0.4f, 0, 1)
      .Range("ClipSpeed", 0.05f, 0, 1)
      .String("IgnoreCollisionTag", "Player")
      .String("TransparentCollisionTag", "CameraTransparent")
      .Range("TargetSphereRadius", 0.5f, 0, 1)
      .Range("RaycastTolerance", 0.5f, 0, 1)
      .Range("TargetClipSpeed", 0.1f, 0, 1)
      .Range("ReturnTargetSpeed", 0.1f, 0, 1)
      .Range("SphereCastRadius", 0.1f, 0, 1)
      .Range("SphereCastTolerance", 0.5f, 0, 1)
      .Selection("CollisionAlgorithm", 0, {"Simple", "Spherical", "Volumetric"})
      .Vector2("ConeRadius", {0.5f, 1})
      .Range("ConeSegments", 3, 3, 10)
      .Range("HeadOffset", 1.6f, 0, 10)
      .Range("NearClipPlane", 0.01f, 0, 1);
  // Both names receive the contents of def, so a parameter added above reaches both forms without
  // further work.
  ApplyDefaults({{"Default", def}, {"Transformer", def}});
}

}  // namespace Game::Character::Config
