// A segment laid out only when something it reads changed must end up exactly, to the
// bit, where laying it out every time puts it.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "match/RopeLayout.h"
#include "platform/Engine.h"

using namespace eng;

namespace {

// Compares the raw bytes, so 0 and -0 count as different here although == would call them equal.
template <typename T>
bool sameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

TEST(RopeLayout, KeptLayoutsMatchFreshOnesThroughEveryKindOfChange) {
  Engine e;
  GameObject* kite = e.create("kite");
  Transform& kept = e.create("kept", kite)->transform();
  Transform& fresh = e.create("fresh", kite)->transform();
  // Only kept is laid out with this record. The two segments share a parent and get the same
  // changes, so any difference between them comes from skipped work.
  kites::RopeSegmentInputs last;
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> any(-3, 3);
  Vec3 p(1, 2, 3), m(0, -5, 0);
  int ran = 0, kept_ = 0;
  for (int step = 0; step < 400; ++step) {
    switch (rng() % 6) {
      case 0:
        p = Vec3(any(rng), any(rng), any(rng));
        break;
      case 1:
        m = Vec3(any(rng), any(rng), any(rng));
        break;
      case 2:
        kite->transform().setPositionAndRotation(Vec3(any(rng), any(rng), any(rng)),
                                                 angleAxis(any(rng) * 30, Vec3(1, any(rng), 0)));
        break;
      case 3: {
        // Drawn once so that both segments get the same width, while each keeps its own y.
        const float width = any(rng);  // the holder's own scale, set by someone else
        kept.setLocalScale({width, kept.localScale().y, 1});
        fresh.setLocalScale({width, fresh.localScale().y, 1});
        break;
      }
      default:
        break;  // nothing changes
    }
    const bool didRun = kites::layoutRopeSegment(kept, p, m, last);
    kites::layoutRopeSegment(fresh, p, m);
    (didRun ? ran : kept_)++;
    ASSERT_TRUE(sameBits(kept.position(), fresh.position())) << "step " << step;
    ASSERT_TRUE(sameBits(kept.rotation(), fresh.rotation())) << "step " << step;
    ASSERT_TRUE(sameBits(kept.lossyScale(), fresh.lossyScale())) << "step " << step;
  }
  // Draws 4 and 5 of the six change nothing, which is about 133 of the 400 steps, so 50 is a loose
  // floor. The two floors together rule out a layout that runs at each step or hardly ever, which
  // the comparisons alone would not notice.
  EXPECT_GT(kept_, 50) << "a segment with nothing changed is left as it is";
  EXPECT_GT(ran, 50);
}
