/*
 * Keeps each balance as an integer in the preferences store and pushes changes to a shared list of
 * followers. Both spend and outside callers go through credit, which clamps, writes, flushes if
 * asked and only then calls tell, so a follower that reads the balance sees the new value. Nothing
 * is cached here: balance reads the store on each call.
 */
#include "progress/Wallet.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/ui/Widgets.h"
#include "progress/Prefs.h"

namespace kites {

namespace {

struct Follower {
  Wallet::Balance balance;
  const eng::Engine* engine;
  std::weak_ptr<char> owner;  // the follower goes with its owner
  std::function<void(int32_t)> changed;
};

std::vector<Follower>& followers() {
  static std::vector<Follower> all;
  return all;
}

const char* name(Wallet::Balance b) {
  switch (b) {
    case Wallet::kCoins:
      return "coin";
    case Wallet::kGems:
      return "gem";
    case Wallet::kSpins:
      return "spin";
  }
  return "?";
}

// The followers of the running engine: of `only`, or of every balance when it is null.
void tell(const Wallet::Balance* only) {
  auto& all = followers();
  // Followers whose owner has gone are dropped here, on the next change, rather than when the
  // owner dies.
  all.erase(
      std::remove_if(all.begin(), all.end(), [](const Follower& f) { return f.owner.expired(); }),
      all.end());
  const eng::Engine* engine = &eng::Engine::current();
  // Calling follow from a callback appends to the shared list and could invalidate a loop over it,
  // hence the copy; the owner is tested again because an earlier callback may have destroyed it.
  const std::vector<Follower> now = all;  // a follower may start another
  for (const Follower& f : now)
    if (f.engine == engine && (!only || f.balance == *only) && !f.owner.expired())
      f.changed(Wallet::balance(f.balance));
}

}  // namespace

const char* Wallet::key(Balance b) {
  switch (b) {
    case kCoins:
      return prefs::key::kScore;
    case kGems:
      return prefs::key::kGems;
    case kSpins:
      return prefs::key::kSpin;
  }
  return prefs::key::kScore;
}

int32_t Wallet::balance(Balance b) { return prefs::getInt(key(b)); }

int32_t Wallet::credit(Balance b, int64_t amount, Commit commit) {
  const int64_t before = balance(b);
  // Summed in 64 bits so that the overflow can be seen: 2147483647 + 500 is kept as 2147483647.
  const int64_t sum = before + amount;
  const int64_t kept = std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                           std::numeric_limits<int32_t>::max());
  if (kept != sum)
    eng::log::error(std::string(name(b)) + " balance at its limit; " + std::to_string(sum) +
                    " kept as " + std::to_string(kept));
  // An unchanged balance, as after a credit of 0, causes no write, no flush and no call to the
  // followers.
  if (kept == before) return static_cast<int32_t>(kept);
  prefs::setInt(key(b), static_cast<int32_t>(kept));
  if (commit == Commit::kNow) prefs::flush();
  tell(&b);
  return static_cast<int32_t>(kept);
}

bool Wallet::spend(Balance b, int32_t amount) {
  if (amount < 0) {
    eng::log::error(std::string("wallet: a price of ") + std::to_string(amount) + " " + name(b) +
                    "s is not a price; nothing taken");
    return false;
  }
  if (balance(b) < amount) return false;
  // Widened before negating, as credit takes a 64-bit amount; a price of 12 on a balance of 40
  // leaves 28.
  credit(b, -int64_t{amount});
  return true;
}

void Wallet::follow(Balance b, const eng::Component& owner, std::function<void(int32_t)> changed) {
  if (!changed) return;
  // Called before the move below, which empties `changed`.
  changed(balance(b));
  followers().push_back({b, &owner.gameObject().engine(), owner.lifeToken(), std::move(changed)});
}

void Wallet::show(Balance b, eng::Label* label) {
  if (!label) return;
  // The label is its own owner, so the captured pointer is not used once its life token has
  // expired.
  follow(b, *label, [label](int32_t v) { label->text = std::to_string(v); });
}

void Wallet::refresh() { tell(nullptr); }

}  // namespace kites
