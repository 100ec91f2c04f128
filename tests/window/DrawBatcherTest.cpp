// The interface's draw calls: widgets that do not overlap share one call per state, and
// nothing is ever moved under or over something it overlaps.
#include <gtest/gtest.h>

#include <vector>

#include "backend/gl/DrawBatcher.h"

using namespace eng;

namespace {

DrawBatcher::State state(int shading, uint32_t texture = 0) {
  DrawBatcher::State s;
  s.shading = shading;
  s.texture = texture;
  s.clip[2] = 1280;
  s.clip[3] = 720;
  return s;
}

// One triangle per run, numbered by its painting order.
struct Scene {
  DrawBatcher batcher;
  uint32_t next = 0;
  void add(const DrawBatcher::State& s, DrawBatcher::Box box) {
    uint32_t tri[3] = {next * 3, next * 3 + 1, next * 3 + 2};
    batcher.add(s, box, tri, 3);
    ++next;
  }
  // The runs in the order the batches draw them.
  std::vector<uint32_t> drawn() {
    batcher.finish();
    std::vector<uint32_t> out;
    for (size_t i = 0; i < batcher.indices().size(); i += 3)
      out.push_back(batcher.indices()[i] / 3);
    return out;
  }
};

const int kFill = 0, kText = 1;

}  // namespace

TEST(DrawBatcher, SideBySideButtonsShareACallPerState) {
  Scene s;
  for (int b = 0; b < 3; ++b) {  // a face, then its caption, three buttons in a row
    float x = b * 200.0f;
    s.add(state(kFill), {x, 0, x + 150, 80});
    s.add(state(kText), {x + 20, 20, x + 130, 60});
  }
  std::vector<uint32_t> order = s.drawn();
  ASSERT_EQ(s.batcher.batches().size(), 2u);
  EXPECT_EQ(order, (std::vector<uint32_t>{0, 2, 4, 1, 3, 5}));
  const auto& fills = s.batcher.batches()[0];
  EXPECT_EQ(fills.minIndex, 0u);
  EXPECT_EQ(fills.maxIndex, 14u);
}

TEST(DrawBatcher, OverlapKeepsPaintingOrder) {
  // Caption of the first button, then a panel laid over it, then text on the panel: the
  // panel's text may not join the first caption's batch under the panel.
  Scene s;
  s.add(state(kFill), {0, 0, 100, 100});
  s.add(state(kText), {10, 10, 90, 90});
  s.add(state(kFill), {50, 50, 300, 300});
  s.add(state(kText), {60, 60, 200, 100});
  std::vector<uint32_t> order = s.drawn();
  EXPECT_EQ(order, (std::vector<uint32_t>{0, 1, 2, 3}));
  EXPECT_EQ(s.batcher.batches().size(), 4u);
}

TEST(DrawBatcher, ADifferentTextureOrClipIsADifferentBatch) {
  Scene s;
  DrawBatcher::State clipped = state(kText);
  clipped.clip[2] = 300;
  s.add(state(kText, 1), {0, 0, 10, 10});
  s.add(state(kText, 2), {20, 0, 30, 10});
  s.add(clipped, {40, 0, 50, 10});
  s.add(state(kText, 1), {60, 0, 70, 10});
  std::vector<uint32_t> order = s.drawn();
  ASSERT_EQ(s.batcher.batches().size(), 3u);
  EXPECT_EQ(order, (std::vector<uint32_t>{0, 3, 1, 2}));
}

TEST(DrawBatcher, StorageIsReusedFromFrameToFrame) {
  Scene s;
  s.add(state(kFill), {0, 0, 10, 10});
  s.drawn();
  s.batcher.clear();
  s.next = 0;
  s.add(state(kText), {0, 0, 10, 10});
  EXPECT_EQ(s.drawn(), (std::vector<uint32_t>{0}));
  ASSERT_EQ(s.batcher.batches().size(), 1u);
  EXPECT_EQ(s.batcher.batches()[0].state.shading, kText);
}
