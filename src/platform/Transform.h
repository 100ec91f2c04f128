#pragma once
// Position, rotation and scale of a scene object relative to its parent.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace eng {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return owner_; }
  Transform* parent() const { return parent_; }
  const std::vector<Transform*>& children() const { return children_; }
  Transform* child(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  size_t childCount() const { return children_.size(); }
  // Keeps the world pose when worldPositionStays, else keeps the local values.
  void setParent(Transform* parent, bool worldPositionStays = true);
  // Last among its siblings, so that it draws, and takes pointers, over them.
  void setAsLastSibling();
  bool isChildOf(const Transform* ancestor) const;
  Transform* find(const std::string& name) const;  // direct child by name

  Vec3 localPosition() const { return localPos_; }
  Quat localRotation() const { return localRot_; }
  Vec3 localScale() const { return localScale_; }
  void setLocalPosition(Vec3 p) {
    localPos_ = p;
    touch();
  }
  void setLocalRotation(Quat q) {
    localRot_ = glm::normalize(q);
    touch();
  }
  void setLocalScale(Vec3 s) {
    localScale_ = s;
    touch();
  }

  Vec3 position() const;
  Quat rotation() const;
  Vec3 lossyScale() const;
  void setPosition(Vec3 p);
  void setRotation(Quat q);
  void setPositionAndRotation(Vec3 p, Quat q) {
    setPosition(p);
    setRotation(q);
  }

  Vec3 forward() const { return rotation() * kForward; }
  Vec3 right() const { return rotation() * kRight; }
  Vec3 up() const { return rotation() * kUp; }

  Mat4 localToWorld() const;
  Mat4 worldToLocal() const;
  Vec3 transformPoint(Vec3 local) const;
  Vec3 inverseTransformPoint(Vec3 world) const;
  Vec3 transformDirection(Vec3 local) const { return rotation() * local; }

  // World-space turn of `degrees` about the axis through `point` along `axis`.
  void rotateAround(Vec3 point, Vec3 axis, float degrees);
  // Turn about an axis given in the object's own frame.
  void rotateLocal(Vec3 axis, float degrees);
  // Turn about an axis given in world space, about the object's own position.
  void rotateWorld(Vec3 axis, float degrees);
  void lookAt(Vec3 target, Vec3 worldUp = kUp);
  void translate(Vec3 worldDelta) { setPosition(position() + worldDelta); }

  // When this transform's own values or its parent last changed, on one clock shared by
  // every transform: a reader that noted poseClock() can tell, by walking up, whether
  // anything above it moved since, without recomputing a pose.
  uint64_t changedAt() const { return changedAt_; }
  static uint64_t poseClock() { return clock_; }

 private:
  void touch() {
    changedAt_ = ++clock_;
    if (cached_) forget();
  }
  void forget();  // drops the world values cached here and below
  // The inverses setRotation and inverseTransformPoint divide by, kept with the cache: a
  // string lays out many holders under one kite each frame.
  Quat inverseRotation() const;       // of rotation()
  Quat inverseLocalRotation() const;  // of localRotation()
  static inline uint64_t clock_ = 0;
  uint64_t changedAt_ = 0;
  // World values, computed as without a cache and kept until this transform or one above
  // it changes. Whatever world value is cached here is cached in every ancestor too, so
  // forgetting can stop where nothing is cached (kLocalInverse, of this transform's own
  // rotation alone, may stay below such a stop: nothing above changes it).
  enum : uint8_t { kPosition = 1, kRotation = 2, kScale = 4, kInverse = 8, kLocalInverse = 16 };
  mutable uint8_t cached_ = 0;
  mutable Vec3 worldPosition_{0};
  mutable Quat worldRotation_{1, 0, 0, 0};
  mutable Vec3 worldScale_{1};
  mutable Quat inverseRotation_{1, 0, 0, 0};
  mutable Quat inverseLocalRotation_{1, 0, 0, 0};
  GameObject& owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPos_{0};
  Quat localRot_{1, 0, 0, 0};
  Vec3 localScale_{1};
};

}  // namespace eng
