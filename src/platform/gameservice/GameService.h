#pragma once
// The online game service as the game reaches it: a client configured and activated once,
// then the signed-in player's achievements, leaderboard scores and the service's own two
// screens. Completions arrive on the main thread between frames.
#include <cstdint>
#include <functional>
#include <string>

namespace eng::gameservice {

struct ClientConfig {
  bool savedGames = false;
  bool requestEmail = false;
};

// The service once activated as the game's social platform.
class SocialPlatform {
 public:
  virtual ~SocialPlatform() = default;
  virtual void authenticate(std::function<void(bool success)> done) = 0;
  virtual bool isAuthenticated() const = 0;
  // percent 100 unlocks; `done` says whether the service took the report.
  virtual void reportProgress(const std::string& achievementId, double percent,
                              std::function<void(bool)> done) = 0;
  virtual void reportScore(int64_t score, const std::string& leaderboardId,
                           std::function<void(bool)> done) = 0;
  virtual void showLeaderboardUI() = 0;  // every leaderboard
  virtual void showAchievementsUI() = 0;
};

class GameService {
 public:
  virtual ~GameService() = default;
  virtual ClientConfig defaultConfig() const { return {}; }
  virtual void initialize(const ClientConfig& config) = 0;
  virtual void setDebugLog(bool on) = 0;
  virtual SocialPlatform& activate() = 0;
};

}  // namespace eng::gameservice
