// Meshes wholly behind solid boxes are left out of the view; anything that might show a
// pixel is kept.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "backend/gl/OcclusionGrid.h"

using namespace eng;

namespace {

Mat4 box(Vec3 at, Vec3 size, float turnDegrees = 0) {
  return glm::scale(
      glm::rotate(glm::translate(Mat4(1), at), glm::radians(turnDegrees), Vec3(0, 1, 0)), size);
}

// The eye at the origin looking along +z, as the game's cameras do.
OcclusionGrid grid(int width = 1280, int height = 720) {
  OcclusionGrid g;
  g.reset(
      width, height, Mat4(1),
      glm::perspectiveLH_NO(glm::radians(60.0f), static_cast<float>(width) / height, 0.3f, 2000.0f),
      0.3f);
  return g;
}

const Vec3 kHalf(0.5f);

}  // namespace

TEST(OcclusionGrid, HidesOnlyWhatLiesWhollyBehindCover) {
  const Mat4 wall = box({0, 0, 20}, {20, 12, 2});
  struct Case {
    const char* what;
    Mat4 item;
    bool hidden;
  } cases[] = {
      {"small box straight behind", box({0, 0, 40}, {2, 2, 2}), true},
      {"behind and turned", box({1, -1, 60}, {3, 3, 3}, 30), true},
      {"in front of the wall", box({0, 0, 10}, {1, 1, 1}), false},
      {"behind but poking out at the side", box({20, 0, 40}, {4, 2, 2}), false},
      {"reaching into the wall's depth", box({0, 0, 21.5f}, {1, 1, 1}), false},
      {"across the near plane", box({0, 0, 0.3f}, {1, 1, 1}), false},
      {"off the view", box({500, 0, 40}, {2, 2, 2}), true},
  };
  OcclusionGrid g = grid();
  g.addBox(wall);
  for (const Case& c : cases) EXPECT_EQ(g.hidden(c.item, -kHalf, kHalf), c.hidden) << c.what;
  EXPECT_FALSE(g.hidden(wall, -kHalf, kHalf)) << "a box never hides itself";
}

TEST(OcclusionGrid, NoCoverFromBoxesCutByTheNearPlaneOrFromNothing) {
  const Mat4 behind = box({0, 0, 40}, {2, 2, 2});
  OcclusionGrid empty = grid();
  EXPECT_FALSE(empty.hidden(behind, -kHalf, kHalf));

  OcclusionGrid cut = grid();
  cut.addBox(box({0, 0, 1}, {40, 40, 4}));  // reaches behind the eye
  EXPECT_FALSE(cut.hidden(behind, -kHalf, kHalf));
}

TEST(OcclusionGrid, CoverJoinedFromTwoBoxesAtAnyWindowSize) {
  // Two overlapping walls, each covering only part of what lies behind them.
  for (auto [w, h] : {std::pair{1280, 720}, std::pair{2400, 1080}, std::pair{1024, 768}}) {
    OcclusionGrid g = grid(w, h);
    g.addBox(box({-5, 0, 20}, {12, 12, 2}));
    g.addBox(box({5, 0, 20}, {12, 12, 2}));
    EXPECT_TRUE(g.hidden(box({0, 0, 50}, {6, 3, 2}), -kHalf, kHalf)) << w << "x" << h;
    EXPECT_FALSE(g.hidden(box({0, 20, 50}, {6, 3, 2}), -kHalf, kHalf)) << "above them";
  }
}
