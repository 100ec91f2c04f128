#pragma once
// Our own game service, kept on this device: the player signs in when the device has a
// network (or as the script says), unlocks and best scores are kept in the service's own
// store file beside the progress file, and its two screens are drawn by a view in the
// window from screen(), achievements() and leaderboards().
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Notifications.h"
#include "platform/gameservice/GameService.h"

namespace eng {
class ProgressStore;
}

namespace eng::gameservice {

enum class SignIn {
  kAuto,  // signs in when the device has a network
  kOk,
  kFail,
};

struct AchievementRow {
  std::string id, title, rule;
  bool unlocked = false;
  std::string date;  // of the unlock, "2026-12-24"
};

// The language key of a definition's title: "gs_" and its id past the first dot, dots as
// underscores ("kites.achievement.newbie" -> "gs_achievement_newbie"); a rule's key adds
// "_rule".
std::string textKey(const std::string& id);

struct LeaderboardRow {
  std::string id, title;
  bool hasScore = false;
  int64_t best = 0;
  std::string date;
  // Each best the player set, the highest (the latest) first, with the day it was set.
  struct Entry {
    int64_t score = 0;
    std::string date;
  };
  std::vector<Entry> bests;
};

// One daily-sky match the player finished on this device.
struct DailyResult {
  std::string date;  // of the day's sky, "2027-01-04"
  int64_t score = 0;
  std::string code;  // that anyone can check against the match's replay
};

class LocalGameService : public GameService, public SocialPlatform {
 public:
  enum class Screen { kNone, kAchievements, kLeaderboards };

  LocalGameService();
  ~LocalGameService() override;

  SignIn signIn = SignIn::kAuto;
  double signInSeconds = 0.3;

  // The service's own file; without one it keeps its records in memory. A file that
  // cannot be used is left alone (see ProgressStore::open) and saveFailed() says so.
  // With backgroundCommits, records go to disk off the frame (ProgressStore's writer).
  void open(const std::string& path, bool backgroundCommits = false);
  // Some record could not be written to the file (as ProgressStore::saveFailed).
  bool saveFailed() const;
  // Another game holds the file.
  bool inUse() const;
  // Commits what is pending; records that failed to save are retried by pump() too.
  void flush();
  // As ProgressStore::checkpointInBackground.
  void checkpointInBackground();
  // What the service's console knows: the titles and rules shown on its screens.
  void defineAchievement(const std::string& id, const std::string& title, const std::string& rule);
  void defineLeaderboard(const std::string& id, const std::string& title);
  // The name the player goes by on this service's screens; empty until the game gives one.
  void setPlayerName(const std::string& name) { playerName_ = name; }
  const std::string& playerName() const { return playerName_; }
  static constexpr size_t kKeptBests = 8;  // per leaderboard

  // Delivers what is due; `clockTicks` is the device's local clock (dates of unlocks).
  void pump(double now, bool networkReachable, uint64_t clockTicks);

  // ---- GameService ----
  void initialize(const ClientConfig& config) override;
  void setDebugLog(bool on) override { debugLog_ = on; }
  SocialPlatform& activate() override;
  bool activated() const { return activated_; }

  // ---- SocialPlatform ----
  void authenticate(std::function<void(bool)> done) override;
  bool isAuthenticated() const override { return authenticated_; }
  void reportProgress(const std::string& achievementId, double percent,
                      std::function<void(bool)> done) override;
  void reportScore(int64_t score, const std::string& leaderboardId,
                   std::function<void(bool)> done) override;
  void showLeaderboardUI() override;
  void showAchievementsUI() override;

  // ---- for the screens ----
  Screen screen() const { return screen_; }
  void closeScreen() { screen_ = Screen::kNone; }
  std::vector<AchievementRow> achievements() const;
  std::vector<LeaderboardRow> leaderboards() const;
  // Kept on this device whether signed in or not; the newest first, the last 20.
  void recordDaily(const DailyResult& result);
  std::vector<DailyResult> dailyResults() const;

 private:
  void note(const std::string& line) const;
  void answer(std::function<void(bool)> done, bool ok);

  NotificationQueue queue_;
  std::unique_ptr<ProgressStore> store_;
  std::vector<AchievementRow> achievementDefs_;
  std::vector<LeaderboardRow> leaderboardDefs_;
  bool reachable_ = true;
  double lastRetry_ = -1;
  uint64_t clock_ = 0;
  bool initialized_ = false;
  bool activated_ = false;
  bool debugLog_ = false;
  bool authenticated_ = false;
  Screen screen_ = Screen::kNone;
  std::string playerName_;
};

// "2026-12-24" from 100-ns ticks since 1 January 0001.
std::string dateFromTicks(uint64_t ticks);

}  // namespace eng::gameservice
