/*
 * Every credit takes the same path: credit reads the stored balance, adds with a cap, writes the
 * result and flushes, and the caller then redraws the label from the store. oldScore and
 * TotalScore only record the last credit, so the store stays the one source of the balance.
 */
#include "progress/SetScore.h"

#include <limits>
#include <string>

#include "match/MatchScore.h"
#include "platform/Log.h"
#include "platform/ui/Widgets.h"
#include "progress/Prefs.h"

namespace {
// A balance near the 32-bit limit stays at the limit instead of wrapping negative.
int32_t saturatingAdd(int32_t a, int32_t b) {
  // Widening before the addition keeps the sum exact: 2147483000 + 1000 gives 2147484000, which is
  // over the limit and is returned as 2147483647.
  int64_t sum = static_cast<int64_t>(a) + b;
  if (sum > std::numeric_limits<int32_t>::max()) {
    eng::log::error("coin balance at its limit; " + std::to_string(sum) + " kept as " +
                    std::to_string(std::numeric_limits<int32_t>::max()));
    return std::numeric_limits<int32_t>::max();
  }
  if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(sum);
}
}  // namespace

void SetScore::credit(int32_t coins) {
  int32_t balance = kites::prefs::getInt(kites::prefs::key::kScore);
  oldScore = balance;
  TotalScore = saturatingAdd(balance, coins);
  kites::prefs::setInt(kites::prefs::key::kScore, TotalScore);
  kites::prefs::flush();
}

void SetScore::showBalance() {
  if (bestScoreLabel)
    bestScoreLabel->text = std::to_string(kites::prefs::getInt(kites::prefs::key::kScore));
}

void SetScore::UpdateCoins() {
  credit(AdScore);
  showBalance();
}

void SetScore::GiveCoins(int coins) {
  AdScore = coins;
  credit(coins);
  showBalance();
}

void SetScore::AddCoins() {
  AdScore = 500;
  credit(500);
  showBalance();
  onRewardBanked.emit();
}

void SetScore::onStart() {
  if (kites::matchScore > 0) {
    newScore = kites::matchScore;
    credit(kites::matchScore);
  }
  showBalance();
  // Cleared so that starting the menu again without a match in between banks nothing twice.
  kites::matchScore = 0;
}
