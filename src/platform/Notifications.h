#pragma once
// The queue through which the simulated services answer: everything posted is run by
// pump(), between frames on the main thread, never inside the call that posted it.
#include <cstdint>
#include <functional>
#include <vector>

namespace eng {

class NotificationQueue {
 public:
  // Runs at the next pump.
  void post(std::function<void()> fn, const void* owner = nullptr);
  // Runs at the first pump at or after `at` seconds of real time.
  void postAt(double at, std::function<void()> fn, const void* owner = nullptr);
  // Drops everything still owed to `owner` (a listener that goes away).
  void forget(const void* owner);
  // Runs what is due at `now`, in the order posted; what those post waits for the next pump.
  void pump(double now);
  double now() const { return now_; }
  size_t pending() const { return due_.size() + timed_.size(); }

 private:
  struct Entry {
    double at = 0;
    uint64_t seq = 0;
    const void* owner = nullptr;
    std::function<void()> fn;
  };
  std::vector<Entry> due_;
  std::vector<Entry> timed_;
  std::vector<Entry> running_;  // the pump under way, so that forget() reaches it too
  uint64_t seq_ = 0;
  double now_ = 0;
};

}  // namespace eng
