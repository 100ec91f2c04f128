// The back key closes whatever is on top, one thing per press, and asks to leave only
// from the bare main menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/house/GameServiceScreens.h"
#include "platform/ui/PointerRouter.h"
#include "support/MenuFixture.h"

namespace {

using menutest::MenuFixture;
namespace key = kites::prefs::key;

// One row of the back key test. The clicks are made in order from the bare main menu and each must
// succeed. The order of shown matters: the test closes from its end, and expects the earlier
// entries to stay open meanwhile.
struct Case {
  const char* what;
  std::vector<std::string> clicks;  // from the bare main menu
  std::vector<std::string> shown;   // what they opened, the topmost last
};

// The out-of-gems row, for example, opens three panels with three clicks. Back must then close
// NotEnoughGemsPanel, GemShop and shopMenu in that order, and only a fourth press may bring up
// ExitPanel.
const Case kCases[] = {
    {"level list", {"Canvas/mainMenu/GamePlayPress"}, {"Canvas/LevelsMenu"}},
    {"shop", {"Canvas/mainMenu/ShopPress"}, {"Canvas/shopMenu"}},
    {"kite list in the shop",
     {"Canvas/mainMenu/ShopPress", "Canvas/shopMenu/ShopParent/KitesButton"},
     {"Canvas/shopMenu", "Canvas/shopMenu/KitesPanel"}},
    {"thread list in the shop",
     {"Canvas/mainMenu/ShopPress", "Canvas/shopMenu/ShopParent/ThreadsButton"},
     {"Canvas/shopMenu", "Canvas/shopMenu/ThreadShop"}},
    {"gem shop from the shop, out of gems",
     {"Canvas/mainMenu/ShopPress", "Canvas/shopMenu/ShopParent/GemShopPress",
      "Canvas/GemShop/Dialog/Buy1LuckySpin"},
     {"Canvas/shopMenu", "Canvas/GemShop", "Canvas/NotEnoughGemsPanel"}},
    {"wheel from the top bar", {"Canvas/TopBar/SpinWheelOpen"}, {"Canvas/SpinWheelPanel"}},
    {"settings, then clearing progress",
     {"Canvas/mainMenu/SettingsPress", "Canvas/SettingsPanel/Dialog/ClearProgress"},
     {"Canvas/SettingsPanel", "Canvas/ClearProgressPanel"}},
    {"practice", {"Canvas/mainMenu/PracticePress"}, {"Canvas/PracticePanel"}},
    {"quests", {"Canvas/mainMenu/QuestsButton"}, {"Canvas/QuestPanel"}},
    {"leaderboard", {"Canvas/mainMenu/ShowLeaderboard"}, {"GameServiceScreens/Leaderboard"}},
    {"achievements", {"Canvas/mainMenu/ShowAchievements"}, {"GameServiceScreens/Achievements"}},
};

// The widget a finger at the centre of `path` would press.
std::string topAt(MenuFixture& f, const std::string& path) {
  // Asks the pointer router what lies at the button's centre, so a panel covering the button
  // yields another path. The two bracketed results keep a missing button apart from a point where
  // no control takes the finger.
  eng::Button* b = f.button(path);
  if (!b) return "<none>";
  eng::Vec2 p = b->canvasPos() + b->size * 0.5f;
  eng::Widget* w = eng::PointerRouter::controlFor(eng::PointerRouter::hitTest(f.engine, p));
  return w ? w->gameObject().path() : "<nothing>";
}

TEST(BackKey, ClosesTheTopmostThingThenAsksToLeaveFromTheBareMainMenu) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    // A new fixture for each row, so panels left open by a failing row cannot disturb the next.
    MenuFixture f;
    eng::GameServiceScreens::install(f.engine);
    f.store().setInt(key::kLogin, 1);
    f.start();
    f.frames(60);  // signed in to the game service by then
    for (const std::string& path : c.clicks) {
      ASSERT_TRUE(f.click(path)) << path;
      f.frames(2);
    }
    for (const std::string& path : c.shown) ASSERT_TRUE(f.shown(path)) << path;
    // Here open counts the panels still up, so the top one is at open - 1. With three panels the
    // first press must close index 2 and leave 0 and 1 shown.
    for (size_t open = c.shown.size(); open > 0; --open) {
      f.backKey();
      EXPECT_FALSE(f.shown(c.shown[open - 1])) << "back left " << c.shown[open - 1] << " open";
      for (size_t below = 0; below + 1 < open; ++below)
        EXPECT_TRUE(f.shown(c.shown[below])) << "back closed " << c.shown[below] << " too";
      EXPECT_FALSE(f.shown("Canvas/ExitPanel"));
    }
    EXPECT_TRUE(f.shown(menutest::kMain));
    f.backKey();
    ASSERT_TRUE(f.shown("Canvas/ExitPanel"));
    // Over everything: both answers take the finger.
    EXPECT_EQ(topAt(f, "Canvas/ExitPanel/Dialog/exitPress"), "Canvas/ExitPanel/Dialog/exitPress");
    EXPECT_EQ(topAt(f, "Canvas/ExitPanel/Dialog/Close"), "Canvas/ExitPanel/Dialog/Close");
    // Back on the question itself takes it away again and must not count as a yes, so no quit is
    // requested.
    f.backKey();
    EXPECT_FALSE(f.shown("Canvas/ExitPanel"));
    EXPECT_TRUE(f.shown(menutest::kMain));
    EXPECT_FALSE(f.engine.quitRequested());
  }
}

TEST(BackKey, WaitsWhileTheWheelTurns) {
  MenuFixture f;
  f.store().setInt(key::kLogin, 1);
  f.store().setInt(key::kSpin, 1);
  f.start();
  ASSERT_TRUE(f.click("Canvas/TopBar/SpinWheelOpen"));
  ASSERT_TRUE(f.click("Canvas/SpinWheelPanel/Dialog/StartSpin"));
  // Lets the wheel get going before the key comes. The press must then neither close the wheel
  // panel nor fall through to the exit question beneath it.
  f.frames(2);
  f.backKey();
  EXPECT_TRUE(f.shown("Canvas/SpinWheelPanel"));
  EXPECT_FALSE(f.shown("Canvas/ExitPanel"));
}

TEST(BackKey, TheNoConnectionMessageClosesOntoTheMenu) {
  MenuFixture f;
  f.store().setInt(key::kLogin, 1);
  // Set before the start, because the message is expected to be up as soon as the menu has
  // started.
  f.device().reachable = false;
  f.start();
  ASSERT_TRUE(f.shown("Canvas/InternetMessagePanel"));
  f.backKey();
  EXPECT_FALSE(f.shown("Canvas/InternetMessagePanel"));
  EXPECT_TRUE(f.shown(menutest::kMain));
  EXPECT_FALSE(f.shown("Canvas/ExitPanel"));
}

}  // namespace
