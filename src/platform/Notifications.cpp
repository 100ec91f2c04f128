/*
 * Holds callbacks in two lists, due_ for the next pump and timed_ by time, and runs the ready ones
 * from both in a single posting order kept by seq_.
 */
#include "platform/Notifications.h"

#include <algorithm>

namespace eng {

void NotificationQueue::post(std::function<void()> fn, const void* owner) {
  due_.push_back({now_, seq_++, owner, std::move(fn)});
}

void NotificationQueue::postAt(double at, std::function<void()> fn, const void* owner) {
  timed_.push_back({at, seq_++, owner, std::move(fn)});
}

void NotificationQueue::forget(const void* owner) {
  if (!owner) return;
  for (auto* list : {&due_, &timed_, &running_})
    for (Entry& e : *list)
      if (e.owner == owner) e.fn = nullptr;
}

void NotificationQueue::pump(double now) {
  now_ = now;
  std::vector<Entry> run;
  run.swap(due_);
  auto ready = std::stable_partition(timed_.begin(), timed_.end(),
                                     [now](const Entry& e) { return e.at > now + 1e-9; });
  run.insert(run.end(), std::make_move_iterator(ready), std::make_move_iterator(timed_.end()));
  timed_.erase(ready, timed_.end());
  std::sort(run.begin(), run.end(), [](const Entry& a, const Entry& b) { return a.seq < b.seq; });
  running_.swap(run);
  // Each callable is moved out before its call, so a forget() made from inside it clears an
  // already emptied slot instead of destroying the function that is running.
  for (size_t i = 0; i < running_.size(); ++i)
    if (auto fn = std::move(running_[i].fn)) fn();
  running_.clear();
}

}  // namespace eng
