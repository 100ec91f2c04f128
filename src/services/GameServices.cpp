#include "services/GameServices.h"

#include "platform/Log.h"
#include "platform/ui/Widgets.h"

GameServices* GameServices::Instance = nullptr;

void GameServices::onAwake() { Instance = this; }

void GameServices::onDestroy() {
  if (Instance == this) Instance = nullptr;
}

void GameServices::CheckForUnlock() { eng::log::info("game service: achievement check"); }

void GameServices::AddScoreToLeaderboard() {
  if (playerScore) eng::log::info("game service: leaderboard score " + playerScore->text);
}
