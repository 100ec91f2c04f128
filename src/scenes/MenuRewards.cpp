// Scene content of the menu's timed rewards. Amounts and waits live in the behaviours;
// this file places them and says on every button what it gives.
#include "scenes/MenuRewards.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "frontend/MainMenu.h"
#include "platform/Engine.h"
#include "platform/audio/Audio.h"
#include "platform/ui/Widgets.h"
#include "progress/AttentionPulse.h"
#include "progress/DailyGift.h"
#include "progress/DailyQuests.h"
#include "progress/GamePlayReward.h"
#include "progress/GetGems.h"
#include "progress/GiftReward.h"
#include "progress/Prefs.h"
#include "progress/TimeReward.h"
#include "progress/Wallet.h"
#include "scenes/Languages.h"
#include "scenes/Palette.h"
#include "scenes/UiBuild.h"

namespace kites {

namespace {

using eng::Align;
using eng::Engine;
using eng::GameObject;
using ui::Color;

using palette::kDim;
using palette::kGlow;
using palette::kGreen;
using palette::kPurple;
using palette::kRed;
using palette::kTile;

constexpr float kW = eng::kCanvasWidth;
constexpr float kH = eng::kCanvasHeight;

// The timed reward's own grant, said on its button.
constexpr int kTimedRewardCoins = 100;

// The handler may be empty: the gift and timed buttons pass {} and subscribe to onClick further
// down, once the panel or component their handler needs has been built.
eng::Button& bigButton(Engine& e, GameObject* parent, const std::string& name,
                       const std::string& caption, eng::Vec2 pos, eng::Vec2 size,
                       std::function<void()> onClick, Color color, float fontSize = 30) {
  auto& b = ui::button(e, parent, name, caption, pos, size, std::move(onClick), color);
  b.picture = {"button"};
  b.fontSize = fontSize;
  return b;
}

// A dimmed full-screen backdrop, hidden, with a centred box; returns the box.
GameObject* modal(Engine& e, GameObject* canvas, const std::string& name, eng::Vec2 boxSize,
                  GameObject** backdrop) {
  // The last argument, false, builds the backdrop hidden. The box is its child, so showing or
  // hiding the backdrop takes the whole dialog with it, and callers keep the backdrop rather than
  // the box as "the panel". The out pointer is written unconditionally and must not be null.
  auto& dim = ui::panel(e, canvas, name, {0, 0}, {kW, kH}, kDim, false);
  dim.fillsScreen = true;
  *backdrop = &dim.gameObject();
  // Half of what the box leaves free goes on each side, so the box stays centred whatever size the
  // caller asks for.
  auto& box =
      ui::panel(e, *backdrop, "Dialog", {(kW - boxSize.x) / 2, (kH - boxSize.y) / 2}, boxSize);
  box.picture = {"panel"};
  return &box.gameObject();
}

// Two pointers that own nothing. Handlers capture the struct by value, because the one in
// buildMenuRewards is a local that is gone before the first press.
struct Sounds {
  eng::AudioSource* coin = nullptr;   // something was paid
  eng::AudioSource* click = nullptr;  // a panel opened or closed
};

// The sources get a root of their own instead of sitting on the panels, so closing a panel does
// not also switch off the object that plays the closing click.
Sounds buildSounds(Engine& e) {
  GameObject* root = e.create("RewardSounds");
  Sounds s;
  s.coin = &e.create("Coin", root)->add<eng::AudioSource>();
  s.coin->clip = "coin";
  s.click = &e.create("Click", root)->add<eng::AudioSource>();
  s.click->clip = "click";
  return s;
}

// One tile of an amount: icon, number, and what it is for.
GameObject* amountTile(Engine& e, GameObject* parent, const std::string& name, const char* icon,
                       const std::string& amount, const std::string& note,
                       const std::string& noteKey, eng::Vec2 pos) {
  // The order of the children matters: icon, amount, note. buildGift takes children()[1] to reach
  // the amount label, so a new child must go after the amount. The amount is plain text, while the
  // note carries a language key.
  GameObject* tile = &ui::panel(e, parent, name, pos, {180, 170}, kTile).gameObject();
  ui::image(e, tile, "Icon", {icon}, {58, 14}, {64, 64});
  ui::label(e, tile, "Amount", amount, {0, 84}, {180, 44}, 34, Align::kCenter, palette::kGold);
  keyed(ui::label(e, tile, "Note", note, {0, 128}, {180, 32}, 22), noteKey);
  return tile;
}

// Must run before buildGetGems, which looks up the GiftReward added here and copies
// menu->GiftPanel, also set here.
void buildGift(Engine& e, GameObject* canvas, MainMenu* menu, const Sounds& sfx) {
  GameObject* main = menu->mainMenu;
  auto& button = bigButton(e, main, "GiftButton", "", {40, 40}, {210, 76}, {}, kGreen);
  // Built without a handler, since the panel it opens does not exist yet. The opening handler is
  // subscribed at the end of this method.
  GiftReward& gift = button.gameObject().add<GiftReward>();
  // The first child carries the attention animation.
  auto& title = keyed(ui::label(e, &button.gameObject(), "Title", "GIFT", {0, 4}, {210, 40}, 30),
                      "rewards_gift");
  // The pulse is added switched off, so the title stays still until something enables it.
  title.gameObject().add<AttentionPulse>().setEnabled(false);
  // The timer text and the READY badge share the lower strip of the button: the text covers 42 to
  // 70 from the top, the badge 44 to 70. Both are handed to GiftReward and should not be shown
  // together.
  gift.RewardTimerText =
      &ui::label(e, &button.gameObject(), "RewardTimerText", "", {0, 42}, {210, 28}, 22);
  auto& ready =
      ui::panel(e, &button.gameObject(), "RewardAvailImg", {30, 44}, {150, 26}, palette::kGold);
  keyed(ui::label(e, &ready.gameObject(), "Text", "READY!", {0, 0}, {150, 26}, 22, Align::kCenter,
                  palette::kNavy),
        "rewards_ready")
      .outline = false;
  gift.RewardAvailImg = &ready.gameObject();
  // Stands 12 to the right of the gift button (40 + 210 + 12 = 262). The press only asks the menu
  // for the video; the gift itself is paid through GiftReward::GiveFreeReward, which
  // registerPayers in MenuScene.cpp ties to this reward.
  auto& video =
      keyed(bigButton(
                e, main, "ShowFreeDailyRewardRewardedAd", "FREE NOW", {262, 40}, {150, 76},
                [menu] { menu->ShowFreeDailyRewardRewardedAd(); }, kPurple, 24),
            "rewards_free_now");
  video.onClick.subscribe([sfx] { sfx.click->play(); });
  keyed(ui::label(e, &video.gameObject(), "Hint", "watch a video", {0, 52}, {150, 22}, 17),
        "rewards_watch_a_video");
  // Starts hidden; GiftReward gets the object on the next line.
  video.gameObject().setActive(false);
  gift.rewardedAdButton = &video.gameObject();

  // The panel: what one gift holds; the video doubles it.
  GameObject* backdrop = nullptr;
  // DailyGift goes on the backdrop and menu->GiftPanel points at it too, so the component that
  // fills in the amounts is switched on and off together with what the player sees.
  GameObject* box = modal(e, canvas, "GiftPanel", {640, 420}, &backdrop);
  menu->GiftPanel = backdrop;
  DailyGift& amounts = backdrop->add<DailyGift>();
  keyed(ui::label(e, box, "Title", "FREE GIFT", {0, 22}, {640, 60}, 44), "rewards_free_gift");
  // Three tiles of 180 at 20, 230 and 440 leave gaps of 30 and end at 620 in a box of 640. The
  // spin count is a constant, so it is written here; coins and gems start empty and their labels
  // go to DailyGift.
  amountTile(e, box, "Spins", "icon_spin", std::to_string(DailyGift::kSpinsPerUnit), "spin",
             "rewards_note_spin", {20, 90});
  GameObject* coins =
      amountTile(e, box, "Coins", "icon_coin", "", "coins", "rewards_note_coins", {230, 90});
  // Index 1 is the amount label, as amountTile builds it after the icon. Another index would give
  // DailyGift the wrong widget.
  amounts.coinsText = coins->transform().children()[1]->gameObject().get<eng::Label>();
  GameObject* gems =
      amountTile(e, box, "Gems", "icon_gem", "", "gems", "rewards_note_gems", {440, 90});
  amounts.GemsText = gems->transform().children()[1]->gameObject().get<eng::Label>();
  // The 1 is the plain gift. The doubled one goes through CollectGift(2), called by the payer
  // registered for the double-gift video.
  auto& collect = keyed(bigButton(
                            e, box, "CollectGift(1)", "COLLECT", {60, 300}, {240, 84},
                            [menu] { menu->CollectGift(1); }, kGreen, 34),
                        "rewards_collect");
  collect.onClick.subscribe([sfx] { sfx.coin->play(); });
  // Plays the click and not the coin sound, because nothing has been paid yet at this point: the
  // video comes first.
  keyed(bigButton(
            e, box, "DoubleGiftAd", "x2 VIDEO", {340, 300}, {240, 84},
            [menu, sfx] {
              sfx.click->play();
              menu->DoubleGiftAd();
            },
            palette::kButtonAlt, 34),
        "rewards_x2_video");
  // The X is also the button given for the back action, so the two ways out share one handler. Its
  // place leaves a margin of 8 on the right, 640 - 92 + 84 = 632, the same as at the top.
  ui::closesOnBack(backdrop, &ui::button(
                                 e, box, "Close", "X", {640 - 92, 8}, {84, 84},
                                 [backdrop, sfx] {
                                   backdrop->setActive(false);
                                   sfx.click->play();
                                 },
                                 kRed));
  button.onClick.subscribe([backdrop, sfx] {
    backdrop->setActive(true);
    sfx.click->play();
  });
}

void buildTimedReward(Engine& e, MainMenu* menu, const Sounds& sfx) {
  // The caption and the value for the language key both come from kTimedRewardCoins, which is also
  // the sum credited on a press, so the promise and the payment change together.
  const std::string caption = "+" + std::to_string(kTimedRewardCoins) + " COINS";
  const std::vector<std::string> coins = {std::to_string(kTimedRewardCoins)};
  auto& button = keyed(bigButton(e, menu->mainMenu, "TimeReward", caption, {830, 40}, {180, 76}, {},
                                 palette::kButton, 28),
                       "rewards_timed_coins", coins);
  TimeReward& timed = button.gameObject().add<TimeReward>();
  // Here the pulse sits on the button itself, not on a title as in buildGift, and also starts
  // switched off.
  button.gameObject().add<AttentionPulse>().setEnabled(false);
  // Covers the button while it waits, with the time still to go.
  auto& wait =
      ui::panel(e, &button.gameObject(), "TimeWaitPanel", {0, 0}, {180, 76}, palette::kNavy, false);
  keyed(ui::label(e, &wait.gameObject(), "Caption", caption, {0, 6}, {180, 30}, 20),
        "rewards_timed_coins", coins);
  // The countdown lives inside the wait panel, so it appears and disappears with the cover. The
  // caption is repeated there because the cover has the button's full 180 by 76 and would hide the
  // original.
  timed.RewardTimerText =
      &ui::label(e, &wait.gameObject(), "RewardTimerText", "", {0, 36}, {180, 32}, 24);
  timed.TimeWaitPanel = &wait.gameObject();
  // The component is captured by reference, which holds because it sits on the same object as the
  // button that calls it.
  button.onClick.subscribe([&timed, sfx] {
    // The coins and the new wait reach the disk together.
    prefs::FlushTogether together;
    // Both the credit and RewardBtnClick must stay inside the scope of the object above. Moved out
    // of it, one could be saved without the other: coins with no new wait, or a wait with no
    // coins.
    Wallet::credit(Wallet::kCoins, kTimedRewardCoins);
    timed.RewardBtnClick();
    sfx.coin->play();
  });
}

// Needs the top bar and the dialogs in place, as it reads menu->GemsText and menu->ExitPanel. The
// component gets a node of its own and not the hidden panel, so it does not depend on that panel
// being open.
void buildPlayTime(Engine& e, GameObject* canvas, MainMenu* menu, const Sounds& sfx) {
  GameObject* root = ui::node(e, canvas, "GamePlayReward");
  GamePlayReward& reward = root->add<GamePlayReward>();
  reward.GemsText = menu->GemsText;
  if (GameObject* bar = e.findByPath("Canvas/TopBar"))
    reward.TimerText = &ui::label(e, bar, "TimerText", "Play Time: 00m : 00s", {910, 18}, {266, 52},
                                  21, Align::kRight);
  reward.TimerText->anchor = eng::Anchor::kTopRight;

  GameObject* backdrop = nullptr;
  GameObject* box = modal(e, canvas, "RewardAvailPanel", {700, 470}, &backdrop);
  reward.RewardAvailPanel = backdrop;
  keyed(ui::label(e, box, "Title", "PLAY-TIME REWARD", {0, 22}, {700, 60}, 42),
        "rewards_play_time_reward");
  keyed(ui::label(e, box, "Text", "Thanks for playing! One reward each, every run.", {0, 94},
                  {700, 32}, 24),
        "rewards_thanks_for_playing_one_rewar");
  // The glows sit under the tiles and mark the reward on offer.
  reward.CoinGlow =
      &ui::panel(e, box, "CoinGlow", {132, 122}, {196, 186}, kGlow, false).gameObject();
  // A glow reaches 8 past its tile on each side: the coin glow runs from 132 to 328 across, its
  // tile from 140 to 320. Move a tile and its glow must move by the same amount.
  reward.GemGlow = &ui::panel(e, box, "GemGlow", {372, 122}, {196, 186}, kGlow, false).gameObject();
  // The amounts follow the constants of GamePlayReward, but the 15 and 30 minutes are words in the
  // captions and must be kept in step by hand.
  amountTile(e, box, "Coins", "icon_coin", std::to_string(GamePlayReward::kCoins),
             "coins at 15 min", "rewards_note_coins_15", {140, 130});
  amountTile(e, box, "Gems", "icon_gem", std::to_string(GamePlayReward::kGems), "gems at 30 min",
             "rewards_note_gems_30", {380, 130});
  // Collects the single reward. The video beside it leads to CollectReward(2) through the payer in
  // MenuScene.cpp.
  auto& collect = keyed(bigButton(
                            e, box, "CollectReward(1)", "COLLECT", {90, 340}, {240, 84},
                            [&reward] { reward.CollectReward(1); }, kGreen, 34),
                        "rewards_collect");
  collect.onClick.subscribe([sfx] { sfx.coin->play(); });
  collect.gameObject().add<AttentionPulse>().setEnabled(false);
  auto& video = keyed(bigButton(
                          e, box, "GamePlayRewardAd", "x2 VIDEO", {370, 340}, {240, 84},
                          [menu, sfx] {
                            sfx.click->play();
                            menu->GamePlayRewardAd();
                          },
                          palette::kButtonAlt, 34),
                      "rewards_x2_video");
  // The plain button comes first and the video second. GamePlayReward holds the two as a list, so
  // keep the order when adding to it.
  reward.RewardButtons = {&collect.gameObject(), &video.gameObject()};
  reward.CloseBtn = &ui::button(
                         e, box, "Close", "X", {700 - 92, 8}, {84, 84},
                         [backdrop, sfx] {
                           backdrop->setActive(false);
                           sfx.click->play();
                         },
                         kRed)
                         .gameObject();
  // CloseBtn is kept as an object, so the button is fetched back from it for the back action.
  ui::closesOnBack(backdrop, reward.CloseBtn->get<eng::Button>());

  // Under the quit question, which keeps its two answers: what staying a little longer
  // would pay. Both go once the last reward of the run is collected.
  if (GameObject* exitPanel = menu->ExitPanel) {
    // Both widgets hang on the backdrop, not on the question's box, so their positions count from
    // the corner of the full canvas. They share a centre line: 200 + 880 / 2 and 612 + 56 / 2 both
    // give 640.
    reward.ExitPanelTimerText = &ui::label(e, exitPanel, "ExitPanelTimerText", "", {200, 530},
                                           {880, 44}, 26, Align::kCenter, palette::kGold);
    reward.ExitRewardBtn =
        &ui::image(e, exitPanel, "ExitRewardBtn", {"icon_gem"}, {612, 580}, {56, 56}).gameObject();
  }
}

void buildQuests(Engine& e, GameObject* canvas, MainMenu* menu, const Sounds& sfx) {
  GameObject* backdrop = nullptr;
  GameObject* box = modal(e, canvas, "QuestPanel", {760, 420}, &backdrop);
  DailyQuests& quests = backdrop->add<DailyQuests>();
  keyed(ui::label(e, box, "Title", "QUESTS", {0, 22}, {760, 60}, 44), "rewards_quests");
  // Children: the quest, then its status (filled in by DailyQuests).
  auto& entry = ui::panel(e, box, "Quest0", {40, 110}, {680, 110}, kTile);
  // The 9999 is part of the text and its key, not taken from a constant as the reward amounts are.
  keyed(ui::label(e, &entry.gameObject(), "Text", "Hold more than 9999 coins", {20, 10}, {640, 50},
                  32, Align::kLeft),
        "rewards_hold_more_than_9999_coins");
  ui::label(e, &entry.gameObject(), "Status", "", {20, 60}, {640, 40}, 26, Align::kLeft,
            palette::kGold);
  // One entry per quest; a further quest needs its own panel with the same two children, added to
  // this list.
  quests.QuestLists = {&entry.gameObject()};
  keyed(ui::label(e, box, "Note", "Quests give no prize, only the glory.", {0, 240}, {760, 40}, 24),
        "rewards_quests_give_no_prize_only_th");
  ui::closesOnBack(backdrop, &keyed(bigButton(
                                        e, box, "Close", "CLOSE", {260, 300}, {240, 80},
                                        [backdrop, sfx] {
                                          backdrop->setActive(false);
                                          sfx.click->play();
                                        },
                                        kRed),
                                    "rewards_close"));
  // The place given here is provisional: layoutMainMenu arranges the main panel once its buttons
  // have been added.
  keyed(bigButton(
            e, menu->mainMenu, "QuestsButton", "QUESTS", {830, 316}, {180, 76},
            [backdrop, sfx] {
              backdrop->setActive(true);
              sfx.click->play();
            },
            palette::kButtonAlt, 30),
        "rewards_quests");
}

// The gems' "+" in the top bar and its card: the gift is this game's way to gems.
void buildGetGems(Engine& e, GameObject* canvas, MainMenu* menu, const Sounds& sfx) {
  GameObject* backdrop = nullptr;
  constexpr float kBoxW = 720;
  GameObject* box = modal(e, canvas, "GetGemsPanel", {kBoxW, 440}, &backdrop);
  auto& card = backdrop->add<GetGems>();
  // Works only after buildGift has added the GiftReward; the same goes for GiftPanel on the next
  // line.
  card.gift = e.findObjectOfType<GiftReward>(true);
  card.giftPanel = menu->GiftPanel;
  keyed(ui::label(e, box, "Title", "GET GEMS", {0, 22}, {kBoxW, 60}, 44), "gems_title");
  // The 5 in this text and the kGems passed with the key tell the player the same amount, so
  // change them together.
  keyed(ui::label(e, box, "Text",
                  "Gems come in every free gift, and 5 more with the play-time reward after "
                  "30 minutes of play.",
                  {30, 96}, {kBoxW - 60, 80}, 26),
        "gems_where", {std::to_string(GamePlayReward::kGems)});
  card.statusText = &ui::label(e, box, "StatusText", "", {30, 196}, {kBoxW - 60, 44}, 30,
                               Align::kCenter, palette::kGold);
  GetGems* gems = &card;
  // One spot, one of the two shown: the gift when it is ready, else its video.
  card.openGiftButton = ui::node(e, box, "Ready");
  // The two nodes are plain holders, so one setActive switches a whole choice. Their buttons share
  // the centre of the 720 box: 200 + 320 / 2 and 160 + 400 / 2 are both 360.
  card.videoButton = ui::node(e, box, "Waiting");
  keyed(bigButton(
            e, card.openGiftButton, "OpenGift", "OPEN THE GIFT", {200, 280}, {320, 90},
            [gems, sfx] {
              sfx.click->play();
              gems->OpenGift();
            },
            kGreen, 32),
        "gems_open_gift");
  keyed(bigButton(
            e, card.videoButton, "ShowFreeDailyRewardRewardedAd", "FREE GIFT NOW (VIDEO)",
            {160, 280}, {400, 90},
            [menu, backdrop, sfx] {
              sfx.click->play();
              // The card is closed before the video is asked for, so it does not lie over whatever
              // follows.
              backdrop->setActive(false);
              menu->ShowFreeDailyRewardRewardedAd();
            },
            kPurple, 28),
        "gems_gift_video");
  ui::closesOnBack(backdrop, &ui::button(
                                 e, box, "Close", "X", {kBoxW - 92, 8}, {84, 84},
                                 [backdrop, sfx] {
                                   sfx.click->play();
                                   backdrop->setActive(false);
                                 },
                                 kRed));

  // Beside the gem counter, which itself opens the gem shop.
  if (GameObject* bar = e.findByPath("Canvas/TopBar")) {
    // Starts at 552, exactly where the gem label in MenuScene.cpp ends (406 + 146). Widening that
    // label means moving this button.
    auto& plus = ui::button(
        e, bar, "GetGemsButton", "+", {552, 4}, {82, 82},
        [backdrop, sfx] {
          sfx.click->play();
          backdrop->setActive(true);
        },
        kGreen);
    plus.fontSize = 44;
    // The same corner the balances hold to, so the button stays beside the gem counter on a screen
    // wider than the canvas.
    plus.anchor = eng::Anchor::kTopLeft;
  }
}

}  // namespace

// The order carries meaning: buildGift comes before buildGetGems, which uses its results. The
// sounds come first because each builder copies their pointers into its handlers.
void buildMenuRewards(Engine& e, GameObject* canvas, MainMenu* menu) {
  Sounds sfx = buildSounds(e);
  buildGift(e, canvas, menu, sfx);
  buildGetGems(e, canvas, menu, sfx);
  buildTimedReward(e, menu, sfx);
  buildPlayTime(e, canvas, menu, sfx);
  buildQuests(e, canvas, menu, sfx);
}

}  // namespace kites
