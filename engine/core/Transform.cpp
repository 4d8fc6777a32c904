/*
 * Computes world poses from local ones by walking up the parent links, and turns world values back
 * into local ones when they are set. The stored pose is the local one: getters combine it with the
 * parent's result, and world setters first undo the parent's part. Writes to the pose end in
 * touch(), whose new stamp tells the cached world matrix here and in every descendant that it is
 * out of date. Reparenting keeps the parent's child list and the child's parent link in step.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace vg {

Vec3 Transform::localEulerAngles() const {
  return localRotation_.eulerAngles();
}
void Transform::setLocalEulerAngles(const Vec3& d) {
  localRotation_ = Quat::euler(d);
  touch();
}

Vec3 Transform::position() const {
  return parent_ ? parent_->transformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(const Vec3& p) {
  localPosition_ = parent_ ? parent_->inverseTransformPoint(p) : p;
  touch();
}

Quat Transform::rotation() const {
  return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::setRotation(const Quat& q) {
  localRotation_ = parent_ ? parent_->rotation().inverse() * q : q;
  touch();
}

Vec3 Transform::eulerAngles() const {
  return rotation().eulerAngles();
}
void Transform::setEulerAngles(const Vec3& d) {
  setRotation(Quat::euler(d));
}

// Multiplies axis by axis and ignores the rotations between levels, so under a rotated, unevenly
// scaled parent it is only an approximation. A parent of (2, 1, 1) and a child of (3, 1, 1) give
// (6, 1, 1).
Vec3 Transform::lossyScale() const {
  return parent_ ? scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::setPositionAndRotation(const Vec3& p, const Quat& q) {
  setPosition(p);
  setRotation(q);
}

Vec3 Transform::forward() const {
  return rotation() * Vec3::forward();
}
Vec3 Transform::right() const {
  return rotation() * Vec3::right();
}
Vec3 Transform::up() const {
  return rotation() * Vec3::up();
}
void Transform::setForward(const Vec3& f) {
  setRotation(Quat::lookRotation(f, Vec3::up()));
}

const Mat4& Transform::localToWorldMatrix() const {
  // Nothing anywhere changed since the last look: no walk up the parents.
  if (worldStamp_ == stampCounter_) return world_;
  // The shared counter moved, but nothing on this chain changed, so the matrix still holds. Taking
  // the current stamp lets the next call return at the first test.
  if (worldStamp_ != 0 && !changedSince(worldStamp_)) {
    worldStamp_ = stampCounter_;
    return world_;
  }
  const Mat4 local = Mat4::trs(localPosition_, localRotation_, localScale_);
  world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
  worldStamp_ = stampCounter_;
  return world_;
}

Mat4 Transform::worldToLocalMatrix() const {
  return localToWorldMatrix().inverse();
}

Vec3 Transform::transformPoint(const Vec3& p) const {
  Vec3 local = localRotation_ * scale(localScale_, p) + localPosition_;
  return parent_ ? parent_->transformPoint(local) : local;
}

// Undoes transformPoint from the outermost parent inward: offset, then rotation, then scale. An
// axis with zero scale cannot be undone and gives 0 instead of infinity.
Vec3 Transform::inverseTransformPoint(const Vec3& p) const {
  Vec3 inParent = parent_ ? parent_->inverseTransformPoint(p) : p;
  Vec3 v = localRotation_.inverse() * (inParent - localPosition_);
  auto safeDiv = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
  return {safeDiv(v.x, localScale_.x), safeDiv(v.y, localScale_.y), safeDiv(v.z, localScale_.z)};
}

Vec3 Transform::transformDirection(const Vec3& d) const {
  return rotation() * d;
}
Vec3 Transform::inverseTransformDirection(const Vec3& d) const {
  return rotation().inverse() * d;
}

Vec3 Transform::transformVector(const Vec3& v) const {
  Vec3 local = localRotation_ * scale(localScale_, v);
  return parent_ ? parent_->transformVector(local) : local;
}

Vec3 Transform::inverseTransformVector(const Vec3& v) const {
  Vec3 inParent = parent_ ? parent_->inverseTransformVector(v) : v;
  Vec3 r = localRotation_.inverse() * inParent;
  auto safeDiv = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
  return {safeDiv(r.x, localScale_.x), safeDiv(r.y, localScale_.y), safeDiv(r.z, localScale_.z)};
}

// A Self delta is turned by the rotation but not scaled, so a length of 1 means 1 world unit even
// under a parent scaled by 2.
void Transform::translate(const Vec3& delta, Space space) {
  if (space == Space::World)
    setPosition(position() + delta);
  else
    setPosition(position() + transformDirection(delta));
}

// Multiplying on the right turns about the object's own axes, on the left about the world's.
void Transform::rotate(const Vec3& euler, Space space) {
  Quat q = Quat::euler(euler);
  if (space == Space::Self) {
    localRotation_ = localRotation_ * q;
    touch();
  } else {
    setRotation(q * rotation());
  }
}

void Transform::rotate(const Vec3& axis, float degrees, Space space) {
  if (space == Space::Self) {
    localRotation_ = localRotation_ * Quat::angleAxis(degrees, axis);
    touch();
  } else {
    setRotation(Quat::angleAxis(degrees, axis) * rotation());
  }
}

void Transform::rotateAround(const Vec3& point, const Vec3& axis, float degrees) {
  Quat q = Quat::angleAxis(degrees, axis);
  setPosition(point + q * (position() - point));
  setRotation(q * rotation());
}

void Transform::lookAt(const Vec3& target, const Vec3& worldUp) {
  Vec3 dir = target - position();
  // Closer than 1e-5 units there is no usable direction, so the rotation stays as it is.
  if (dir.sqrLength() < 1e-10f) return;
  setRotation(Quat::lookRotation(dir, worldUp));
}

void Transform::lookAt(const Transform& target, const Vec3& worldUp) {
  lookAt(target.position(), worldUp);
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent && (parent == this || parent->isChildOf(*this))) return;  // no cycles
  // Taken before the links change, since these getters walk the old parents.
  Vec3 pos = position();
  Quat rot = rotation();
  Vec3 lossy = lossyScale();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  touch();
  if (worldPositionStays) {
    setPosition(pos);
    setRotation(rot);
    // World scale 6 under a parent of 2 gives local 3. Where the parent's scale is 0, the old
    // world scale itself becomes the local one.
    Vec3 ps = parent_ ? parent_->lossyScale() : Vec3::one();
    auto safeDiv = [](float a, float b) { return b == 0.0f ? a : a / b; };
    localScale_ = {safeDiv(lossy.x, ps.x), safeDiv(lossy.y, ps.y), safeDiv(lossy.z, ps.z)};
    touch();
  }
  owner_.parentChanged();
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

int Transform::siblingIndex() const {
  if (!parent_) return owner_.rootIndex();
  auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

// Removes the entry first, so index counts the list without this child: moving A to 1 in A, B, C
// gives B, A, C. For a child, values out of range are clamped to the ends.
void Transform::setSiblingIndex(int index) {
  if (!parent_) {
    owner_.setRootIndex(index);
    return;
  }
  auto& s = parent_->children_;
  std::erase(s, this);
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
}

void Transform::setAsLastSibling() {
  setSiblingIndex(1 << 30);
}

bool Transform::isChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

// Descends one name at a time into the first child that matches, without trying a later one of the
// same name if the rest of the path fails. An empty path gives this transform itself.
Transform* Transform::find(std::string_view path) const {
  const Transform* t = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : t->children_)
      if (c->owner_.name() == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    t = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<Transform*>(t);
}

// Each setParent call takes the child out of children_, which is what ends the loop.
void Transform::detachChildren() {
  while (!children_.empty()) children_.back()->setParent(nullptr, true);
}

}  // namespace vg
