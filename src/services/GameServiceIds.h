/*
 * Holds string constants handed to the online service as they stand: GameServices.cpp pairs the
 * achievement ones with stored counters in its unlock table and takes the leaderboard one as its
 * starting leaderboardID.
 */
#pragma once
// The online game service's identifiers of the ten achievements and the leaderboard.
class GameServiceIds {
 public:
  static constexpr const char* achievement_newbie = "kites.achievement.newbie";
  static constexpr const char* achievement_overtimer = "kites.achievement.overtimer";
  static constexpr const char* achievement_unlucky = "kites.achievement.unlucky";
  static constexpr const char* achievement_champion = "kites.achievement.champion";
  static constexpr const char* achievement_fighter = "kites.achievement.fighter";
  // The one entry here that is no achievement: scores, not unlocks, are reported under it.
  static constexpr const char* leaderboard_highest_score = "kites.leaderboard.highest_score";
  static constexpr const char* achievement_king = "kites.achievement.king";
  static constexpr const char* achievement_cutter = "kites.achievement.cutter";
  static constexpr const char* achievement_explorer = "kites.achievement.explorer";
  static constexpr const char* achievement_collector = "kites.achievement.collector";
  static constexpr const char* achievement_adventurer = "kites.achievement.adventurer";
};
