/*
 * Keeps one link to the online game service and feeds it achievements and the coin balance.
 * onStart configures the service when the engine's services are new, then signs in; the answer
 * arrives in a callback, which resends what was unlocked while signed out. CheckForUnlock compares
 * stored counters with the rule table and records each unlock in the store, so the store, not the
 * service, decides what is still due. Reports and screens pass through signedIn and do nothing
 * without a signed-in platform.
 */
#include "services/GameServices.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "progress/Prefs.h"
#include "progress/Wallet.h"
#include "services/GameServiceIds.h"

namespace prefs = kites::prefs;
namespace key = kites::prefs::key;

GameServices* GameServices::Instance = nullptr;
eng::gameservice::SocialPlatform* GameServices::platform = nullptr;

namespace {
// The services `platform` belongs to: a new engine (a test) configures its own.
uint64_t gPlatformOwner = 0;
}  // namespace

// A row's index is part of its stored unlock flag, so moving or inserting rows would attach old
// flags to other achievements. New rows belong at the end, with kRules raised to match.
const GameServices::Rule GameServices::kUnlockRules[kRules] = {
    {key::kTotalKiteCut, 3, GameServiceIds::achievement_newbie},
    {key::kTotalKiteCut, 10, GameServiceIds::achievement_cutter},
    {key::kUnlockedLevel, 5, GameServiceIds::achievement_adventurer},
    {key::k20MinRewardCollected, 1, GameServiceIds::achievement_overtimer},
    {key::kFailedTimes, 10, GameServiceIds::achievement_unlucky},
    {key::kUnlockedLevel, 10, GameServiceIds::achievement_explorer},
    {key::kSpinWheelCollected, 3, GameServiceIds::achievement_collector},
    {key::kTotalKiteCut, 50, GameServiceIds::achievement_fighter},
    {key::kUnlockedLevel, 50, GameServiceIds::achievement_champion},
    {key::kUnlockedLevel, 100, GameServiceIds::achievement_king},
};

GameServices::GameServices() : leaderboardID(GameServiceIds::leaderboard_highest_score) {}

void GameServices::onAwake() {
  if (!Instance) Instance = this;
}

void GameServices::onDestroy() {
  if (Instance == this) Instance = nullptr;
}

void GameServices::onStart() {
  // Takes over if the earlier holder was destroyed between this copy's onAwake and onStart.
  if (!Instance) Instance = this;
  eng::gameservice::GameService& service = gameObject().engine().services().gameService();
  if (!platform || gPlatformOwner != gameObject().engine().services().serial()) {
    gPlatformOwner = gameObject().engine().services().serial();
    service.initialize(service.defaultConfig());
    service.setDebugLog(true);
    platform = &service.activate();
  }
  eng::Ref<GameServices> self(this);
  // The answer may come after this component is gone, so the callback holds a Ref and checks it
  // before use.
  platform->authenticate([self](bool ok) {
    eng::log::info(ok ? "Logged in successfully" : "Login Failed");
    if (ok)
      if (GameServices* me = self.get()) me->reportUnlockedSoFar();
  });
}

// Unlocks made while signed out reach the service now (it ignores repeats), and so does
// the balance, which the menu's own reports find signed out on a fresh launch.
void GameServices::reportUnlockedSoFar() {
  if (isMenuScene) AddScoreToLeaderboard();
  for (int i = 0; i < kRules; ++i)
    if (prefs::getInt(prefs::indexed(key::kUnlockedAchievementPrefix, i)) == 1)
      UnlockAchievement(kUnlockRules[i].achievement);
}

// With 12 kites cut, no flags set and the other counters at 0, the first call unlocks row 0
// (target 3) and the next call row 1 (target 10).
void GameServices::CheckForUnlock() {
  for (int i = 0; i < kRules; ++i) {
    const Rule& r = kUnlockRules[i];
    std::string flag = prefs::indexed(key::kUnlockedAchievementPrefix, i);
    // At or past the target: a counter that skipped its exact value still unlocks.
    if (prefs::getInt(r.counter) >= r.target && prefs::getInt(flag) == 0) {
      UnlockAchievement(r.achievement);
      // Set even when signed out and nothing was sent; reportUnlockedSoFar sends it after a later
      // sign-in.
      prefs::setInt(flag, 1);
      return;
    }
  }
}

namespace {
bool signedIn(eng::Engine& engine) {
  // The serial is compared before the pointer is used, since `platform` may belong to an earlier
  // engine.
  return GameServices::platform && gPlatformOwner == engine.services().serial() &&
         GameServices::platform->isAuthenticated();
}
}  // namespace

void GameServices::UnlockAchievement(const std::string& achievementID) {
  if (signedIn(gameObject().engine())) platform->reportProgress(achievementID, 100.0, {});
}

void GameServices::AddScoreToLeaderboard() {
  if (!signedIn(gameObject().engine())) return;
  platform->reportScore(kites::Wallet::balance(kites::Wallet::kCoins), leaderboardID, {});
}

void GameServices::ShowLeaderboard() {
  if (signedIn(gameObject().engine())) platform->showLeaderboardUI();
}

void GameServices::ShowAchievements() {
  if (signedIn(gameObject().engine())) platform->showAchievementsUI();
}
