// The real fight's outcome table: which move beats which, how thread, height and wind
// weigh in, and that every lock is decided within a few seconds.
#include <gtest/gtest.h>

#include "match/StringContest.h"

namespace {

struct Outcome {
  int result = 0;
  double seconds = 0;
};

// Steps a fresh contest at 60 Hz with both moves held fixed until step returns nonzero: 1 when the
// player wins, -1 when the opponent does. The loop has no limit of its own, so it relies on the
// contest ending every lock.
Outcome fight(StringMove player, StringMove opponent, float edge) {
  StringContest c(edge);
  int r = 0;
  while (r == 0) r = c.step(player, opponent, 1.0 / 60);
  return {r, c.seconds()};
}

}  // namespace

TEST(StringContest, OutcomeTable) {
  const float even = 0;
  // A positive edge favours the player. Each of these differs from an even match in one argument,
  // so a same-move row can pin the winner on that factor alone.
  const float sharp = StringContest::edgeFor(4, 2, 0, 0);
  const float weak = StringContest::edgeFor(0, 2, 0, 0);
  const float high = StringContest::edgeFor(2, 2, 10, 0);
  const float upwind = StringContest::edgeFor(2, 2, 0, 1);
  const float allAgainst = StringContest::edgeFor(0, 4, -20, -1);
  using M = StringMove;
  struct Case {
    const char* what;
    M player, opponent;
    float edge;
    int result;
    // An upper bound on the contest's own clock. The tie row allows kMaxSeconds plus 0.02 because
    // the last step of 1/60 (about 0.017) may carry the clock past the limit.
    double within;  // seconds
  };
  const Case cases[] = {
      {"pull saws a still string", M::kPull, M::kWait, even, 1, 1.5},
      {"waiting holds a slack string", M::kWait, M::kLetOut, even, 1, 1.5},
      {"letting out rubs through a pull", M::kLetOut, M::kPull, even, 1, 1.5},
      {"and the other way round", M::kWait, M::kPull, even, -1, 1.5},
      {"", M::kPull, M::kLetOut, even, -1, 1.5},
      {"", M::kLetOut, M::kWait, even, -1, 1.5},
      {"the right move beats a weaker thread", M::kPull, M::kWait, weak, 1, 2},
      {"the right move beats everything against it", M::kLetOut, M::kPull, allAgainst, 1, 8},
      {"same moves: the sharper thread wins", M::kPull, M::kPull, sharp, 1, 6},
      {"same moves: height wins", M::kWait, M::kWait, high, 1, 6},
      {"same moves: upwind wins", M::kLetOut, M::kLetOut, upwind, 1, 8},
      {"same moves: a weaker thread loses", M::kWait, M::kWait, weak, -1, 6},
      {"same moves, even strings: the time runs out, the tie goes to them", M::kWait, M::kWait,
       even, -1, StringContest::kMaxSeconds + 0.02},
  };
  for (const Case& c : cases) {
    Outcome o = fight(c.player, c.opponent, c.edge);
    EXPECT_EQ(o.result, c.result) << c.what;
    EXPECT_LE(o.seconds, c.within) << c.what;
  }
  EXPECT_GT(sharp, 0);
  EXPECT_LT(weak, 0);
  EXPECT_GT(high, 0);
  EXPECT_GT(upwind, 0);
  EXPECT_GE(allAgainst, -1);
}

TEST(StringContest, APausedLockStandsStill) {
  StringContest c(0.5f);
  // A zero time step must leave the lock undecided even though the moves and the 0.5 edge both
  // favour the player.
  EXPECT_EQ(c.step(StringMove::kPull, StringMove::kWait, 0), 0);
  EXPECT_EQ(c.tension(), 0);
  EXPECT_EQ(c.seconds(), 0);
}
