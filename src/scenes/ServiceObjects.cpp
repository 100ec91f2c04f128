/*
 * Sets up a scene's ad and game-service objects from the constants in ServiceContent.h, and builds
 * the menu buttons and the card that depend on them. The menu buttons look their component up
 * through the engine at each tap instead of keeping a pointer, because the ad object outlives
 * scenes and a later copy removes itself. The card works the other way round: it registers a
 * callback with AdsController, which calls it when a reward button has no video to play.
 */
#include "scenes/ServiceObjects.h"

#include "platform/Services.h"
#include "platform/Transform.h"
#include "platform/audio/Audio.h"
#include "platform/ui/Widgets.h"
#include "progress/Prefs.h"
#include "scenes/Languages.h"
#include "scenes/Palette.h"
#include "scenes/ServiceContent.h"
#include "scenes/UiBuild.h"
#include "services/AdsController.h"
#include "services/AppOpenAdManager.h"
#include "services/FallbackAdsController.h"
#include "services/GDPRScript.h"
#include "services/GameServices.h"
#include "services/ShowAds.h"

namespace kites {

void buildSceneServices(eng::Engine& engine, bool menuScene) {
  const content::AdSettings& s = content::adSettings();
  eng::GameObject* adsObject = engine.create("AdsController");
  // The ad components share one object, so they are kept or removed together when scenes change.
  auto& ads = adsObject->add<AdsController>();
  ads.isTestMode = s.testMode;
  ads.BannerId = s.bannerId;
  ads.RectangleBannerId = s.rectangleBannerId;
  ads.RewardedId = s.rewardedId;
  ads.RewardInterstitialId = s.rewardInterstitialId;
  auto& fallback = adsObject->add<FallbackAdsController>();
  // Both networks take the same flag, so one cannot run in test mode while the other does not.
  fallback._testMode = s.testMode;
  fallback._gameId = s.fallbackGameId;
  fallback._adUnitRewardedId = s.fallbackRewardedId;
  adsObject->add<AppOpenAdManager>();
  adsObject->add<GDPRScript>().debugConsent = s.debugConsent;

  engine.create("GameServices")->add<GameServices>().isMenuScene = menuScene;
  // What our local game service's console knows, for its screens.
  eng::gameservice::LocalGameService& local = engine.services().localGameService();
  // Runs each time a scene builds its services, so the same ids are defined again with the same
  // texts.
  for (const content::AchievementText& a : content::achievementTexts())
    local.defineAchievement(a.id, a.title, a.rule);
  local.defineLeaderboard(GameServiceIds::leaderboard_highest_score, content::kLeaderboardTitle);
  // On this device the player's account is the game's own name.
  local.setPlayerName(prefs::getName(prefs::key::kPlayerName));
}

void buildMenuServiceButtons(eng::Engine& engine, eng::GameObject* mainPanel) {
  // Without a panel nothing is built, not even the ShowAds component.
  if (!mainPanel) return;
  mainPanel->add<ShowAds>();
  auto& coins = ui::button(
      engine, mainPanel, "CoinRewardedVideo", "+500 VIDEO", {830, 132}, {180, 76},
      [&engine] {
        if (auto* ads = engine.findObjectOfType<AdsController>())
          ads->RequestRewardVideo(AdsController::Reward::kCoins);
      },
      palette::kGreen);
  coins.picture = {"button"};
  coins.fontSize = 24;
  // The amount is caption text only, here and in the "+500 VIDEO" above. The request passes just
  // Reward::kCoins, so changing these numbers changes no reward.
  keyed(coins, "menu_coin_video", {"500"});
  auto services = [&engine]() { return engine.findObjectOfType<GameServices>(); };
  // Beside the left column, under the free-gift video.
  constexpr float kX = 262, kSideW = 190, kSideH = 76;
  // Both tuples must deduce to one type for the braced list to compile, hence the float suffix on
  // the heights and two methods of the same signature. The heights leave a gap of 16: 224 + 76 =
  // 300, and the next button starts at 316.
  for (auto [name, caption, key, y, show] :
       {std::tuple{"ShowAchievements", "ACHIEVEMENTS", "menu_achievements", 224.f,
                   &GameServices::ShowAchievements},
        std::tuple{"ShowLeaderboard", "LEADERBOARD", "menu_leaderboard", 316.f,
                   &GameServices::ShowLeaderboard}}) {
    auto& b = ui::button(
        engine, mainPanel, name, caption, {kX, y}, {kSideW, kSideH},
        [services, show = show] {
          // Does nothing when no GameServices object is found.
          if (GameServices* g = services()) (g->*show)();
        },
        palette::kButtonAlt);
    b.picture = {"button"};
    b.fontSize = 22;
    keyed(b, key);
  }
}

// Builds the card hidden, as the last argument of its dimming panel says. OK and the back key
// close it through the same button, and the callback registered at the end is what shows it, so it
// can appear repeatedly.
eng::GameObject* buildNoVideoCard(eng::Engine& engine, eng::GameObject* canvas) {
  constexpr float kW = eng::kCanvasWidth, kH = eng::kCanvasHeight, kBoxW = 640, kBoxH = 300;
  auto& dim = ui::panel(engine, canvas, "NoVideoPanel", {0, 0}, {kW, kH}, palette::kDim, false);
  dim.fillsScreen = true;
  eng::GameObject* card = &dim.gameObject();
  auto& click = card->add<eng::AudioSource>();
  click.clip = "click";
  // Centred on the canvas: (1280 - 640) / 2 = 320 across and (720 - 300) / 2 = 210 down.
  auto& box =
      ui::panel(engine, card, "Dialog", {(kW - kBoxW) / 2, (kH - kBoxH) / 2}, {kBoxW, kBoxH});
  box.picture = {"panel"};
  eng::GameObject* b = &box.gameObject();
  keyed(ui::label(engine, b, "Title", "NO VIDEO", {0, 24}, {kBoxW, 56}, 40), "ads_no_video");
  keyed(ui::label(engine, b, "Text", "No video is ready right now. Try again later.", {20, 96},
                  {kBoxW - 40, 60}, 28),
        "ads_no_video_text");
  // Plain pointers are enough for the handler: the source and the button both belong to the card
  // and go with it.
  eng::AudioSource* sound = &click;
  auto& ok = keyed(ui::button(
                       engine, b, "Close", "OK", {(kBoxW - 200) / 2, 190}, {200, 80},
                       [card, sound] {
                         sound->play();
                         card->setActive(false);
                       },
                       palette::kGreen),
                   "common_ok");
  ok.picture = {"button"};
  ok.fontSize = 34;
  ui::closesOnBack(card, &ok);
  AdsController::RegisterNoVideoNotice(dim, [card] {
    card->transform().setAsLastSibling();  // over whatever panel the button was on
    card->setActive(true);
  });
  return card;
}

}  // namespace kites
