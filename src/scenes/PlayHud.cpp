// The play scene's interface and its match manager, laid out for a phone held in
// landscape: flight buttons under the thumbs at the bottom corners, the match counters
// along the top, the menus as cards in the middle of the screen.
#include "match/HudLock.h"
#include "match/SPGameManager.h"
#include "platform/Engine.h"
#include "platform/audio/Audio.h"
#include "platform/ui/Widgets.h"
#include "scenes/Content.h"
#include "scenes/Languages.h"
#include "scenes/Palette.h"
#include "scenes/PlayReplayButton.h"
#include "scenes/PlayScene.h"
#include "scenes/ServiceObjects.h"
#include "scenes/UiBuild.h"
#include "services/AdsController.h"
#include "services/GameServices.h"

namespace kites {

namespace {

using eng::Align;
using eng::GameObject;

using palette::kDim;
using palette::kGold;
using palette::kGreen;
using palette::kRed;

constexpr float kTitleSize = 60;

using Op = void (SPGameManager::*)();
std::function<void()> call(SPGameManager& m, Op op) {
  return [&m, op] { (m.*op)(); };
}
constexpr float kButtonText = 36;

// A card of the given size, hidden until the manager shows it: centred across, and under
// the counters at the top where it fits, so that coins and kites cut stay in sight.
GameObject* card(eng::Engine& e, GameObject* canvas, const std::string& name, float w, float h) {
  constexpr float kUnderCounters = 160;
  const float y =
      std::max((eng::kCanvasHeight - h) / 2, std::min(kUnderCounters, eng::kCanvasHeight - h - 10));
  return &ui::panel(e, canvas, name, {(eng::kCanvasWidth - w) / 2, y}, {w, h}, palette::kPanel,
                    false)
              .gameObject();
}

eng::Label& title(eng::Engine& e, GameObject* card, const std::string& text, float width,
                  eng::Color color = kGold) {
  return ui::label(e, card, "Title", text, {0, 24}, {width, 80}, kTitleSize, Align::kCenter, color);
}

// A wide button of a card's button column; row 0 sits under the card's title.
eng::Button& cardButton(eng::Engine& e, GameObject* card, const std::string& name,
                        const std::string& caption, float cardWidth, float top, int row,
                        std::function<void()> fn, eng::Color color = palette::kButton) {
  constexpr float w = 380, h = 88, gap = 18;
  auto& b = ui::button(e, card, name, caption, {(cardWidth - w) / 2, top + row * (h + gap)}, {w, h},
                       std::move(fn), color);
  b.fontSize = kButtonText;
  return b;
}

eng::Button& cornerButton(eng::Engine& e, GameObject* parent, const std::string& name,
                          const std::string& caption, eng::Vec2 pos, const std::string& hotkey,
                          std::function<void()> fn) {
  auto& b =
      ui::button(e, parent, name, caption, pos, {130, 84}, std::move(fn), palette::kButtonAlt);
  b.fontSize = 30;
  b.hotkey = hotkey;
  return b;
}

eng::Button& thumbButton(eng::Engine& e, GameObject* canvas, const std::string& name,
                         const std::string& caption, eng::Vec2 pos, const std::string& hotkey) {
  auto& b = ui::holdButton(e, canvas, name, caption, pos, {170, 170}, {});
  b.fontSize = 34;
  b.hotkey = hotkey;
  return b;
}

}  // namespace

void buildPlayHud(eng::Engine& engine, PlaySceneParts& parts) {
  // The services the match reports to. The ad controller keeps the first copy made in a
  // run and drops later ones, so every scene may carry one.
  buildSceneServices(engine, false);

  GameObject* managerObj = engine.create("GameManager");
  auto& m = managerObj->add<SPGameManager>();
  AdsController::RegisterPayer(AdsController::Reward::kDoubleCoins, m,
                               [&m](int) { m.DoubleCoins(); });
  m.LevelEnemys.assign(content::levelTargets().begin(), content::levelTargets().end());
  m.AvatarSprite = content::avatars();
  m.resultDelay = 1.5;  // the last cut kite is seen to fall before the result covers it
  m.player = engine.create("player", managerObj);
  auto& gameOverSound = m.player->add<eng::AudioSource>();
  gameOverSound.clip = "gameover";
  parts.manager = &m;

  // Tags that follow kites draw under every control and card.
  parts.markers = ui::node(engine, nullptr, "Markers");
  GameObject* canvas = ui::node(engine, nullptr, "Canvas");
  parts.canvas = canvas;

  // ---- top bar ----
  eng::Button& pause = keyed(cornerButton(engine, canvas, "PausePress", "Pause", {20, 20}, "p",
                                          call(m, &SPGameManager::PausePress)),
                             "play_pause");
  // The controls hold to the screen's corners and edges, wherever they are.
  pause.anchor = eng::Anchor::kTopLeft;

  auto& coins = ui::panel(engine, canvas, "CoinBox", {166, 20}, {200, 84});
  coins.anchor = eng::Anchor::kTopLeft;
  keyed(ui::label(engine, &coins.gameObject(), "Caption", "Coins", {0, 4}, {200, 30}, 24),
        "play_coins");
  m.scoreLabel = &ui::label(engine, &coins.gameObject(), "scoreLabel", "0", {0, 34}, {200, 46}, 40,
                            Align::kCenter, kGold);

  parts.distanceText =
      &ui::label(engine, canvas, "DistanceText", "0 MT", {166, 112}, {200, 44}, 30);
  parts.distanceText->anchor = eng::Anchor::kTopLeft;

  // Career level: kites cut so far out of the level's target.
  // Beside the camera, clear of the top banner's strip in the middle, which the results
  // share with it.
  auto& offline = ui::panel(engine, canvas, "OfflineScorePanel", {882, 20}, {236, 84});
  m.OfflineScorePanel = &offline.gameObject();
  offline.anchor = eng::Anchor::kTopRight;
  keyed(ui::label(engine, m.OfflineScorePanel, "Caption", "Kites cut", {0, 4}, {236, 30}, 24),
        "play_kites_cut");
  m.KiteLeftText = &ui::label(engine, m.OfflineScorePanel, "KiteLeftText", "0/0", {0, 34},
                              {236, 46}, 40, Align::kCenter, kGold);

  // Timed match: both players with their points, the clock between them; clear of the
  // coin box on its left and the camera and chat buttons on its right.
  auto& online =
      ui::panel(engine, canvas, "OnlineScorePanel", {390, 12}, {640, 104}, palette::kPanel, false);
  m.OnlineScorePanel = &online.gameObject();
  online.anchor = eng::Anchor::kTop;
  m.PlayerAvatarImg =
      &ui::image(engine, m.OnlineScorePanel, "PlayerAvatarImg", {}, {8, 8}, {88, 88});
  m.PlayerNameText = &ui::label(engine, m.OnlineScorePanel, "PlayerNameText", "", {100, 8},
                                {140, 88}, 28, Align::kLeft);
  m.timeText = &ui::label(engine, m.OnlineScorePanel, "timeText", "02:00", {240, 14}, {160, 76}, 44,
                          Align::kCenter, kGold);
  m.OpNameText = &ui::label(engine, m.OnlineScorePanel, "OpNameText", "", {400, 8}, {140, 88}, 28,
                            Align::kRight);
  m.OpponentAvatatImg =
      &ui::image(engine, m.OnlineScorePanel, "OpponentAvatatImg", {}, {544, 8}, {88, 88});

  // Below the emoji bubbles that hang under the score panel.
  m.CuttingText = &keyed(ui::label(engine, canvas, "CuttingText", "Cutting!", {440, 236}, {400, 70},
                                   52, Align::kCenter, kGold),
                         "play_cutting");
  m.CuttingText->gameObject().setActive(false);

  eng::Button& camera = keyed(cornerButton(engine, canvas, "CameraToggle", "Camera", {1130, 20},
                                           "c", call(m, &SPGameManager::CameraToggle)),
                              "play_camera");
  camera.anchor = eng::Anchor::kTopRight;
  // Opens the emoji picker of the timed match; the fight step binds it to its picker.
  m.ChatButton =
      &keyed(cornerButton(engine, canvas, "ChatButton", "Chat", {1130, 116}, "", {}), "play_chat")
           .gameObject();
  m.ChatButton->get<eng::Button>()->anchor = eng::Anchor::kTopRight;
  m.ChatButton->setActive(false);

  // ---- flight buttons under the thumbs ----
  parts.dheelButton =
      &keyed(thumbButton(engine, canvas, "Dheel", "Let out", {30, 520}, "a"), "play_let_out");
  parts.kheenchButton =
      &keyed(thumbButton(engine, canvas, "Kheench", "Pull in", {220, 520}, "d"), "play_pull_in");
  parts.moveButton =
      &keyed(thumbButton(engine, canvas, "MoveCheck", "Fly", {1080, 520}, "w"), "play_fly");
  parts.dheelButton->anchor = parts.kheenchButton->anchor = eng::Anchor::kBottomLeft;
  parts.moveButton->anchor = eng::Anchor::kBottomRight;

  // ---- cards ----
  {
    // The first level's guide: a bar under the counters with the step's words and a way
    // to skip; the steps and their arrow come with the fight.
    float w = 720, h = 112;
    m.Tutorial = &ui::panel(engine, canvas, "Tutorial", {380, 116}, {w, h}, palette::kPanel, false)
                      .gameObject();
    keyed(ui::label(engine, m.Tutorial, "Text", "Tap CAMERA to see your kite up close.", {16, 6},
                    {w - 176, 100}, 28),
          "tutorial_camera_in");
    auto& skip =
        keyed(ui::button(engine, m.Tutorial, "SkipTurorial", "Skip", {w - 148, 20}, {132, 72},
                         call(m, &SPGameManager::SkipTurorial), palette::kButtonAlt),
              "play_skip");
    skip.fontSize = 28;
  }
  {
    // Retry and Menu share a row, so Share fits above the health bar.
    float w = 640, h = 470;  // room for the title between the two corner switches
    m.PauseMenu = card(engine, canvas, "PauseMenu", w, h);
    keyed(title(engine, m.PauseMenu, "Paused", w), "play_paused");
    keyed(cardButton(engine, m.PauseMenu, "ResumePress", "Resume", w, 130, 0,
                     call(m, &SPGameManager::ResumePress), kGreen),
          "play_resume");
    auto& retry = cardButton(engine, m.PauseMenu, "RetryPress", "Retry", w, 130, 1,
                             call(m, &SPGameManager::RetryPress));
    auto& menu = cardButton(engine, m.PauseMenu, "MenuPress", "Menu", w, 130, 1,
                            call(m, &SPGameManager::MenuPress), palette::kButtonAlt);
    constexpr float kHalfGap = 18;
    for (eng::Button* b : {&retry, &menu}) {
      b->size.x = (b->size.x - kHalfGap) / 2;
      if (b == &menu) b->pos.x += b->size.x + kHalfGap;
    }
    keyed(retry, "play_retry");
    keyed(menu, "play_menu");
    addSaveReplayButton(engine, m.PauseMenu, w);
    keyed(cardButton(
              engine, m.PauseMenu, "Share", "Share", w, 130, 2, [&engine] { engine.shareReplay(); },
              palette::kButtonAlt),
          "play_share");
  }
  {
    float w = 600, h = 430;
    m.GameOverMenu = card(engine, canvas, "GameOverMenu", w, h);
    keyed(title(engine, m.GameOverMenu, "Game Over", w, kRed), "play_game_over");
    m.GameOverReason =
        &ui::label(engine, m.GameOverMenu, "Text", "Your kite was cut!", {0, 104}, {w, 50}, 32);
    keyed(cardButton(engine, m.GameOverMenu, "RetryPress", "Retry", w, 188, 0,
                     call(m, &SPGameManager::RetryPress)),
          "play_retry");
    keyed(cardButton(engine, m.GameOverMenu, "MenuPress", "Menu", w, 188, 1,
                     call(m, &SPGameManager::MenuPress), palette::kButtonAlt),
          "play_menu");
  }
  {
    // The level result: the coins earned and the offer to double them. It ends above the
    // health bar, which stays in sight under it.
    float w = 700, h = 490;
    m.PlayResultPanel = card(engine, canvas, "PlayResultPanel", w, h);
    keyed(title(engine, m.PlayResultPanel, "Level Complete!", w), "play_level_complete");
    keyed(ui::label(engine, m.PlayResultPanel, "Caption", "Coins earned", {0, 110}, {w, 40}, 30),
          "play_coins_earned");
    m.GameCompltScoreLabel = &ui::label(engine, m.PlayResultPanel, "GameCompltScoreLabel", "0",
                                        {0, 150}, {w, 80}, 64, Align::kCenter, kGold);
    keyed(cardButton(engine, m.PlayResultPanel, "DoubleCoinsAd", "Double coins (video)", w, 250, 0,
                     call(m, &SPGameManager::DoubleCoinsAd), kGreen),
          "play_double_coins_video");
    // Next, retry and menu side by side.
    constexpr float bw = 200, bh = 88, gap = 20;
    float left = (w - 3 * bw - 2 * gap) / 2;
    const struct {
      const char* name;
      const char* caption;
      const char* key;
      Op op;
    } row[] = {{"NextPress", "Next", "play_next", &SPGameManager::NextPress},
               {"RetryPress", "Retry", "play_retry", &SPGameManager::RetryPress},
               {"MenuPress", "Menu", "play_menu", &SPGameManager::MenuPress}};
    for (int i = 0; i < 3; ++i) {
      keyed(ui::button(engine, m.PlayResultPanel, row[i].name, row[i].caption,
                       {left + i * (bw + gap), 372}, {bw, bh}, call(m, row[i].op),
                       i == 0 ? palette::kButton : palette::kButtonAlt),
            row[i].key)
          .fontSize = kButtonText;
    }
  }
  {
    // After the coins were doubled.
    float w = 600, h = 520;
    m.GameCompleteMenu = card(engine, canvas, "GameCompleteMenu", w, h);
    keyed(title(engine, m.GameCompleteMenu, "Coins doubled!", w, kGreen), "play_coins_doubled");
    keyed(cardButton(engine, m.GameCompleteMenu, "NextPress", "Next level", w, 130, 0,
                     call(m, &SPGameManager::NextPress)),
          "play_next_level");
    keyed(cardButton(engine, m.GameCompleteMenu, "RetryPress", "Retry", w, 130, 1,
                     call(m, &SPGameManager::RetryPress), palette::kButtonAlt),
          "play_retry");
    keyed(cardButton(engine, m.GameCompleteMenu, "MenuPress", "Menu", w, 130, 2,
                     call(m, &SPGameManager::MenuPress), palette::kButtonAlt),
          "play_menu");
  }
  // The timed match's result; its content comes with the fight.
  // Ends above the health bar, which stays in sight under it.
  m.OnlineWinPanel = card(engine, canvas, "OnlineWinPanel", 760, 504);
  buildNoVideoCard(engine, canvas);

  // Menus and results are modal: the match's own controls wait under them.
  auto& lock = canvas->add<HudLock>();
  lock.panels = {m.PauseMenu, m.GameOverMenu, m.PlayResultPanel, m.GameCompleteMenu,
                 m.OnlineWinPanel};
  lock.controls = {&pause,           &camera,           m.ChatButton->get<eng::Button>(),
                   parts.moveButton, parts.dheelButton, parts.kheenchButton};
  // The first level's steps wait under a card too.
  if (GameObject* skip = m.Tutorial ? m.Tutorial->findChild("SkipTurorial") : nullptr)
    lock.controls.push_back(skip->get<eng::Button>());
  lock.hidden = {parts.markers, m.Tutorial};

  // Banner controls for checking the ad placements by hand; hidden in play.
  {
    auto& tools = ui::panel(engine, canvas, "AdTools", {20, 180}, {260, 300}, kDim, false);
    const std::pair<const char*, Op> tools_[] = {
        {"ShowRectangleBanner", &SPGameManager::ShowRectangleBanner},
        {"DestroyRectangleBanner", &SPGameManager::DestroyRectangleBanner},
        {"ShowAdptiveBanner", &SPGameManager::ShowAdptiveBanner},
        {"DestroyAdaptiveBanner", &SPGameManager::DestroyAdaptiveBanner}};
    for (int i = 0; i < 4; ++i) {
      ui::button(engine, &tools.gameObject(), tools_[i].first, tools_[i].first,
                 {10, 10.0f + i * 72}, {240, 62}, call(m, tools_[i].second))
          .fontSize = 20;
    }
  }
}

}  // namespace kites
