#pragma once
// Gathers the interface's triangles into as few draw calls as the picture allows. Runs of
// triangles come in painting order, each with the state it needs (how it is shaded, its
// texture, its clip rectangle); a run joins an earlier batch of the same state when
// nothing drawn since then touches its bounding box, so non-overlapping widgets share
// one call per state. Knows nothing of GL: states are plain numbers.
#include <cstdint>
#include <vector>

namespace eng {

class DrawBatcher {
 public:
  struct State {
    int shading = 0;
    uint32_t texture = 0;
    int clip[4] = {0, 0, 0, 0};  // x, y, width, height in framebuffer pixels
    bool operator==(const State& o) const {
      return shading == o.shading && texture == o.texture && clip[0] == o.clip[0] &&
             clip[1] == o.clip[1] && clip[2] == o.clip[2] && clip[3] == o.clip[3];
    }
  };
  struct Box {
    float x0, y0, x1, y1;
  };
  struct Batch {
    State state;
    Box box;
    uint32_t first = 0, count = 0;  // into indices()
    uint32_t minIndex = 0, maxIndex = 0;
  };

  // Starts a frame; storage is kept from the last one.
  void clear();
  // One run: `count` vertex indices (whole triangles) drawn with `state`, inside `box`.
  void add(const State& state, const Box& box, const uint32_t* indices, uint32_t count);
  // Lays the indices out batch by batch; call once after the last add.
  void finish();

  const std::vector<Batch>& batches() const { return batches_; }
  const std::vector<uint32_t>& indices() const { return ordered_; }

 private:
  struct Run {
    uint32_t batch, first, count;
  };
  // How far back a run looks for its batch: the cost stays linear in the runs.
  static constexpr int kLookBack = 48;
  std::vector<Batch> batches_;
  std::vector<Run> runs_;
  std::vector<uint32_t> staged_, ordered_;
};

}  // namespace eng
