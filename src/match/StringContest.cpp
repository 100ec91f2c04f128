/*
 * Scores a string fight as one tension value that step moves and tests. The edge is fixed at
 * construction, usually from edgeFor.
 */
#include "match/StringContest.h"

#include <algorithm>

const char* stringMoveName(StringMove m) {
  switch (m) {
    case StringMove::kPull:
      return "pulls";
    case StringMove::kLetOut:
      return "lets out";
    case StringMove::kWait:
      break;
  }
  return "waits";
}

float StringContest::edgeFor(int playerThread, int opponentThread, float heightAbove,
                             float upwind) {
  // Two thread grades better, 5 metres higher and half upwind give 0.3 + 0.2 + 0.125 = 0.625.
  const float thread = 0.15f * static_cast<float>(playerThread - opponentThread);
  const float height = std::clamp(heightAbove * 0.04f, -0.3f, 0.3f);
  const float wind = 0.25f * std::clamp(upwind, -1.0f, 1.0f);
  return std::clamp(thread + height + wind, -1.0f, 1.0f);
}

int StringContest::beats(StringMove a, StringMove b) {
  if (a == b) return 0;
  auto wins = [](StringMove x, StringMove y) {
    return (x == StringMove::kPull && y == StringMove::kWait) ||
           (x == StringMove::kWait && y == StringMove::kLetOut) ||
           (x == StringMove::kLetOut && y == StringMove::kPull);
  };
  return wins(a, b) ? 1 : -1;
}

int StringContest::step(StringMove player, StringMove opponent, double dt) {
  if (dt <= 0) return 0;
  seconds_ += dt;
  const float t = static_cast<float>(dt);
  // An even fight is won in about 1.1 seconds of winning moves. A full edge cannot save a losing
  // move: -0.9 + 0.6 still loses 0.3 per second.
  tension_ += (beats(player, opponent) * kSwingPerSecond + edge_ * kEdgePerSecond) * t;
  tension_ = std::clamp(tension_, -1.0f, 1.0f);
  if (tension_ >= 1) return 1;
  if (tension_ <= -1) return -1;
  // Two sides waiting with no edge stay at 0, so the player loses after 8 seconds.
  if (seconds_ >= kMaxSeconds) return tension_ > 0 ? 1 : -1;  // a tie goes to the opponent
  return 0;
}
