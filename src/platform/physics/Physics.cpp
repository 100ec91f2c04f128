// The physics world on Bullet.
//
// Every box collider owns one Bullet box. A solid collider under a rigid body is a child
// of that body's compound shape; every other collider (a trigger, or a collider with no
// body) is a collision object of its own, which follows its body when it has one. Each
// step first compares the scene with what Bullet was last given (objects that came or
// went, poses and sizes that game code changed) and pushes only the differences, then
// steps once, writes dynamic bodies back and diffs the touching pairs against the
// previous step's.
#include "platform/physics/Physics.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <unordered_map>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Trig.h"

namespace eng {

namespace {

constexpr btScalar kBoxMargin = 0.04f;      // Bullet's default, for boxes thick enough
constexpr btScalar kMinHalfExtent = 1e-4f;  // a zero-scaled box still has some volume

btVector3 toBt(Vec3 v) { return btVector3(v.x, v.y, v.z); }
btQuaternion toBt(Quat q) { return btQuaternion(q.x, q.y, q.z, q.w); }
Vec3 toVec(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
Quat toQuat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool finite(Quat q) { return std::isfinite(q.w) && finite(Vec3(q.x, q.y, q.z)); }

// Sets a box to these half extents exactly. The margin shrinks for thin boxes: Bullet
// keeps it inside the box, and a margin thicker than the box turns it inside out.
void setHalfExtents(btBoxShape& box, Vec3 h) {
  btVector3 half(std::max(h.x, kMinHalfExtent), std::max(h.y, kMinHalfExtent),
                 std::max(h.z, kMinHalfExtent));
  btScalar margin = std::min(kBoxMargin, 0.5f * half[half.minAxis()]);
  box.setMargin(margin);
  box.setImplicitShapeDimensions(half - btVector3(margin, margin, margin));
}

// Drag shrinks velocity by 1 / (1 + drag dt) each step. Bullet's own damping would take
// a power from the C library, which rounds differently in the browser.
btScalar dragFactor(float drag, float dt) { return drag > 0 ? 1 / (1 + drag * dt) : 1; }

// Bullet's largest turn in one step, which keeps a fast spin from flipping the body.
constexpr float kMaxTurnPerStep = 0.25f * 3.14159265358979f;

// A rotation turned by angular velocity w for dt, the way Bullet integrates it but with
// sin and cos that round the same everywhere; Bullet's own step takes them from the C
// library, so its rotations are replaced with these after every step.
Quat integrateRotation(Quat start, Vec3 w, float dt) {
  const float length2 = glm::dot(w, w);
  float angle = length2 > 1.1920929e-07f ? std::sqrt(length2) : 0;
  if (angle * dt > kMaxTurnPerStep) angle = kMaxTurnPerStep / dt;
  Vec3 axis;
  if (angle < 0.001f) {
    // sin(x) / x near zero, from its series
    axis = w * (0.5f * dt - (dt * dt * dt) * 0.020833333333f * angle * angle);
  } else {
    axis = w * (trig::sin(0.5f * angle * dt) / angle);
  }
  const Quat turn(trig::cos(angle * dt * 0.5f), axis.x, axis.y, axis.z);
  const Quat q = turn * start;
  const float len = std::sqrt(dot(q, q));
  if (!(len > 1.1920929e-07f)) return start;
  return Quat(q.w / len, q.x / len, q.y / len, q.z / len);
}

}  // namespace

namespace physics_detail {

// What a Bullet collision object stands for; its user pointer points here.
struct Node {
  BodyRec* body = nullptr;          // the body it moves with; null for a static collider
  ColliderRec* collider = nullptr;  // null for a body's own object (its compound)
  bool pairs = true;                // false for a body without solid colliders
  int layer = 0;                    // its object's layer when it entered the world
};

struct ColliderRec {
  BoxCollider* comp = nullptr;  // null once unregistered; freed at the next step
  GameObject* owner = nullptr;
  uint64_t seq = 0;  // registration order, which orders contact events
  btBoxShape shape{btVector3(0.5f, 0.5f, 0.5f)};
  std::unique_ptr<btCollisionObject> object;  // for triggers and colliders without a body
  Node node;

  // Where it is in the world.
  bool inWorld = false;
  bool trigger = false;
  BodyRec* body = nullptr;
  int child = -1;  // index in the body's compound

  // Geometry last given to Bullet: relative to the body when it has one, else in world.
  bool hasGeometry = false;
  Vec3 center{0};
  Quat rotation{1, 0, 0, 0};
  Vec3 half{0};
  btTransform local = btTransform::getIdentity();

  // What the geometry was worked out from: while none of it changes, nor anything on the
  // way up to the body (or the root), the geometry stands.
  uint64_t posedAt = 0;  // Transform::poseClock() then
  BodyRec* posedBody = nullptr;
  Vec3 posedBodyScale{1};
  Vec3 posedCenter{0};
  Vec3 posedSize{0};

  RigidBody* reportBody = nullptr;  // whose object also hears this collider's contacts
  bool warned = false;

  // The objects from this one up to the root when its body was last looked up: while
  // they and the set of bodies stay the same, so does the body.
  std::vector<const GameObject*> ancestry;
  uint64_t bodyEpoch = ~uint64_t(0);
  BodyRec* cachedBody = nullptr;
  size_t bodyDepth = 0;  // index of the body's object in ancestry
};

struct BodyRec {
  RigidBody* comp = nullptr;  // null once unregistered; freed at the next step
  GameObject* owner = nullptr;
  uint64_t seq = 0;
  // With Bullet's box tree, though its boxes move every frame and the tree costs more to
  // keep than it saves: the tree's order decides which contact Bullet solves first, and
  // the flight the game is tuned on depends on it.
  btCompoundShape compound{true, 0};
  btEmptyShape empty;
  std::unique_ptr<btRigidBody> rb;
  Node node;
  std::vector<ColliderRec*> solids;  // compound children, in registration order
  // One solid box at the body's origin is the body's shape itself: Bullet sweeps only
  // convex shapes, so only such a body gets continuous collision detection.
  bool direct = false;

  bool wanted = false;  // active and enabled this step
  bool inWorld = false;
  bool kinematic = false;
  bool rebuild = true;  // shape, mode or membership changed: re-add to the world
  bool childrenMoved = false;
  bool moved = false;  // a move this step: its pose goes back to the transform
  bool synced = false;
  Vec3 pos{0};  // the object's pose when last synced or written back
  Quat rot{1, 0, 0, 0};
  Vec3 scale{1};  // lossy scale this step
  float massUsed = -1;
  bool warnedMass = false;  // each error line once per body
  bool warnedPose = false;
  Quat stepStart{1, 0, 0, 0};  // Bullet's rotation before this step
};

}  // namespace physics_detail

using physics_detail::BodyRec;
using physics_detail::ColliderRec;
using physics_detail::Node;

namespace {

Node* nodeOf(const btCollisionObject* o) { return static_cast<Node*>(o->getUserPointer()); }

// Decides which broadphase pairs may exist: never two colliders of one body, never two
// colliders without a body, never a body that has no solid collider of its own.
// Layers that the scene said never meet are not paired either.
struct PairFilter final : btOverlapFilterCallback {
  const uint32_t* meets = nullptr;  // per layer, a bit for each layer it meets
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const Node* a = nodeOf(static_cast<btCollisionObject*>(p0->m_clientObject));
    const Node* b = nodeOf(static_cast<btCollisionObject*>(p1->m_clientObject));
    return a && b && a->pairs && b->pairs && a->body != b->body &&
           ((meets[a->layer] >> b->layer) & 1u);
  }
};

int layerOf(const GameObject* o) {
  int l = o->layer();
  return l >= 0 && l < PhysicsWorld::kLayers ? l : 0;
}

// A point x of an object maps to m x + t; r and s are the rotations and scales multiplied
// down the chain, as Transform does for rotation() and lossyScale().
struct Pose {
  glm::mat3 m{1.0f};
  Vec3 t{0};
  Quat r{1, 0, 0, 0};
  Vec3 s{1};
};

struct Pair {
  ColliderRec* a;  // the earlier registered
  ColliderRec* b;
  bool trigger;
  bool operator<(const Pair& o) const {
    if (a->seq != o.a->seq) return a->seq < o.a->seq;
    if (b->seq != o.b->seq) return b->seq < o.b->seq;
    return trigger < o.trigger;
  }
  bool operator==(const Pair& o) const { return a == o.a && b == o.b && trigger == o.trigger; }
};

enum class EventKind { kTriggerEnter, kTriggerLeave, kCollisionEnter };

struct Event {
  ColliderRec* a;
  ColliderRec* b;
  EventKind kind;
};

std::string pathOf(const GameObject* o) { return o ? o->path() : std::string("?"); }

}  // namespace

namespace {

// Bullet's default pools hold 4096 contacts and pair algorithms, a few megabytes touched
// at start-up. Our busiest scenes hold under 30 contact manifolds at once (a kite's
// compound boxes against the town), so 64 of each leaves room; past the pools Bullet
// allocates, so a larger scene still works.
btDefaultCollisionConstructionInfo poolSizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 64;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 64;
  return info;
}

}  // namespace

struct PhysicsWorld::Impl {
  PairFilter filter;  // first: the pair cache points at it until the world is gone
  btDefaultCollisionConfiguration config{poolSizes()};
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

  std::vector<std::unique_ptr<BodyRec>> bodies;  // registration order
  std::vector<std::unique_ptr<ColliderRec>> colliders;
  std::unordered_map<const GameObject*, BodyRec*> bodyOn;  // the body an object carries
  uint64_t nextSeq = 0;
  size_t liveColliders = 0;
  bool hasDead = false;

  std::vector<Pair> previous, current;
  std::vector<Event> events;
  uint64_t bodyEpoch = 0;                // changes whenever a body comes or goes
  uint32_t meets[kLayers];               // see PairFilter
  bool refilter = false;                 // the layer table changed: pair everything afresh
  std::vector<const GameObject*> chain;  // scratch for poseBelow

  Impl() {
    std::fill(std::begin(meets), std::end(meets), ~uint32_t(0));
    filter.meets = meets;
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    world.setGravity(btVector3(0, 0, 0));  // each body gets its own, see syncParams
    // Only awake objects get new bounds each step: static boxes sleep (see place).
    world.setForceUpdateAllAabbs(false);
  }

  ~Impl() {
    for (auto& c : colliders)
      if (c->object && c->object->getBroadphaseHandle())
        world.removeCollisionObject(c->object.get());
    for (auto& b : bodies)
      if (b->rb->getBroadphaseHandle()) world.removeRigidBody(b->rb.get());
  }

  // ---- scene reading ----

  Pose poseBelow(const GameObject* o, const GameObject* stop) {
    chain.clear();
    for (const GameObject* g = o; g && g != stop; g = g->parent()) chain.push_back(g);
    return compose(chain.data(), chain.size());
  }

  // Composes objects[n-1] (the topmost) down to objects[0].
  static Pose compose(const GameObject* const* objects, size_t n) {
    Pose p;
    for (size_t k = n; k-- > 0;) {
      const Transform& t = objects[k]->transform();
      Quat lr = t.localRotation();
      Vec3 ls = t.localScale();
      glm::mat3 l = glm::mat3_cast(lr);
      l[0] *= ls.x;
      l[1] *= ls.y;
      l[2] *= ls.z;
      p.t = p.m * t.localPosition() + p.t;
      p.m = p.m * l;
      p.r = p.r * lr;
      p.s = p.s * ls;
    }
    return p;
  }

  // The nearest body at or above the collider's object: one walk up, and a lookup only
  // when the hierarchy changed.
  BodyRec* bodyAbove(ColliderRec& c) {
    bool same = c.bodyEpoch == bodyEpoch;
    size_t i = 0;
    for (const GameObject* g = c.owner; g && same; g = g->parent(), ++i)
      same = i < c.ancestry.size() && c.ancestry[i] == g;
    if (same && i == c.ancestry.size()) return c.cachedBody;
    c.ancestry.clear();
    c.cachedBody = nullptr;
    for (const GameObject* g = c.owner; g; g = g->parent()) {
      if (!c.cachedBody)
        if (auto it = bodyOn.find(g); it != bodyOn.end()) {
          c.cachedBody = it->second;
          c.bodyDepth = c.ancestry.size();
        }
      c.ancestry.push_back(g);
    }
    c.bodyEpoch = bodyEpoch;
    return c.cachedBody;
  }

  // ---- placing colliders ----

  void unplace(ColliderRec& c) {
    if (!c.inWorld) return;
    if (c.body && !c.trigger) {
      auto& s = c.body->solids;
      s.erase(std::remove(s.begin(), s.end(), &c), s.end());
      c.body->rebuild = true;
    } else if (c.object) {
      world.removeCollisionObject(c.object.get());
    }
    c.inWorld = false;
    c.body = nullptr;
    c.child = -1;
  }

  // Puts a collider where it belongs; a change of body or kind takes it out and back in,
  // since the pair filter only judges new pairs.
  void place(ColliderRec& c, bool want, BodyRec* body, bool trigger) {
    const bool own = !body || trigger;  // a collision object of its own, with its own layer
    if (c.inWorld == want && (!want || (c.body == body && c.trigger == trigger &&
                                        (!own || c.node.layer == layerOf(c.owner)))))
      return;
    unplace(c);
    if (!want) return;
    c.inWorld = true;
    c.body = body;
    c.trigger = trigger;
    if (body && !trigger) {
      body->solids.push_back(&c);
      body->rebuild = true;
      return;
    }
    if (!c.object) {
      c.object = std::make_unique<btCollisionObject>();
      c.object->setCollisionShape(&c.shape);
      c.object->setUserPointer(&c.node);
    }
    c.node.body = body;
    c.node.collider = &c;
    c.node.layer = layerOf(c.owner);
    int flags = body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    c.object->setCollisionFlags(flags);
    c.object->setWorldTransform(body ? body->rb->getWorldTransform() * c.local : c.local);
    world.addCollisionObject(c.object.get(), btBroadphaseProxy::DefaultFilter,
                             btBroadphaseProxy::AllFilter);
    // A static box keeps its bounds until game code moves or resizes it (see
    // syncColliders), so the step skips it when it updates the bounds of what moves.
    c.object->forceActivationState(body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  }

  // ---- the step, in order ----

  void syncBodies() {
    for (auto& up : bodies) {
      BodyRec& b = *up;
      if (!b.comp) continue;
      RigidBody& rb = *b.comp;
      auto primary = bodyOn.find(b.owner);
      b.wanted = rb.isActiveAndEnabled() && primary != bodyOn.end() && primary->second == &b;
      if (!b.wanted) {
        if (b.inWorld) b.rebuild = true;
        continue;
      }
      if (rb.kinematic_ != b.kinematic || !b.inWorld || layerOf(b.owner) != b.node.layer)
        b.rebuild = true;
      Pose p = poseBelow(b.owner, nullptr);
      if (!finite(p.t) || !finite(p.r)) {
        if (!b.warnedPose)
          log::error("physics: '" + pathOf(b.owner) +
                     "' has a non-finite pose; its body keeps its last one");
        b.warnedPose = true;
        continue;
      }
      b.scale = p.s;
      bool live = b.inWorld && !b.rebuild;
      if (!b.synced || p.t != b.pos || p.r != b.rot) {
        // Game code moved the object (or an ancestor): teleport.
        btTransform t(toBt(p.r), toBt(p.t));
        if (live && !b.kinematic) {
          b.rb->setCenterOfMassTransform(t);
        } else {
          b.rb->setWorldTransform(t);
          b.rb->setInterpolationWorldTransform(t);
        }
        b.pos = p.t;
        b.rot = p.r;
        b.synced = true;
      }
      if (rb.hasMove_ || rb.hasMoveRot_) {
        btTransform t = b.rb->getWorldTransform();
        if (rb.hasMove_ && finite(rb.movePos_)) t.setOrigin(toBt(rb.movePos_));
        if (rb.hasMoveRot_ && finite(rb.moveRot_)) t.setRotation(toBt(glm::normalize(rb.moveRot_)));
        if (live && b.kinematic) {
          // Bullet derives the kinematic body's velocity from this motion, so it pushes
          // what it passes.
          b.rb->setWorldTransform(t);
        } else if (live) {
          b.rb->setCenterOfMassTransform(t);
        } else {
          b.rb->setWorldTransform(t);
          b.rb->setInterpolationWorldTransform(t);
        }
        rb.hasMove_ = rb.hasMoveRot_ = false;
        b.moved = true;
      }
    }
  }

  void syncColliders() {
    for (auto& up : colliders) {
      ColliderRec& c = *up;
      if (!c.comp) continue;
      BoxCollider& bc = *c.comp;
      // Destroys are applied before every step, so enabled and active is the whole test.
      bool want = bc.enabled() && c.owner->activeInHierarchy();
      BodyRec* body = want ? bodyAbove(c) : nullptr;
      want = want && (!body || body->wanted);
      if (want) {
        Vec3 center, half;
        Quat rot;
        // Only a moved, resized or re-parented collider is posed again.
        const size_t below = body ? c.bodyDepth : c.ancestry.size();
        bool same = c.hasGeometry && c.posedBody == body && bc.center == c.posedCenter &&
                    bc.size == c.posedSize && (!body || body->scale == c.posedBodyScale);
        for (size_t k = 0; k < below && same; ++k)
          same = c.ancestry[k]->transform().changedAt() <= c.posedAt;
        if (same) {
          center = c.center;
          rot = c.rotation;
          half = c.half;
        } else if (body) {
          Pose rel = compose(c.ancestry.data(), c.bodyDepth);
          center = body->scale * (rel.m * bc.center + rel.t);
          rot = rel.r;
          half = 0.5f * glm::abs(bc.size * body->scale * rel.s);
        } else {
          Pose p = compose(c.ancestry.data(), c.ancestry.size());
          center = p.m * bc.center + p.t;
          rot = p.r;
          half = 0.5f * glm::abs(bc.size * p.s);
        }
        if (!finite(center) || !finite(rot) || !finite(half)) {
          if (!c.warned)
            log::error("physics: box collider on '" + pathOf(c.owner) +
                       "' has a non-finite pose or size; it leaves the world until fixed");
          c.warned = true;
          want = false;
        } else {
          bool moved = !c.hasGeometry || center != c.center || rot != c.rotation;
          bool resized = !c.hasGeometry || half != c.half;
          if (resized) setHalfExtents(c.shape, half);
          if (moved) c.local = btTransform(toBt(rot), toBt(center));
          c.center = center;
          c.rotation = rot;
          c.half = half;
          c.hasGeometry = true;
          if (!same) {
            c.posedAt = Transform::poseClock();
            c.posedBody = body;
            c.posedBodyScale = body ? body->scale : Vec3(1);
            c.posedCenter = bc.center;
            c.posedSize = bc.size;
          }
          bool wasIn = c.inWorld && c.body == body && c.trigger == bc.isTrigger;
          place(c, true, body, bc.isTrigger);
          if (body && !c.trigger) {
            if (wasIn && (moved || resized) && !body->rebuild && c.child >= 0) {
              if (!body->direct) {
                body->compound.updateChildTransform(c.child, c.local, false);
                body->childrenMoved = true;
              } else if (moved) {
                body->rebuild = true;  // no longer at the origin: a compound after all
              } else {
                body->childrenMoved = true;
              }
            }
          } else if (body) {
            c.object->setWorldTransform(body->rb->getWorldTransform() * c.local);
          } else if (wasIn && (moved || resized)) {
            c.object->setWorldTransform(c.local);
            world.updateSingleAabb(c.object.get());
          }
        }
      }
      if (!want) {
        place(c, false, nullptr, false);
        c.reportBody = nullptr;
      } else {
        c.reportBody = body ? body->comp : nullptr;
      }
    }
  }

  void applyMass(BodyRec& b) {
    RigidBody& rb = *b.comp;
    if (b.kinematic) {
      b.rb->setMassProps(0, btVector3(0, 0, 0));
      int f = b.rb->getCollisionFlags();
      b.rb->setCollisionFlags((f & ~btCollisionObject::CF_STATIC_OBJECT) |
                              btCollisionObject::CF_KINEMATIC_OBJECT);
      b.rb->setCcdMotionThreshold(0);
      b.rb->setCcdSweptSphereRadius(0);
    } else {
      float m = rb.mass;
      if (!(m > 0) || !std::isfinite(m)) {
        if (!b.warnedMass)
          log::error("physics: rigid body on '" + pathOf(b.owner) + "' has mass " +
                     std::to_string(m) + "; a dynamic body needs a mass above 0, using 1");
        b.warnedMass = true;
        m = 1;
      }
      btVector3 inertia(m / 6, m / 6, m / 6);  // a unit cube, for a body with no solid box
      btScalar minHalf = 0;                    // no sweeping
      if (b.direct) {
        ColliderRec& c = *b.solids[0];
        c.shape.calculateLocalInertia(m, inertia);
        minHalf = std::max(std::min(c.half.x, std::min(c.half.y, c.half.z)), kMinHalfExtent);
      } else if (!b.solids.empty()) {
        b.compound.calculateLocalInertia(m, inertia);
      }
      b.rb->setCollisionFlags(b.rb->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
      b.rb->setMassProps(m, inertia);
      b.rb->updateInertiaTensor();
      // A swept sphere as thick as the thinnest box stops a fast body at thin walls.
      b.rb->setCcdMotionThreshold(minHalf);
      b.rb->setCcdSweptSphereRadius(minHalf);
    }
    b.massUsed = rb.mass;
  }

  void rebuildBodies(float dt, Vec3 gravity) {
    for (auto& up : bodies) {
      BodyRec& b = *up;
      if (!b.comp) continue;
      RigidBody& rb = *b.comp;
      if (!b.wanted || b.rebuild) {
        if (b.inWorld) world.removeRigidBody(b.rb.get());
        b.inWorld = false;
        b.rebuild = true;
        // Children may be freed at the end of this step; the compound must not keep them.
        while (b.compound.getNumChildShapes() > 0)
          b.compound.removeChildShapeByIndex(b.compound.getNumChildShapes() - 1);
      }
      if (!b.wanted) continue;
      if (b.rebuild) {
        std::sort(b.solids.begin(), b.solids.end(),
                  [](const ColliderRec* x, const ColliderRec* y) { return x->seq < y->seq; });
        b.direct = b.solids.size() == 1 && b.solids[0]->center == Vec3(0) &&
                   b.solids[0]->rotation == Quat(1, 0, 0, 0);
        for (size_t i = 0; i < b.solids.size(); ++i) {
          if (!b.direct) b.compound.addChildShape(b.solids[i]->local, &b.solids[i]->shape);
          b.solids[i]->child = static_cast<int>(i);
        }
        btCollisionShape* shape = &b.compound;
        if (b.solids.empty()) shape = &b.empty;
        if (b.direct) shape = &b.solids[0]->shape;
        b.rb->setCollisionShape(shape);
        b.node.pairs = !b.solids.empty();
        b.node.layer = layerOf(b.owner);
        b.kinematic = rb.kinematic_;
        applyMass(b);
        // The component holds the body's motion between steps (zero while kinematic).
        b.rb->setLinearVelocity(b.kinematic ? btVector3(0, 0, 0) : toBt(rb.velocity_));
        b.rb->setAngularVelocity(b.kinematic ? btVector3(0, 0, 0) : toBt(rb.angularVelocity_));
        world.addRigidBody(b.rb.get(), btBroadphaseProxy::DefaultFilter,
                           btBroadphaseProxy::AllFilter);
        b.rb->forceActivationState(DISABLE_DEACTIVATION);
        b.inWorld = true;
        b.rebuild = false;
        b.childrenMoved = false;
      } else if (b.childrenMoved) {
        if (!b.direct) b.compound.recalculateLocalAabb();
        if (!b.kinematic) applyMass(b);
        b.childrenMoved = false;
      }
      syncParams(b, dt, gravity);
    }
  }

  void syncParams(BodyRec& b, float dt, Vec3 gravity) {
    RigidBody& rb = *b.comp;
    if (b.kinematic) {
      // A kinematic body goes only where game code puts it.
      rb.pendingTorque_ = Vec3(0);
      rb.velocityDirty_ = rb.angularDirty_ = false;
      return;
    }
    if (rb.mass != b.massUsed) applyMass(b);
    b.rb->setDamping(0, 0);
    b.rb->setGravity(rb.useGravity ? toBt(gravity) : btVector3(0, 0, 0));
    if (rb.velocityDirty_ && finite(rb.velocity_)) b.rb->setLinearVelocity(toBt(rb.velocity_));
    if (rb.angularDirty_ && finite(rb.angularVelocity_))
      b.rb->setAngularVelocity(toBt(rb.angularVelocity_));
    // Damped before the step's forces, where Bullet would damp them.
    b.rb->setLinearVelocity(b.rb->getLinearVelocity() * dragFactor(rb.drag, dt));
    b.rb->setAngularVelocity(b.rb->getAngularVelocity() * dragFactor(rb.angularDrag, dt));
    if (rb.pendingTorque_ != Vec3(0) && finite(rb.pendingTorque_))
      b.rb->applyTorque(
          quatRotate(b.rb->getWorldTransform().getRotation(), toBt(rb.pendingTorque_)));
    rb.velocityDirty_ = rb.angularDirty_ = false;
    rb.pendingTorque_ = Vec3(0);
  }

  // Frees what was unregistered, once nothing in Bullet points at it any more. Pairs and
  // undelivered events that name it go silently.
  void purge() {
    if (!hasDead) return;
    auto dead = [](const ColliderRec* c) { return !c->comp; };
    previous.erase(std::remove_if(previous.begin(), previous.end(),
                                  [&](const Pair& p) { return dead(p.a) || dead(p.b); }),
                   previous.end());
    events.erase(std::remove_if(events.begin(), events.end(),
                                [&](const Event& e) { return dead(e.a) || dead(e.b); }),
                 events.end());
    colliders.erase(
        std::remove_if(colliders.begin(), colliders.end(), [](const auto& c) { return !c->comp; }),
        colliders.end());
    bodies.erase(
        std::remove_if(bodies.begin(), bodies.end(), [](const auto& b) { return !b->comp; }),
        bodies.end());
    hasDead = false;
  }

  // Bullet keeps contact points while objects stay within a small distance, so a trigger
  // would leave late; its points are found afresh every step instead.
  void clearTriggerManifolds() {
    int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
      btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      if ((m->getBody0()->getCollisionFlags() | m->getBody1()->getCollisionFlags()) &
          btCollisionObject::CF_NO_CONTACT_RESPONSE)
        m->clearManifold();
    }
  }

  void rememberRotations() {
    for (auto& up : bodies) {
      BodyRec& b = *up;
      if (b.comp && b.inWorld && !b.kinematic)
        b.stepStart = toQuat(b.rb->getWorldTransform().getRotation());
    }
  }

  void integrateRotations(float dt) {
    for (auto& up : bodies) {
      BodyRec& b = *up;
      if (!b.comp || !b.inWorld || b.kinematic) continue;
      btTransform t = b.rb->getWorldTransform();
      t.setRotation(toBt(integrateRotation(b.stepStart, toVec(b.rb->getAngularVelocity()), dt)));
      b.rb->setCenterOfMassTransform(t);
    }
  }

  void writeBack() {
    for (auto& up : bodies) {
      BodyRec& b = *up;
      if (!b.comp || !b.inWorld) continue;
      if (b.kinematic && !b.moved) continue;
      b.moved = false;
      const btTransform& t = b.rb->getWorldTransform();
      Transform& tr = b.owner->transform();
      tr.setPosition(toVec(t.getOrigin()));
      tr.setRotation(toQuat(t.getRotation()));
      if (!b.kinematic) {
        b.comp->velocity_ = toVec(b.rb->getLinearVelocity());
        b.comp->angularVelocity_ = toVec(b.rb->getAngularVelocity());
      }
      // What the transform reads back, so that the next step sees no change.
      Pose p = poseBelow(b.owner, nullptr);
      b.pos = p.t;
      b.rot = p.r;
    }
  }

  ColliderRec* colliderAt(const Node* n, int index) const {
    if (n->collider) return n->collider;
    const auto& s = n->body->solids;
    if (n->body->direct) return s.empty() ? nullptr : s[0];
    return index >= 0 && index < static_cast<int>(s.size()) ? s[index] : nullptr;
  }

  void collectContacts() {
    current.clear();
    int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
      btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      int points = m->getNumContacts();
      if (points == 0) continue;
      const Node* a = nodeOf(m->getBody0());
      const Node* b = nodeOf(m->getBody1());
      if (!a || !b) continue;
      bool trigger = (m->getBody0()->getCollisionFlags() | m->getBody1()->getCollisionFlags()) &
                     btCollisionObject::CF_NO_CONTACT_RESPONSE;
      bool single = a->collider && b->collider;  // no compound: one point says it all
      for (int j = 0; j < points; ++j) {
        const btManifoldPoint& pt = m->getContactPoint(j);
        // Solid pairs keep Bullet's persistent points, which stop chatter at rest.
        if (trigger && pt.getDistance() > 0) continue;
        ColliderRec* ca = colliderAt(a, pt.m_index0);
        ColliderRec* cb = colliderAt(b, pt.m_index1);
        if (!ca || !cb || ca == cb || !ca->comp || !cb->comp) continue;
        if (cb->seq < ca->seq) std::swap(ca, cb);
        current.push_back({ca, cb, trigger});
        if (single) break;
      }
    }
    std::sort(current.begin(), current.end());
    current.erase(std::unique(current.begin(), current.end()), current.end());

    // Both lists are sorted: one merge finds what started and what stopped.
    size_t i = 0, j = 0;
    while (i < current.size() || j < previous.size()) {
      if (j == previous.size() || (i < current.size() && current[i] < previous[j])) {
        const Pair& p = current[i++];
        events.push_back(
            {p.a, p.b, p.trigger ? EventKind::kTriggerEnter : EventKind::kCollisionEnter});
      } else if (i == current.size() || previous[j] < current[i]) {
        const Pair& p = previous[j++];
        // A collider that left the world drops its pairs without a word.
        if (p.trigger && p.a->inWorld && p.b->inWorld)
          events.push_back({p.a, p.b, EventKind::kTriggerLeave});
      } else {
        ++i;
        ++j;
      }
    }
    previous.swap(current);
  }

  // ---- delivery ----

  static void callOn(GameObject* o, EventKind kind, ColliderRec& other) {
    if (!o || !o->activeInHierarchy()) return;
    const auto& comps = o->components();
    size_t n = comps.size();  // a hook may add components; they hear from the next event
    for (size_t i = 0; i < n && i < comps.size() && other.comp; ++i) {
      Component* c = comps[i].get();
      if (!c->isActiveAndEnabled()) continue;
      switch (kind) {
        case EventKind::kTriggerEnter:
          c->onTriggerEnter(*other.comp);
          break;
        case EventKind::kTriggerLeave:
          c->onTriggerLeave(*other.comp);
          break;
        case EventKind::kCollisionEnter:
          c->onCollisionEnter(Collision{other.comp, other.owner, other.reportBody});
          break;
      }
    }
  }

  // Tells `self`'s own object and the object carrying its body (once if they are one).
  static void report(ColliderRec& self, ColliderRec& other, EventKind kind) {
    if (!self.comp || !other.comp) return;
    GameObject* own = self.owner;
    GameObject* carrier = self.reportBody ? &self.reportBody->gameObject() : nullptr;
    callOn(own, kind, other);
    if (carrier && carrier != own) callOn(carrier, kind, other);
  }
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::step(float dt) {
  Impl& w = *impl_;
  if (!(dt > 0)) return;
  if (w.refilter) {
    // Bullet judges a pair once, when it first overlaps: everything goes out and back in.
    for (auto& c : w.colliders)
      if (c->comp && c->inWorld && (!c->body || c->trigger)) w.unplace(*c);
    for (auto& b : w.bodies)
      if (b->comp && b->inWorld) b->rebuild = true;
    w.refilter = false;
  }
  w.syncBodies();
  w.syncColliders();
  w.rebuildBodies(dt, gravity);
  w.purge();
  w.clearTriggerManifolds();
  w.rememberRotations();
  w.world.stepSimulation(dt, 0);  // exactly one step of dt
  w.integrateRotations(dt);
  w.writeBack();
  w.collectContacts();
}

void PhysicsWorld::deliverContacts() {
  Impl& w = *impl_;
  // Hooks cannot add events (only a step does), so the list stays put while it is read.
  for (size_t i = 0; i < w.events.size(); ++i) {
    Event e = w.events[i];
    Impl::report(*e.a, *e.b, e.kind);
    Impl::report(*e.b, *e.a, e.kind);
  }
  w.events.clear();
}

void PhysicsWorld::registerCollider(BoxCollider* c) {
  if (!c || c->rec_) return;
  Impl& w = *impl_;
  auto r = std::make_unique<ColliderRec>();
  r->comp = c;
  r->owner = &c->gameObject();
  r->seq = w.nextSeq++;
  r->node.collider = r.get();
  c->rec_ = r.get();
  w.colliders.push_back(std::move(r));
  ++w.liveColliders;
}

void PhysicsWorld::unregisterCollider(BoxCollider* c) {
  if (!c || !c->rec_) return;
  Impl& w = *impl_;
  ColliderRec& r = *c->rec_;
  w.unplace(r);
  r.comp = nullptr;
  r.reportBody = nullptr;
  c->rec_ = nullptr;
  w.hasDead = true;
  --w.liveColliders;
}

void PhysicsWorld::registerBody(RigidBody* b) {
  if (!b || b->rec_) return;
  Impl& w = *impl_;
  auto r = std::make_unique<BodyRec>();
  r->comp = b;
  r->owner = &b->gameObject();
  r->seq = w.nextSeq++;
  btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &r->empty, btVector3(1, 1, 1));
  r->rb = std::make_unique<btRigidBody>(info);
  r->rb->setFlags(r->rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  r->rb->setUserPointer(&r->node);
  r->node.body = r.get();
  r->node.pairs = false;
  if (!w.bodyOn.emplace(r->owner, r.get()).second)
    log::error("physics: '" + pathOf(r->owner) +
               "' already has a rigid body; the second one is ignored");
  b->rec_ = r.get();
  w.bodies.push_back(std::move(r));
  ++w.bodyEpoch;
}

void PhysicsWorld::unregisterBody(RigidBody* b) {
  if (!b || !b->rec_) return;
  Impl& w = *impl_;
  BodyRec& r = *b->rec_;
  if (r.inWorld) w.world.removeRigidBody(r.rb.get());
  r.inWorld = false;
  // Its colliders find their new place (static, or a body further up) at the next step.
  for (ColliderRec* c : r.solids) {
    c->inWorld = false;
    c->body = nullptr;
    c->child = -1;
  }
  r.solids.clear();
  for (auto& c : w.colliders) {
    if (c->body == &r) w.unplace(*c);
    if (c->reportBody == b) c->reportBody = nullptr;
  }
  auto it = w.bodyOn.find(r.owner);
  if (it != w.bodyOn.end() && it->second == &r) {
    w.bodyOn.erase(it);
    for (auto& other : w.bodies)
      if (other.get() != &r && other->comp && other->owner == r.owner) {
        w.bodyOn.emplace(r.owner, other.get());
        break;
      }
  }
  r.comp = nullptr;
  b->rec_ = nullptr;
  w.hasDead = true;
  ++w.bodyEpoch;
}

size_t PhysicsWorld::colliderCount() const { return impl_->liveColliders; }

void PhysicsWorld::setLayersMeet(int a, int b, bool meet) {
  if (a < 0 || a >= kLayers || b < 0 || b >= kLayers) {
    log::error("physics: layers " + std::to_string(a) + " and " + std::to_string(b) +
               " are not both in 0.." + std::to_string(kLayers - 1) + "; nothing changed");
    return;
  }
  Impl& w = *impl_;
  if (layersMeet(a, b) == meet) return;
  auto set = [&](int x, int y) {
    if (meet) {
      w.meets[x] |= 1u << y;
    } else {
      w.meets[x] &= ~(1u << y);
    }
  };
  set(a, b);
  set(b, a);
  w.refilter = true;
}

bool PhysicsWorld::layersMeet(int a, int b) const {
  if (a < 0 || a >= kLayers || b < 0 || b >= kLayers) return true;
  return (impl_->meets[a] >> b) & 1u;
}

// ---- components ----

RigidBody* BoxCollider::attachedBody() const { return gameObject().getInParent<RigidBody>(); }
void BoxCollider::onAttach() { gameObject().engine().physics().registerCollider(this); }
void BoxCollider::onDetach() { gameObject().engine().physics().unregisterCollider(this); }

void RigidBody::setKinematic(bool k) {
  if (k && !kinematic_) {
    // A frozen body forgets its motion; what game code sets while frozen applies when
    // it is let go.
    velocity_ = Vec3(0);
    angularVelocity_ = Vec3(0);
  }
  kinematic_ = k;
}
void RigidBody::setVelocity(Vec3 v) {
  velocity_ = v;
  velocityDirty_ = true;
}
void RigidBody::setAngularVelocity(Vec3 w) {
  angularVelocity_ = w;
  angularDirty_ = true;
}
void RigidBody::addRelativeTorque(Vec3 t) { pendingTorque_ += t; }
void RigidBody::movePosition(Vec3 p) {
  movePos_ = p;
  hasMove_ = true;
}
void RigidBody::moveRotation(Quat q) {
  moveRot_ = q;
  hasMoveRot_ = true;
}
void RigidBody::onAttach() { gameObject().engine().physics().registerBody(this); }
void RigidBody::onDetach() { gameObject().engine().physics().unregisterBody(this); }

}  // namespace eng
