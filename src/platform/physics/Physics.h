#pragma once
// Rigid bodies and box colliders as components, over a physics world that steps once per
// tick. Contacts found during a step are delivered after it, once each, to the behaviours
// of the collider's own object and of the object that carries its rigid body.
//
// Contacts, compared with the previous step's:
// - a pair with at least one trigger: onTriggerEnter when it starts overlapping,
//   onTriggerLeave when it stops (trigger against trigger counts);
// - two solid boxes, at least one with a body: onCollisionEnter once when they start
//   touching;
// - never two colliders of one body, never two colliders without a body.
// They are found at the poses a step starts from: where game code put things in this
// tick's onTick. A body moving by its own velocity into a box reports it one step later.
// Events go out in the registration order of the pair's earlier collider, then the
// later one's; each side tells its own object's enabled behaviours, then those of its
// body's object (once if that is the same object). Inactive objects and destroyed ones,
// even if destroyed earlier in the same delivery, hear nothing.
// Colliders whose objects are on layers set not to meet never pair (for a collider under a
// body, the body's object's layer counts).
// A collider on an inactive object, or disabled, is out of the world and drops its pairs
// without a leave event; back in the world it can be touched in the very next step.
//
// Nothing is swept except a dynamic body whose only solid box sits at its origin (a
// sphere as thick as the box, so it stops at thin walls). Teleported and kinematic
// boxes, triggers and bodies of several boxes are not: a box that jumps clean over a
// thin box within one step misses it.
#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace eng {

class GameObject;
class RigidBody;
class PhysicsWorld;
namespace physics_detail {
struct BodyRec;
struct ColliderRec;
}  // namespace physics_detail

// A solid or trigger box. Under a rigid body (on its object or any descendant) it moves
// with that body; elsewhere it is static and follows its transform when game code moves
// it. The box is `size` times the object's lossy scale, turned with the object.
class BoxCollider : public Component {
 public:
  Vec3 center{0};  // in the object's own frame
  Vec3 size{1};    // full extents before the object's scale
  bool isTrigger = false;

  // The nearest rigid body at or above this collider's object, if any.
  RigidBody* attachedBody() const;

  void onAttach() override;
  void onDetach() override;

 private:
  friend class PhysicsWorld;
  physics_detail::ColliderRec* rec_ = nullptr;  // set while registered
};

// A dynamic body is moved by the world and written back to its object's transform and
// velocities after every step; a kinematic one goes only where game code puts it. Poses
// that game code sets on the object or an ancestor teleport the body before the next
// step; the velocity stays. Its solid boxes give its shape, and its inertia is that of
// their bounding box (a unit cube without any); the centre of mass is the object's origin.
// Disabled, or on an inactive object, it leaves the world with all its boxes.
class RigidBody : public Component {
 public:
  float mass = 1;             // a dynamic body needs more than 0 (else an error, and 1)
  float drag = 0;             // per second: each step scales the velocity by 1 / (1 + drag dt)
  float angularDrag = 0.05f;  // the same for the angular velocity
  bool useGravity = true;

  bool isKinematic() const { return kinematic_; }
  // Turning kinematic zeroes both velocities; what game code sets afterwards applies once
  // the body is dynamic again.
  void setKinematic(bool k);
  Vec3 velocity() const { return velocity_; }
  void setVelocity(Vec3 v);                                  // from the next step
  Vec3 angularVelocity() const { return angularVelocity_; }  // radians per second, world
  void setAngularVelocity(Vec3 w);                           // from the next step
  // Continuous torque in the body's own axes, applied for the next step only.
  void addRelativeTorque(Vec3 torque);
  // Moves the body to a position on the next step and then writes it back. A kinematic
  // body travels there, pushing dynamic bodies on the way; a dynamic one is placed there.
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
  physics_detail::BodyRec* rec_ = nullptr;  // set while registered
};

struct Collision {
  BoxCollider* collider = nullptr;   // the other collider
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

  // Called by the components when attached and detached.
  void registerCollider(BoxCollider* c);
  void unregisterCollider(BoxCollider* c);
  void registerBody(RigidBody* b);
  void unregisterBody(RigidBody* b);

  // Registered colliders, in the world or not.
  size_t colliderCount() const;

  // Objects' layers (GameObject::layer, 0 outside this range) and which of them meet: by
  // default all do. Two layers that do not meet never collide, touch or trigger, which
  // spares the step every test between them.
  static constexpr int kLayers = 32;
  void setLayersMeet(int a, int b, bool meet);
  bool layersMeet(int a, int b) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
