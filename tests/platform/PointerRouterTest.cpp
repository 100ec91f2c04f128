// Pointers, fingers and hotkeys on the interface model, without a window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/ui/CanvasFit.h"
#include "platform/ui/PointerRouter.h"
#include "platform/ui/Widgets.h"

using namespace eng;

namespace {

// Tallies written through references captured in addButton's handlers, so an instance has to stay
// alive for as long as those buttons can still fire.
struct Counts {
  int clicks = 0, presses = 0, releases = 0;
};

// The only difference between a hold button and a click button here is the pair of press and
// release subscriptions. A button made with hold false has no press handlers, and the hotkey test
// shows that such a button clicks when its key comes up. Without a parent the object is created at
// the top level.
Button& addButton(Engine& e, const std::string& name, Vec2 pos, Vec2 size, Counts& c, bool hold,
                  GameObject* parent = nullptr) {
  auto& b = e.create(name, parent)->add<Button>();
  b.pos = pos;
  b.size = size;
  b.onClick.subscribe([&c] { ++c.clicks; });
  if (hold) {
    b.onPress.subscribe([&c] { ++c.presses; });
    b.onRelease.subscribe([&c] { ++c.releases; });
  }
  return b;
}

// Climb spans x 20 to 170 and Pull x 220 to 370, both y 580 to 680, so the first two points fall
// inside one button each. The third is outside both and also outside Menu, which spans x 1100 to
// 1250, y 20 to 80.
const Vec2 kClimbAt{60, 620}, kPullAt{260, 620}, kNowhere{640, 300};

struct HudFixture : ::testing::Test {
  Engine e;
  PointerRouter router;
  Counts climb, pull, menu;
  // Null until the scene builder assigns them, which happens during SetUp.
  Button* climbButton = nullptr;
  Button* pullButton = nullptr;
  Button* menuButton = nullptr;
  void SetUp() override {
    e.addScene("hud", [this](Engine& en) {
      climbButton = &addButton(en, "Climb", {20, 580}, {150, 100}, climb, true);
      pullButton = &addButton(en, "Pull", {220, 580}, {150, 100}, pull, true);
      menuButton = &addButton(en, "Menu", {1100, 20}, {150, 60}, menu, false);
    });
    // The builder has to have run before a test body starts, because the tests dereference the
    // button pointers straight away.
    e.loadSceneNow(0);
  }
};

}  // namespace

TEST_F(HudFixture, TwoFingersHoldTwoButtonsAtOnce) {
  router.pointerDown(e, 11, kClimbAt);
  router.pointerDown(e, 12, kPullAt);
  EXPECT_TRUE(climbButton->pressed());
  EXPECT_TRUE(pullButton->pressed());
  router.pointerMove(e, 11, kNowhere);  // a finger sliding off still holds
  // The release is matched by pointer id, not by position: finger 11 comes up over empty space and
  // Climb is still let go, while finger 12 keeps Pull held.
  router.pointerUp(e, 11, kNowhere);
  EXPECT_FALSE(climbButton->pressed());
  EXPECT_TRUE(pullButton->pressed()) << "the other finger still holds";
  router.pointerUp(e, 12, kPullAt);
  EXPECT_FALSE(pullButton->pressed());
  // One press and one release each: sliding off Climb neither released it early nor added a second
  // release when the finger came up.
  EXPECT_EQ(climb.presses, 1);
  EXPECT_EQ(climb.releases, 1);
  EXPECT_EQ(pull.presses, 1);
  EXPECT_EQ(pull.releases, 1);
}

TEST_F(HudFixture, ClickLandsOnlyWhenThePointerComesUpOnTheSameButton) {
  struct Case {
    Vec2 down, up;
    int clicks;
  };
  const Case cases[] = {
      {{1150, 40}, {1160, 50}, 1},  // down and up on the button
      {{1150, 40}, kNowhere, 0},    // dragged off
      {kNowhere, {1150, 40}, 0},    // dragged on
  };
  for (const Case& c : cases) {
    // The fixture's tally is shared by all the cases, and the first one leaves it at 1, so without
    // this reset the later zero counts would fail.
    menu.clicks = 0;
    router.pointerDown(e, PointerRouter::kMouse, c.down);
    router.pointerUp(e, PointerRouter::kMouse, c.up);
    EXPECT_EQ(menu.clicks, c.clicks);
  }
}

TEST_F(HudFixture, APointerAndAKeyOnOneHoldButtonReleaseOnlyWhenBothLetGo) {
  climbButton->hotkey = "w";
  router.keyDown(e, "w");
  router.pointerDown(e, 1, kClimbAt);
  // The key already holds Climb, so the pointer joins as a second holder without firing onPress
  // again.
  EXPECT_EQ(climb.presses, 1);
  // Letting go of the key leaves the pointer as the last holder. onRelease waits for that one too,
  // which is why the count below is 1 and not 2.
  router.keyUp(e, "w");
  EXPECT_TRUE(climbButton->pressed());
  router.pointerUp(e, 1, kClimbAt);
  EXPECT_FALSE(climbButton->pressed());
  EXPECT_EQ(climb.releases, 1);
}

TEST_F(HudFixture, HotkeysPressHoldButtonsAndClickOthersOnRelease) {
  pullButton->hotkey = "S";  // names compare without case
  menuButton->hotkey = "escape";
  router.keyDown(e, "s");
  EXPECT_TRUE(pullButton->pressed());
  router.keyUp(e, "s");
  EXPECT_FALSE(pullButton->pressed());
  router.keyDown(e, "escape");
  // Menu has no press handlers, so key down alone does nothing visible; the click arrives with key
  // up.
  EXPECT_EQ(menu.clicks, 0);
  router.keyUp(e, "escape");
  EXPECT_EQ(menu.clicks, 1);
  menuButton->interactable = false;
  router.keyDown(e, "escape");
  router.keyUp(e, "escape");
  EXPECT_EQ(menu.clicks, 1) << "a button that cannot be used ignores its key";
}

TEST_F(HudFixture, AHoldButtonHiddenWhileHeldStillGetsItsRelease) {
  router.pointerDown(e, 3, kClimbAt);
  // Hidden between down and up, the button can no longer be relied on to turn up in a search under
  // the pointer. The release has to go to the button remembered from the press, or it would stay
  // pressed for good.
  climbButton->gameObject().setActive(false);
  router.pointerUp(e, 3, kClimbAt);
  EXPECT_EQ(climb.releases, 1);
  EXPECT_FALSE(climbButton->pressed());
}

TEST_F(HudFixture, ReleaseAllLetsGoOfEverything) {
  router.pointerDown(e, 1, kClimbAt);
  climbButton->hotkey = "w";
  // Both buttons share one key, so a single keyDown presses Pull and adds a second holder to
  // Climb, which the pointer already holds.
  pullButton->hotkey = "w";
  router.keyDown(e, "w");
  router.releaseAll();
  EXPECT_FALSE(climbButton->pressed());
  EXPECT_FALSE(pullButton->pressed());
  // Climb had two holders, yet dropping everything at once still reports a single release.
  EXPECT_EQ(climb.releases, 1);
  EXPECT_EQ(pull.releases, 1);
}

TEST(PointerRouter, WhatStopsAPointerAndWhatLetsItThrough) {
  struct Case {
    const char* what;
    int clicks;
  };
  const Case cases[] = {
      {"panel on top", 0},
      {"clear panel on top", 1},
      {"label on top", 1},
      {"picture on the button", 1},
      {"not interactable", 0},
      {"hidden", 0},
      {"added to an earlier panel after a cover", 0},
  };
  for (const Case& c : cases) {
    // A fresh engine and router for each case, so no cover or held pointer carries over into the
    // next.
    Engine e;
    PointerRouter router;
    Counts counts;
    // A std::string makes the comparisons below compare text; with const char* they would compare
    // addresses.
    std::string what = c.what;
    e.addScene("s", [&](Engine& en) {
      if (what == "added to an earlier panel after a cover") {
        // A menu panel, a dialog after it, then one more button on the menu panel.
        GameObject* menu = en.create("Menu");
        menu->add<Panel>().size = {1280, 720};
        en.create("Dialog")->add<Panel>().size = {1280, 720};
        // Created last but parented to the first panel. The dialog still has to win, so stacking
        // follows the object tree and not the order of creation.
        addButton(en, "Button", {100, 100}, {200, 100}, counts, false, menu);
        return;
      }
      Button& b = addButton(en, "Button", {100, 100}, {200, 100}, counts, false);
      if (what == "not interactable") b.interactable = false;
      if (what == "hidden") b.gameObject().setActive(false);
      if (what == "picture on the button") {
        // A child of the button, unlike the covers below, which are separate objects created after
        // it. The picture must not take the click away from its parent.
        auto& img = en.create("Icon", &b.gameObject())->add<Image>();
        img.pos = {10, 10};
        img.size = {80, 80};
      }
      if (what == "panel on top" || what == "clear panel on top") {
        auto& p = en.create("Cover")->add<Panel>();
        p.size = {1280, 720};
        // Only the second argument differs: at 0.5 the panel stops the pointer, at 0 it lets it
        // through, although it covers the same area.
        p.color = Color::rgb(0x000000, what == "panel on top" ? 0.5f : 0.0f);
      }
      if (what == "label on top") {
        auto& l = en.create("Caption")->add<Label>();
        // Exactly the button's rectangle, so the press hits both and the label has to let it pass.
        l.pos = {100, 100};
        l.size = {200, 100};
      }
    });
    e.loadSceneNow(0);
    router.pointerDown(e, PointerRouter::kMouse, {150, 150});
    router.pointerUp(e, PointerRouter::kMouse, {150, 150});
    EXPECT_EQ(counts.clicks, c.clicks) << c.what;
  }
}

TEST(PointerRouter, SlidersDropDownsAndTextFields) {
  Engine e;
  PointerRouter router;
  Slider* slider = nullptr;
  Dropdown* drop = nullptr;
  TextField* field = nullptr;
  std::vector<int> picks;
  e.addScene("s", [&](Engine& en) {
    slider = &en.create("Volume")->add<Slider>();
    slider->pos = {100, 100};
    slider->size = {400, 40};
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    drop = &en.create("Language")->add<Dropdown>();
    drop->pos = {700, 100};
    drop->size = {300, 50};
    drop->options = {"eng", "fr", "es"};
    drop->onValueChanged.subscribe([&](int v) { picks.push_back(v); });
    field = &en.create("Name")->add<TextField>();
    field->pos = {100, 400};
    field->size = {300, 50};
  });
  e.loadSceneNow(0);

  router.pointerDown(e, 1, {200, 120});
  // (200 - 100) / 400 is 0.25, which on a range of 0 to 10 gives 2.5, and that rounds up to 3.
  EXPECT_EQ(slider->value(), 3) << "a quarter of the way, to whole numbers";
  // x 900 is past the slider's end at 500 and over the dropdown, but the drag stays with the
  // slider that took the press.
  router.pointerMove(e, 1, {900, 120});
  EXPECT_EQ(slider->value(), 10) << "clamped at the end";
  router.pointerUp(e, 1, {900, 120});
  // x 100 is the slider's left end, so a drag that was still live would pull the value down from
  // 10.
  router.pointerMove(e, 1, {100, 120});
  EXPECT_EQ(slider->value(), 10) << "moves after the finger left change nothing";

  router.pointerDown(e, 2, {800, 120});
  router.pointerUp(e, 2, {800, 120});
  // Fatal on failure, since the steps after it pick from the open list.
  ASSERT_EQ(router.openDropdown(), drop);
  Vec2 pos, size;
  // Fills pos and size with the rectangle of entry 2, "es", so the next press can aim at its
  // centre without repeating the list's layout.
  PointerRouter::listEntryRect(*drop, 2, pos, size);
  router.pointerDown(e, 2, pos + size * 0.5f);
  router.pointerUp(e, 2, pos + size * 0.5f);
  EXPECT_EQ(router.openDropdown(), nullptr);
  EXPECT_EQ(drop->value(), 2);
  router.pointerDown(e, 2, {800, 120});
  router.pointerDown(e, 3, {50, 650});  // a press outside closes the list, nothing else
  EXPECT_EQ(router.openDropdown(), nullptr);
  // A single 2 means the pick notified once and the later press outside the list added no change.
  EXPECT_EQ(picks, std::vector<int>{2});

  // Focus moves on the press itself; no pointerUp is sent before the check.
  router.pointerDown(e, 4, {150, 420});
  EXPECT_EQ(router.focusedField(), field);
  router.pointerDown(e, 5, {640, 600});
  EXPECT_EQ(router.focusedField(), nullptr);
}

TEST(CanvasFit, ScalesUniformlyAndCentres) {
  struct Case {
    float w, h, scale, ox, oy;
  };
  // The scale is the smaller of w / 1280 and h / 720, and the leftover space is split evenly. For
  // 1280 by 1024 that is min(1, 1.42) = 1 and (1024 - 720) / 2 = 152; for 2000 by 720 it is (2000
  // - 1280) / 2 = 360.
  const Case cases[] = {{1280, 720, 1, 0, 0},
                        {1920, 1080, 1.5f, 0, 0},
                        {1280, 1024, 1, 0, 152},
                        {2000, 720, 1, 360, 0}};
  for (const Case& c : cases) {
    CanvasFit f = CanvasFit::forWindow(c.w, c.h);
    EXPECT_FLOAT_EQ(f.scale, c.scale);
    EXPECT_FLOAT_EQ(f.offset.x, c.ox);
    EXPECT_FLOAT_EQ(f.offset.y, c.oy);
    // The two mappings must undo each other; the tolerance below allows for float rounding.
    Vec2 back = f.toCanvas(f.toWindow({640, 360}));
    EXPECT_NEAR(back.x, 640, 1e-3);
    EXPECT_NEAR(back.y, 360, 1e-3);
  }
}
