#pragma once
// The player's balances: coins ("Score"), gems ("Gems") and spins ("Spin"). The only
// code that changes them in the store; everything that shows a balance follows its
// change signal, so the screen never shows a balance the store does not hold.
#include <cstdint>
#include <functional>

namespace eng {
class Component;
class Label;
}  // namespace eng

namespace kites {

class Wallet {
 public:
  enum Balance { kCoins, kGems, kSpins };
  // When a change reaches the disk: at once, or with the frame's own commit (a few
  // times a second) for changes that come often, as a match's coins do.
  enum class Commit { kNow, kWithTheFrame };

  // The stored key of a balance.
  static const char* key(Balance b);
  static int32_t balance(Balance b);
  // Adds `amount` (taken when negative), stopping at the 32-bit limits instead of
  // wrapping, flushes the store (or leaves it to the FlushTogether that is open, or to
  // the frame) and tells the followers. Returns the new balance.
  static int32_t credit(Balance b, int64_t amount, Commit commit = Commit::kNow);
  // Takes `amount` when the balance covers it and returns true; returns false, and
  // nothing changes, when the balance is short.
  static bool spend(Balance b, int32_t amount);

  // Calls `changed` with the balance now and after every change, for as long as
  // `owner` lives; only changes made while owner's engine is the running one.
  static void follow(Balance b, const eng::Component& owner, std::function<void(int32_t)> changed);
  // The label shows the balance in plain decimal digits, now and after every change.
  static void show(Balance b, eng::Label* label);
  // Tells every follower the balances again: for a store emptied under the wallet.
  static void refresh();
};

}  // namespace kites
