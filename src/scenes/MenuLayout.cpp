#include "scenes/MenuLayout.h"

#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/ui/Widgets.h"

namespace kites {

namespace {

using eng::GameObject;
using eng::Vec2;

constexpr float kW = eng::kCanvasWidth;
constexpr float kPanelH = eng::kCanvasHeight - 80;  // under the top bar

// Moves a widget and gives it a new width; what it holds keeps its place in it: a
// child as wide as it grows with it, any other child stays centred.
void place(GameObject* o, Vec2 pos, Vec2 size) {
  auto* w = o->get<eng::Widget>();
  if (!w) return;
  const float oldW = w->size.x;
  w->pos = pos;
  w->size = size;
  for (eng::Transform* t : o->transform().children()) {
    auto* c = t->gameObject().get<eng::Widget>();
    if (!c) continue;
    if (c->pos.x == 0 && c->size.x == oldW)
      place(&c->gameObject(), c->pos, {size.x, c->size.y});
    else
      c->pos.x += (size.x - oldW) / 2;
  }
}

void font(GameObject* o, float size) {
  if (auto* b = o->get<eng::Button>()) b->fontSize = size;
}

// A column of the buttons this build has, in order, shown now or later.
void column(GameObject* main, float x, const std::vector<const char*>& names, eng::Anchor anchor) {
  // Tall enough for a finger (48 dp) on the phones the game is laid out for.
  constexpr float kColW = 240, kH = eng::kFingerUnits, kStep = 96, kTop = 24;
  float y = kTop;
  for (const char* n : names) {
    GameObject* o = main->findChild(n);
    if (!o) continue;
    place(o, {x, y}, {kColW, kH});
    o->get<eng::Widget>()->anchor = anchor;
    font(o, 26);
    y += kStep;
  }
}

}  // namespace

void layoutMainMenu(GameObject* main) {
  if (!main) return;
  if (GameObject* logo = main->findChild("Logo")) place(logo, {440, 4}, {400, 170});
  if (GameObject* play = main->findChild("GamePlayPress")) {
    place(play, {430, 200}, {420, 112});
    font(play, 54);
  }
  if (GameObject* timed = main->findChild("StartOnlineMatch")) {
    place(timed, {450, 326}, {380, eng::kFingerUnits});
    font(timed, 36);
  }

  // The columns hold to the screen's sides, the bottom row to its bottom edge.
  column(main, 40, {"GiftButton", "TimeReward", "CoinRewardedVideo", "QuestsButton"},
         eng::Anchor::kLeft);
  // The gift's video shows only while the gift waits: it sits beside the gift.
  if (GameObject* gift = main->findChild("GiftButton"))
    if (GameObject* video = main->findChild("ShowFreeDailyRewardRewardedAd")) {
      const Vec2 at = gift->get<eng::Widget>()->pos;
      place(video, {at.x + 240 + 12, at.y}, {140, eng::kFingerUnits});
      video->get<eng::Widget>()->anchor = eng::Anchor::kLeft;
    }
  column(main, kW - 40 - 240, {"ShopPress", "ShowAchievements", "ShowLeaderboard", "DailySky"},
         eng::Anchor::kRight);

  // The maker's other games between the columns, under the timed match.
  const std::vector<const char*> games = {"VeltroGames", "Ad1", "Ad2", "Ad3", "Ad4"};
  constexpr float kGameW = 120, kGameGap = 16;
  const float gamesLeft = (kW - (kGameW * games.size() + kGameGap * (games.size() - 1))) / 2;
  if (GameObject* t = main->findChild("OtherGamesTitle")) place(t, {300, 414}, {kW - 600, 26});
  for (size_t i = 0; i < games.size(); ++i) {
    if (GameObject* g = main->findChild(games[i])) {
      place(g, {gamesLeft + (kGameW + kGameGap) * i, 440}, {kGameW, eng::kFingerUnits});
      font(g, 22);
    }
  }

  // The bottom row: the shown buttons centred. A link this build has no address for is
  // hidden for good (see hideUnconfiguredLinks); it keeps no room in the row.
  const std::vector<const char*> row = {
      "SettingsPress", "PracticePress", "RateUS", "MoreGames", "Fb", "OpenExitPanel"};
  std::vector<GameObject*> shown;
  for (const char* n : row) {
    GameObject* o = main->findChild(n);
    if (!o) continue;
    if (o->activeSelf())
      shown.push_back(o);
    else
      place(o, {0, 0}, {0, 0});
  }
  constexpr float kRowW = 190, kRowH = eng::kFingerUnits, kRowGap = 16;
  float x = (kW - (kRowW * shown.size() + kRowGap * (shown.size() - 1))) / 2;
  for (GameObject* o : shown) {
    place(o, {x, kPanelH - kRowH - 28}, {kRowW, kRowH});
    o->get<eng::Widget>()->anchor = eng::Anchor::kBottom;
    font(o, 26);
    x += kRowW + kRowGap;
  }
}

}  // namespace kites
