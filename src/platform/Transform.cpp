/*
 * Keeps each pose as local values and derives world position, rotation and scale by walking up
 * parent_, caching them until something changes. World setters convert through the parent's
 * inverse into local values, then call touch(), which stamps the clock and forgets cached results
 * below. Reparenting uses both directions: it reads the world pose under the old parent and writes
 * it back under the new one.
 */
#include "platform/Transform.h"

#include <algorithm>
#include <string>

#include "platform/GameObject.h"

namespace eng {

void Transform::setParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_ || parent == this) return;
  // The world pose has to be read before the links change, because afterwards these getters would
  // go through the new parent.
  Vec3 wp = position();
  Quat wr = rotation();
  Vec3 ws = lossyScale();
  if (parent_) {
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  owner_.refreshActiveInTree();
  if (worldPositionStays) {
    setPosition(wp);
    setRotation(wr);
    // Dividing per axis undoes the new parent's scale: world scale 6 under a parent of 2 gives
    // local 3. Where the parent's axis is 0, the world value is kept instead of dividing by zero.
    Vec3 ps = parent_ ? parent_->lossyScale() : Vec3(1);
    localScale_ = Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                       ps.z != 0 ? ws.z / ps.z : ws.z);
  }
  // localScale_ was written directly, and without worldPositionStays no setter ran, so the cached
  // world values must be dropped here.
  touch();
}

void Transform::setAsLastSibling() {
  if (!parent_) return;
  auto& s = parent_->children_;
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  s.push_back(this);
}

bool Transform::isChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == ancestor) return true;
  return false;
}

Transform* Transform::find(const std::string& name) const {
  for (Transform* c : children_)
    if (c->gameObject().name() == name) return c;
  return nullptr;
}

void Transform::forget() {
  cached_ = 0;
  for (Transform* c : children_)
    if (c->cached_) c->forget();
}

Vec3 Transform::position() const {
  if (!(cached_ & kPosition)) {
    if (parent_) {
      parent_->position();  // cached above first, so that a change there forgets this
      worldPosition_ = parent_->transformPoint(localPos_);
    } else {
      worldPosition_ = localPos_;
    }
    cached_ |= kPosition;
  }
  return worldPosition_;
}

Quat Transform::rotation() const {
  if (!(cached_ & kRotation)) {
    worldRotation_ = parent_ ? parent_->rotation() * localRot_ : localRot_;
    cached_ |= kRotation;
  }
  return worldRotation_;
}

Quat Transform::inverseRotation() const {
  if (!(cached_ & kInverse)) {
    inverseRotation_ = glm::inverse(rotation());  // caches the rotations above first
    cached_ |= kInverse;
  }
  return inverseRotation_;
}

Quat Transform::inverseLocalRotation() const {
  if (!(cached_ & kLocalInverse)) {
    inverseLocalRotation_ = glm::inverse(localRot_);
    cached_ |= kLocalInverse;
  }
  return inverseLocalRotation_;
}

Vec3 Transform::lossyScale() const {
  if (!(cached_ & kScale)) {
    worldScale_ = parent_ ? parent_->lossyScale() * localScale_ : localScale_;
    cached_ |= kScale;
  }
  return worldScale_;
}

void Transform::setPosition(Vec3 p) {
  localPos_ = parent_ ? parent_->inverseTransformPoint(p) : p;
  touch();
}

void Transform::setRotation(Quat q) {
  localRot_ = glm::normalize(parent_ ? parent_->inverseRotation() * q : q);
  touch();
}

Mat4 Transform::localToWorld() const {
  Mat4 m = glm::translate(Mat4(1), localPos_) * glm::mat4_cast(localRot_) *
           glm::scale(Mat4(1), localScale_);
  return parent_ ? parent_->localToWorld() * m : m;
}

Mat4 Transform::worldToLocal() const { return glm::inverse(localToWorld()); }

Vec3 Transform::transformPoint(Vec3 local) const {
  Vec3 p = localRot_ * (local * localScale_) + localPos_;
  return parent_ ? parent_->transformPoint(p) : p;
}

// Undoes the outermost ancestor first, then this transform's translation, rotation and scale, the
// reverse of transformPoint(). Without a parent or rotation, position 1 and scale 2 turn world 7
// into (7 - 1) / 2 = 3. An axis scaled by 0 yields 0, since its local coordinate cannot be
// recovered.
Vec3 Transform::inverseTransformPoint(Vec3 world) const {
  Vec3 p = parent_ ? parent_->inverseTransformPoint(world) : world;
  p = inverseLocalRotation() * (p - localPos_);
  return Vec3(localScale_.x != 0 ? p.x / localScale_.x : 0,
              localScale_.y != 0 ? p.y / localScale_.y : 0,
              localScale_.z != 0 ? p.z / localScale_.z : 0);
}

void Transform::rotateAround(Vec3 point, Vec3 axis, float degrees) {
  Quat q = angleAxis(degrees, axis);
  Vec3 p = position();
  setPosition(point + q * (p - point));
  setRotation(q * rotation());
}

void Transform::rotateLocal(Vec3 axis, float degrees) {
  setLocalRotation(localRot_ * angleAxis(degrees, axis));
}

void Transform::rotateWorld(Vec3 axis, float degrees) {
  setRotation(angleAxis(degrees, axis) * rotation());
}

void Transform::lookAt(Vec3 target, Vec3 worldUp) {
  Vec3 d = target - position();
  // A target closer than about 1e-10 units gives no usable direction, so the rotation stays as it
  // is.
  if (glm::dot(d, d) < 1e-20f) return;
  setRotation(lookRotation(d, worldUp));
}

}  // namespace eng
