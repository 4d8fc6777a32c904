#pragma once
// Position, rotation and scale of a scene object, local to its parent, and the
// object hierarchy (parent and ordered children).
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/Mat4.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace vg {

class SceneObject;

enum class Space { World, Self };

class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(owner), stamp_(++stampCounter_) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& object() const { return owner_; }

  // Local pose.
  const Vec3& localPosition() const { return localPosition_; }
  void setLocalPosition(const Vec3& p) {
    localPosition_ = p;
    touch();
  }
  const Quat& localRotation() const { return localRotation_; }
  void setLocalRotation(const Quat& q) {
    localRotation_ = q;
    touch();
  }
  const Vec3& localScale() const { return localScale_; }
  void setLocalScale(const Vec3& s) {
    localScale_ = s;
    touch();
  }
  Vec3 localEulerAngles() const;
  void setLocalEulerAngles(const Vec3& degrees);

  // World pose.
  Vec3 position() const;
  void setPosition(const Vec3& p);
  Quat rotation() const;
  void setRotation(const Quat& q);
  Vec3 eulerAngles() const;
  void setEulerAngles(const Vec3& degrees);
  Vec3 lossyScale() const;
  void setPositionAndRotation(const Vec3& p, const Quat& q);

  Vec3 forward() const;
  Vec3 right() const;
  Vec3 up() const;
  void setForward(const Vec3& f);

  // Cached: rebuilt only when this transform or an ancestor changed.
  const Mat4& localToWorldMatrix() const;
  Mat4 worldToLocalMatrix() const;

  Vec3 transformPoint(const Vec3& p) const;
  Vec3 inverseTransformPoint(const Vec3& p) const;
  Vec3 transformDirection(const Vec3& d) const;  // rotation only
  Vec3 inverseTransformDirection(const Vec3& d) const;
  Vec3 transformVector(const Vec3& v) const;  // rotation and scale
  Vec3 inverseTransformVector(const Vec3& v) const;

  void translate(const Vec3& delta, Space space = Space::Self);
  void rotate(const Vec3& eulerDegrees, Space space = Space::Self);
  void rotate(const Vec3& axis, float degrees, Space space = Space::Self);
  void rotateAround(const Vec3& point, const Vec3& axis, float degrees);
  void lookAt(const Vec3& target, const Vec3& worldUp = Vec3::up());
  void lookAt(const Transform& target, const Vec3& worldUp = Vec3::up());

  // Hierarchy.
  Transform* parent() const { return parent_; }
  // Keeps the world pose when worldPositionStays, else keeps the local values.
  void setParent(Transform* parent, bool worldPositionStays = true);
  Transform& root();
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* child(int index) const { return children_.at(index); }
  const std::vector<Transform*>& children() const { return children_; }
  int siblingIndex() const;
  void setSiblingIndex(int index);
  void setAsFirstSibling() { setSiblingIndex(0); }
  void setAsLastSibling();
  bool isChildOf(const Transform& other) const;
  // Child by name or by a path of names separated by '/' ("metarig/hips").
  Transform* find(std::string_view path) const;
  void detachChildren();

  // Change tracking. Every write to the local pose or scale, and every change
  // of parent, takes a new stamp from one counter shared by all transforms
  // (scene objects live on one thread). Read currentStamp() after using a
  // world pose; changedSince(stamp) later tells whether this transform or any
  // of its ancestors was written since, so a reader (the physics world's
  // static colliders) can skip the poses that did not move.
  static uint64_t currentStamp() { return stampCounter_; }
  bool changedSince(uint64_t stamp) const {
    for (const Transform* t = this; t; t = t->parent_)
      if (t->stamp_ > stamp) return true;
    return false;
  }

 private:
  friend class SceneObject;
  friend class ObjectLoader;
  friend class ObjectCloner;
  friend class Engine;
  void touch() { stamp_ = ++stampCounter_; }
  inline static uint64_t stampCounter_ = 0;

  SceneObject& owner_;
  uint64_t stamp_;  // next to the parent link: changedSince() reads the two
  Transform* parent_ = nullptr;
  Vec3 localPosition_ = Vec3::zero();
  Quat localRotation_ = Quat::identity();
  Vec3 localScale_ = Vec3::one();
  std::vector<Transform*> children_;
  mutable Mat4 world_;
  mutable uint64_t worldStamp_ = 0;  // 0: not built yet
};

}  // namespace vg
