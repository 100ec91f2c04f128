#pragma once
// Drives the menu scene: picks the first panel (name entry, main panel or the
// no-connection message), opens the level list on the right page, unlocks the level
// buttons, starts a career level or a timed match against a drawn opponent, collects
// the gift, prompts for a rating now and then, and forwards the menu's ad buttons.
// The play scene gets the match setup only through stored keys.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/render/Picture.h"
#include "progress/ShopHost.h"

namespace eng {
class GameObject;
class Button;
class Image;
class Label;
class TextField;
}  // namespace eng

class AdsController;
class GameServices;
class SetScore;
class KiteSelection;

class MainMenu : public ShopHost {
 public:
  eng::GameObject* mainMenu = nullptr;
  eng::GameObject* loadingScreen = nullptr;  // shown while the play scene loads
  eng::GameObject* shopMenu = nullptr;
  eng::GameObject* LevelsMenu = nullptr;
  eng::GameObject* MessagePanel = nullptr;  // the name field was empty
  eng::GameObject* MatchStartPanel = nullptr;
  eng::GameObject* LoginMenu = nullptr;
  eng::GameObject* InternetMessagePanel = nullptr;
  // Page k holds levels 20k to 20k + 19; the last page also holds any above.
  std::vector<eng::GameObject*> LevelWindows;
  // Player and opponent avatars; the play scene holds the same list in the same order.
  std::vector<eng::Picture> AvatarSprite;
  eng::Ref<AdsController> AdsScript;
  std::vector<eng::Button*> LevelButtons;  // index = career level, each calls SelectLevel(i)
  // On each level button, the lock shown while it is closed (its first child named "Lock");
  // and the line under the list that says which level opens the next.
  eng::Label* LevelHint = nullptr;
  eng::Image* PlayerAvatarImg = nullptr;
  eng::Image* OpponentAvatatImg = nullptr;  // carries the roulette the draw stops
  eng::Label* PlayerNameText = nullptr;
  eng::Label* MessageText = nullptr;
  eng::TextField* PlayerInputText = nullptr;
  eng::Label* OpNameText = nullptr;
  eng::Label* GemsText = nullptr;
  // 0-13 go with avatars 0-3, 14-59 with every other avatar.
  std::vector<std::string> OpNameString;
  eng::GameObject* GiftPanel = nullptr;
  eng::GameObject* spinTextImg = nullptr;  // spin badge; its text is a child label
  eng::GameObject* MenuInfo = nullptr;     // shown after a gift is collected
  eng::GameObject* RateUsPanel = nullptr;
  eng::GameObject* ExitPanel = nullptr;
  eng::Ref<GameServices> gameServices;

  // External links (deployment settings); an empty one logs an error and opens nothing.
  std::string rateUsUrl;                   // this game's store page
  std::string moreGamesUrl;                // the maker's developer page
  std::string fbUrl;                       // the maker's social-network page
  std::vector<std::string> otherGameUrls;  // VeltroGames, Ad1 .. Ad4, in that order

  // Buttons.
  void GamePlayPress();
  void SelectLevel(int Level);
  void StartOnlineMatch();
  // Today's daily sky: a timed match from the UTC date's seed, offline too.
  void StartDailySky();
  void StartGame();
  void SelectPlayerAvatar(int avatar);
  void CollectGift(int reward);  // also the double-gift video's reward, with 2
  void ShopPress();
  void ShopBackPress() override;
  void MainMenuPress();
  void notEnoughOkPress();
  void PurchaseOKPRess();
  void OpenExitPanel();
  void exitPress();
  void RateUS();
  void MoreGames();
  void Fb();
  void VeltroGames();
  void Ad1();
  void Ad2();
  void Ad3();
  void Ad4();
  void clearPrefs();
  void PlayMenuCutScene();
  void ShowRectangleBanner() override;
  void DestroyRectangleBanner();
  void DoubleGiftAd();
  void SpinWheelAd();
  void GamePlayRewardAd();
  void ShowInterstitialAd();
  void KitePurchaseAd(int kiteNumber);
  void ThreadPurchaseAd(int threadNumber);
  void ShowFreeDailyRewardRewardedAd();

  // After a message that stood alone closes: the main panel or the name entry, by
  // "Login", when no screen of the menu is shown.
  void showFirstScreenIfNone();

  // The page of LevelWindows that holds level `unlocked` (0 to 4).
  static int pageForLevel(int32_t unlocked);

  int spinRemains() const { return SpinRemains; }

  void onAwake() override;
  void onStart() override;
  void onUpdate() override;

 private:
  AdsController* ads();
  void reportLeaderboard();
  void showSpins(int32_t spins);
  void drawOpponent();
  // The opponent's picture and name from the game's random numbers.
  void pickOpponent(int& avatar, std::string& name);
  void startMatch();
  const eng::Picture* avatar(int32_t index, const char* what) const;
  void openLink(const std::string& url, const char* what);
  SetScore* coinCounter() const;
  KiteSelection* shop() const;

  int32_t SpinRemains = 0;     // the spin count last shown on the badge
  bool matchPending_ = false;  // a timed match's draw or start is scheduled
  bool shopOpen_ = false;      // a press before the first frame's start must stay open
};
