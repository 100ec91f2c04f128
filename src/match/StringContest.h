#pragma once
// The rules of a real string fight, apart from any scene: while two strings are locked
// each side pulls in, lets out or waits, and the tension swings toward whoever works the
// string better. Pull beats waiting (the pulled string saws the still one), waiting beats
// letting out (slack string slides loose under a held one), letting out beats pulling
// (the slack rubs through the pulling string). A sharper thread, height and the upwind
// side add a steady edge. At +1 the player's string cuts the opponent's, at -1 the other
// way round; a lock that lasts kMaxSeconds goes to whoever leads.
#include <cstdint>

enum class StringMove { kWait, kPull, kLetOut };

const char* stringMoveName(StringMove m);  // "waits", "pulls", "lets out"

class StringContest {
 public:
  static constexpr float kSwingPerSecond = 0.9f;  // a winning move against a losing one
  static constexpr float kEdgePerSecond = 0.6f;   // the edge alone, at its full 1
  static constexpr double kMaxSeconds = 8;

  // The player's standing edge in [-1, 1]: threads 0 (plain) to 4 (the best), metres the
  // player's kite flies above the opponent's, and how much of the wind blows from the
  // player's side toward the opponent (-1..1).
  static float edgeFor(int playerThread, int opponentThread, float heightAbove, float upwind);
  // +1 when `a` beats `b`, -1 when `b` beats `a`, 0 for the same move.
  static int beats(StringMove a, StringMove b);

  explicit StringContest(float edge = 0) : edge_(edge) {}

  // Works the strings for dt seconds. Returns +1 once the opponent is cut, -1 once the
  // player is, else 0.
  int step(StringMove player, StringMove opponent, double dt);
  float tension() const { return tension_; }
  float edge() const { return edge_; }
  double seconds() const { return seconds_; }

 private:
  float edge_;
  float tension_ = 0;
  double seconds_ = 0;
};
