// Temporary stand-in until the Bullet world lands.
#include "platform/physics/Physics.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace eng {
struct PhysicsWorld::Impl {};
PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;
void PhysicsWorld::step(float) {}
void PhysicsWorld::deliverContacts() {}
void PhysicsWorld::registerCollider(BoxCollider*) {}
void PhysicsWorld::unregisterCollider(BoxCollider*) {}
void PhysicsWorld::registerBody(RigidBody*) {}
void PhysicsWorld::unregisterBody(RigidBody*) {}
size_t PhysicsWorld::colliderCount() const { return 0; }
RigidBody* BoxCollider::attachedBody() const { return gameObject().getInParent<RigidBody>(); }
void BoxCollider::onAttach() {}
void BoxCollider::onDetach() {}
void RigidBody::setKinematic(bool k) { kinematic_ = k; }
void RigidBody::setVelocity(Vec3 v) { velocity_ = v; }
void RigidBody::setAngularVelocity(Vec3 w) { angularVelocity_ = w; }
void RigidBody::addRelativeTorque(Vec3 t) { pendingTorque_ += t; }
void RigidBody::movePosition(Vec3 p) { transform().setPosition(p); }
void RigidBody::moveRotation(Quat q) { transform().setRotation(q); }
void RigidBody::onAttach() {}
void RigidBody::onDetach() {}
}  // namespace eng
