#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match/EnemyRope.h"
#include "match/KitesSpawner.h"
#include "platform/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/render/Renderers.h"

using namespace eng;

namespace {

// An opponent kite, tilted and turned, on a string from an anchor on the ground. Point 0
// is its own object (the re-fly position); the others ride on the kite.
struct Opponent {
  Engine e;
  GameObject* kite = nullptr;
  GameObject* anchor = nullptr;
  std::vector<GameObject*> points;
  EnemyRope* rope = nullptr;
  KitesSpawner* spawner = nullptr;
  MaterialRef thread = makeMaterial("thread", Color::rgb(0xff0000));

  explicit Opponent(std::vector<Vec3> pointPositions) {
    e.addScene("sky", [&](Engine& en) {
      anchor = en.create("Anchor");
      anchor->transform().setPosition({-4, 1, 2});
      kite = en.create("Kite");
      kite->transform().setPosition({3, 20, 5});
      kite->transform().setRotation(euler(20, 35, -15));
      kite->add<RigidBody>().useGravity = false;
      kite->add<Animator>();
      for (size_t i = 0; i < pointPositions.size(); ++i) {
        GameObject* p = en.create("Point " + std::to_string(i), i == 0 ? nullptr : kite);
        p->transform().setPosition(pointPositions[i]);
        points.push_back(p);
      }
      rope = &kite->add<EnemyRope>();
      rope->lineMat = thread;
      rope->radius = 0.08f;
      rope->points = points;
      rope->RopePoint = &anchor->transform();
      spawner = &anchor->add<KitesSpawner>();
      spawner->KiteToSpawn = kite;
    });
    e.loadSceneNow(0);
  }
};

void expectNear(Vec3 a, Vec3 b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

GameObject* segmentOf(const Opponent& o, size_t i) {
  GameObject* holder = o.rope->holders[i].get();
  return holder ? holder->child(0) : nullptr;
}

// The segment's box ends, along its own y axis, and its width along its x axis.
void expectSpans(GameObject* segment, Vec3 p, Vec3 m, float width) {
  const Transform& t = segment->transform();
  expectNear(t.transformPoint({0, -0.5f, 0}), p);
  expectNear(t.transformPoint({0, 0.5f, 0}), m);
  EXPECT_NEAR(glm::length(t.transformPoint({0.5f, 0, 0}) - t.transformPoint({-0.5f, 0, 0})), width,
              1e-4f);
}

}  // namespace

TEST(EnemyRope, BuildsOneTaggedSolidSegmentPerPointOnce) {
  Opponent o({{3, 20, 5}, {3.5f, 19.5f, 5}, {2.5f, 19.5f, 5}});
  ASSERT_EQ(o.rope->holders.size(), 3u);
  for (int frame = 0; frame < 3; ++frame) o.e.runFrame();
  EXPECT_EQ(o.kite->transform().childCount(), 2u + 3u) << "two points and three holders";
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    GameObject* holder = o.rope->holders[i].get();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->name(), "Enemy ring #" + std::to_string(i));
    EXPECT_EQ(holder->tag(), "Enemy");
    EXPECT_EQ(holder->parent(), o.kite);
    ASSERT_EQ(holder->transform().childCount(), 1u);
    GameObject* segment = holder->child(0);
    EXPECT_EQ(segment->tag(), "Enemy");
    EXPECT_EQ(segment->transform().localPosition(), Vec3(0, 1, 0));
    EXPECT_EQ(segment->transform().localScale(), Vec3(0.08f, 1, 0.08f));
    auto* renderer = segment->get<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->mesh, unitCube());
    EXPECT_EQ(renderer->material(), o.thread.get());
    EXPECT_FALSE(renderer->castShadows);
    EXPECT_FALSE(renderer->receiveShadows);
    EXPECT_TRUE(renderer->thinLine);
    auto* box = segment->get<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isTrigger);
    EXPECT_EQ(box->size, Vec3(1));
    EXPECT_EQ(box->attachedBody(), o.kite->get<RigidBody>());
  }
  EXPECT_EQ(o.rope->index, 3);
}

TEST(EnemyRope, SegmentSpansFromItsPointToTheAnchor) {
  // The last point sits on the anchor itself: a segment of length 0.
  Opponent o({{3, 20, 5}, {3.4f, 19.6f, 5.2f}, {2.1f, 18, 4}, {-4, 1, 2}});
  o.e.runFrame();
  const Vec3 m = o.anchor->transform().position();
  for (size_t i = 0; i < o.points.size(); ++i) {
    SCOPED_TRACE(i);
    expectSpans(segmentOf(o, i), o.points[i]->transform().position(), m, 0.08f);
  }
  EXPECT_NEAR(o.rope->holders[3]->transform().localScale().y, 0, 1e-5f);

  // Laid out again every frame as the kite moves and turns.
  o.kite->transform().setPositionAndRotation({-10, 30, 12}, euler(-40, 170, 30));
  o.e.runFrame();
  for (size_t i = 1; i < 3; ++i) {
    SCOPED_TRACE(i);
    expectSpans(segmentOf(o, i), o.points[i]->transform().position(), m, 0.08f);
  }
}

TEST(EnemyRope, SkipsHoldersThatNoLongerExist) {
  Opponent o({{3, 20, 5}, {3.4f, 19.6f, 5.2f}, {2.1f, 18, 4}});
  o.e.destroy(o.rope->holders[1].get());
  o.e.runFrame();
  EXPECT_EQ(o.rope->holders[1].get(), nullptr);
  o.kite->transform().setPosition({0, 25, 0});
  o.e.runFrame();
  expectSpans(segmentOf(o, 2), o.points[2]->transform().position(),
              o.anchor->transform().position(), 0.08f);
}

TEST(EnemyRope, CutKiteReFliesAtWhereItsFirstPointIsThen) {
  Opponent o({{3, 20, 5}, {3.4f, 19.6f, 5.2f}});
  o.e.runFrame();
  // The cut: the fight hides the kite and calls the spawner 7 s of game time later.
  o.kite->setActive(false);
  o.e.after(o.spawner, 7, [&] { o.spawner->CreateObjects(); });
  for (int i = 0; i < 60 * 3; ++i) o.e.runFrame();
  o.e.setTimeScale(0);  // paused for a long while: the 7 s stand still
  for (int i = 0; i < 60 * 10; ++i) o.e.runFrame();
  EXPECT_FALSE(o.kite->activeSelf());
  o.points[0]->transform().setPosition({8, 27, -1});  // the point moved meanwhile
  o.e.setTimeScale(1);
  for (int i = 0; i < 60 * 4 - 2; ++i) o.e.runFrame();
  EXPECT_FALSE(o.kite->activeSelf());
  o.e.runFrame();
  o.e.runFrame();
  EXPECT_TRUE(o.kite->activeSelf());
  expectNear(o.kite->transform().position(), {8, 27, -1});
  // Its string is drawn from the new place on the next frame, and can be touched again.
  o.e.runFrame();
  expectSpans(segmentOf(o, 1), o.points[1]->transform().position(),
              o.anchor->transform().position(), 0.08f);
  EXPECT_TRUE(segmentOf(o, 1)->activeInHierarchy());
}

TEST(EnemyRope, KiteIsCutStopsTheFlapping) {
  Opponent o({{3, 20, 5}});
  o.rope->KiteIsCut();
  EXPECT_FALSE(o.kite->get<Animator>()->enabled());
}
