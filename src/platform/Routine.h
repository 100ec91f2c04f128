#pragma once
// Timed routines: coroutines that wait in game time, real time or for the next frame.
// A routine ends with its owner component (destroyed, or its object deactivated).
//
//   Routine Blink(...) { co_await WaitSeconds{2}; panel->setActive(false); }
//   engine.startRoutine(this, Blink(...));
#include <cstdint>
#include <exception>
#include <utility>

#include "platform/Coro.h"

namespace eng {

struct RoutineWait {
  enum Kind { kNone, kGame, kReal, kFrame } kind = kNone;
  double seconds = 0;
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    Routine get_return_object() {
      return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
    }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }
  Handle release() { return std::exchange(h_, {}); }

 private:
  Handle h_;
};

template <RoutineWait::Kind K>
struct WaitAwaiter {
  double seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = RoutineWait{K, seconds};
  }
  void await_resume() const noexcept {}
};

// Waits this many seconds of game time (stands still at time scale 0).
using WaitSeconds = WaitAwaiter<RoutineWait::kGame>;
// Waits this many seconds of real time.
using WaitRealSeconds = WaitAwaiter<RoutineWait::kReal>;
// Waits until the next frame's routine pass.
struct NextFrame : WaitAwaiter<RoutineWait::kFrame> {};

}  // namespace eng
