#pragma once
// Rigid bodies and box colliders as components, over a physics world that steps once per
// tick. Contacts found during a step are delivered after it, once each, to the behaviours
// of the collider's own object and of the object that carries its rigid body.
#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace eng {

class GameObject;
class RigidBody;

class BoxCollider : public Component {
 public:
  Vec3 center{0};  // in the object's own frame
  Vec3 size{1};    // full extents before the object's scale
  bool isTrigger = false;

  // The nearest rigid body at or above this collider's object, if any.
  RigidBody* attachedBody() const;

  void onAttach() override;
  void onDetach() override;
};

class RigidBody : public Component {
 public:
  float mass = 1;
  float drag = 0;           // linear damping per second
  float angularDrag = 0.05f;
  bool useGravity = true;

  bool isKinematic() const { return kinematic_; }
  void setKinematic(bool k);
  Vec3 velocity() const { return velocity_; }
  void setVelocity(Vec3 v);
  Vec3 angularVelocity() const { return angularVelocity_; }  // radians per second, world
  void setAngularVelocity(Vec3 w);
  // Continuous torque in the body's own axes, applied for the next step only.
  void addRelativeTorque(Vec3 torque);
  // Moves the body to a position through the physics world on the next step.
  void movePosition(Vec3 p);
  void moveRotation(Quat q);

  void onAttach() override;
  void onDetach() override;

 private:
  friend class PhysicsWorld;
  bool kinematic_ = false;
  Vec3 velocity_{0};
  Vec3 angularVelocity_{0};
  Vec3 pendingTorque_{0};  // own axes
  bool velocityDirty_ = false;
  bool angularDirty_ = false;
  bool hasMove_ = false;
  Vec3 movePos_{0};
  bool hasMoveRot_ = false;
  Quat moveRot_{1, 0, 0, 0};
};

struct Collision {
  BoxCollider* collider = nullptr;  // the other collider
  GameObject* gameObject = nullptr;  // the other collider's object
  RigidBody* body = nullptr;         // the other collider's body, if any
};

class PhysicsWorld {
 public:
  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  Vec3 gravity{0, -9.81f, 0};

  // One physics step of dt seconds: pushes poses set by game code into the world, steps,
  // writes dynamic bodies back to their transforms and collects contact changes.
  void step(float dt);
  // Calls onTriggerEnter/onTriggerLeave/onCollisionEnter for what the last step found.
  void deliverContacts();

  void registerCollider(BoxCollider* c);
  void unregisterCollider(BoxCollider* c);
  void registerBody(RigidBody* b);
  void unregisterBody(RigidBody* b);

  size_t colliderCount() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
