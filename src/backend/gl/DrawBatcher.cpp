#include "backend/gl/DrawBatcher.h"

#include <algorithm>

namespace eng {

namespace {

bool overlaps(const DrawBatcher::Box& a, const DrawBatcher::Box& b) {
  return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

}  // namespace

void DrawBatcher::clear() {
  batches_.clear();
  runs_.clear();
  staged_.clear();
  ordered_.clear();
}

void DrawBatcher::add(const State& state, const Box& box, const uint32_t* indices, uint32_t count) {
  if (count == 0) return;
  uint32_t lo = indices[0], hi = indices[0];
  for (uint32_t i = 1; i < count; ++i) {
    lo = std::min(lo, indices[i]);
    hi = std::max(hi, indices[i]);
  }
  // Walk back over what was painted since: a batch of another state that touches this
  // run must stay under it, so the run cannot move before that batch.
  auto target = static_cast<uint32_t>(batches_.size());
  int looked = 0;
  for (size_t b = batches_.size(); b-- > 0 && looked < kLookBack; ++looked) {
    if (batches_[b].state == state) {
      target = static_cast<uint32_t>(b);
      break;
    }
    if (overlaps(batches_[b].box, box)) break;
  }
  if (target == batches_.size()) {
    batches_.push_back({state, box, 0, 0, lo, hi});
  } else {
    Batch& b = batches_[target];
    b.box = {std::min(b.box.x0, box.x0), std::min(b.box.y0, box.y0), std::max(b.box.x1, box.x1),
             std::max(b.box.y1, box.y1)};
    b.minIndex = std::min(b.minIndex, lo);
    b.maxIndex = std::max(b.maxIndex, hi);
  }
  batches_[target].count += count;
  runs_.push_back({target, static_cast<uint32_t>(staged_.size()), count});
  staged_.insert(staged_.end(), indices, indices + count);
}

void DrawBatcher::finish() {
  uint32_t at = 0;
  for (Batch& b : batches_) {
    b.first = at;
    at += b.count;
    b.count = 0;  // counted up again below as the runs land
  }
  ordered_.resize(at);
  for (const Run& r : runs_) {
    Batch& b = batches_[r.batch];
    std::copy_n(staged_.begin() + r.first, r.count, ordered_.begin() + b.first + b.count);
    b.count += r.count;
  }
}

}  // namespace eng
