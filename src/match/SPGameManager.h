#pragma once
// Owns a match in the play scene: reads the match kind and level chosen in the menu,
// prepares the panels, keeps the match coins, runs the two-minute clock of the timed
// match, decides level completion and game over, and carries out pause and navigation.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/render/Picture.h"

namespace eng {
class GameObject;
class Label;
class Image;
}  // namespace eng

class AdsController;

class SPGameManager : public eng::Component {
 public:
  // Scene references, set when the scene is built.
  std::vector<eng::GameObject*> EnemyKites;  // the timed match shows one of them
  std::vector<eng::GameObject*> Cameras;     // 0 main camera; 1 and 2 the alternative view
  eng::GameObject* PauseMenu = nullptr;
  eng::GameObject* GameOverMenu = nullptr;
  eng::GameObject* GameCompleteMenu = nullptr;
  eng::GameObject* Tutorial = nullptr;
  eng::GameObject* OnlineScorePanel = nullptr;
  eng::GameObject* OfflineScorePanel = nullptr;
  eng::GameObject* OnlineWinPanel = nullptr;
  eng::GameObject* PlayResultPanel = nullptr;
  eng::GameObject* ChatButton = nullptr;
  eng::Label* scoreLabel = nullptr;
  eng::Label* CuttingText = nullptr;
  eng::Label* KiteLeftText = nullptr;
  eng::Label* GameCompltScoreLabel = nullptr;

  // Coins earned in this match, as the match shows them; the wallet banks each rise at
  // once, so none wait for the menu and a close loses none.
  int32_t score = 0;

  std::vector<int32_t> LevelEnemys;  // kites to cut, per career level
  int32_t TargetEnemy = 0;           // kites cut; the player's points in the timed match
  int32_t OpScore = 0;               // the opponent's points in the timed match

  std::vector<eng::Picture> AvatarSprite;  // same list and order as the menu's
  eng::Image* PlayerAvatarImg = nullptr;
  eng::Image* OpponentAvatatImg = nullptr;
  eng::Label* PlayerNameText = nullptr;
  eng::Label* OpNameText = nullptr;
  eng::Label* timeText = nullptr;
  eng::GameObject* player = nullptr;     // carries the game-over sound source
  eng::Label* GameOverReason = nullptr;  // what ended the match, on the game-over menu
  // Seconds of play between completing a level and its result panel, so that the last
  // cut kite is seen to fall. 0 shows the panel at once.
  double resultDelay = 0;

  // The match coins; writing shows them on scoreLabel and banks a rise in the wallet.
  int32_t Score() const { return score; }
  void setScore(int32_t value);

  // Buttons of the play scene.
  void SkipTurorial();
  void PausePress();
  void ResumePress();
  void MenuPress();
  void RetryPress();
  void NextPress();
  void CameraToggle();
  void DoubleCoinsAd();
  void ShowRectangleBanner();
  void DestroyRectangleBanner();
  void ShowAdptiveBanner();
  void DestroyAdaptiveBanner();
  void chatBox(eng::GameObject* panel);
  // The back key: leaves a result or game-over panel as its menu button does (the coins
  // are already banked), resumes from the pause menu, and otherwise pauses. Never quits.
  void BackPress();

  // Called by other parts of the match.
  void GameOver();
  // The same, first saying on the game-over menu what ended the match.
  void GameOver(const std::string& reason);
  void GameComplete();
  void DoubleCoins();  // the double-coins video closed with its reward

  int32_t level() const { return level_; }
  int32_t gameMode() const { return gameMode_; }
  float timeToDisplay() const { return timeToDisplay_; }
  // The match is being played: not lost, not won, the clock not run out.
  bool playing() const { return !over_ && !completed_ && timeToDisplay_ > 0; }

  // Clock text of the timed match: "{0:00}:{1:00}" of minutes and seconds left.
  static std::string clockText(float secondsLeft);

  void onStart() override;
  void onUpdate() override;

 private:
  AdsController* ads();  // looked up again once the old one is gone
  void careerFrame();
  void timedFrame();
  void setAvatar(eng::Image* img, const char* storedKey);
  void checkAchievements();
  void destroyBanners();

  int32_t level_ = 0;
  int32_t gameMode_ = 0;
  float timeToDisplay_ = 120;
  void showResult();
  bool completed_ = false;  // the level completion ran in this match
  bool over_ = false;       // the game over ran in this match
  size_t levelIndex_ = 0;   // level_ brought into LevelEnemys
  eng::Ref<AdsController> ads_;
};
