// What a player sees of each screen, panel and card, laid out on the screens of four
// phones and tablets: no two controls or texts on top of each other unless one is meant
// to sit on the other, nothing past the screen's edges, and the controls held to the
// edges where the screen is wider or taller than the canvas, every control at least 48 dp
// each way for a finger, and a banner, while one shows, alone in its strip at the
// screen's edge. Texts count by where their words lie, not their whole boxes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "backend/house/GameServiceScreens.h"
#include "backend/house/HouseAdsView.h"
#include "match/SPGameManager.h"
#include "platform/Engine.h"
#include "platform/Transform.h"
#include "platform/ui/Widgets.h"
#include "platform/window/Window.h"
#include "scenes/Scenes.h"
#include "support/LogCapture.h"
#include "support/MenuFixture.h"

namespace {

using menutest::MenuFixture;
namespace key = kites::prefs::key;

struct Screen {
  const char* name;
  float width, height;
  float inches;  // the diagonal, for density
  eng::SafeArea safe;
  eng::ScreenShape shape() const {
    return eng::ScreenShape::forWindow(width, height, safe.left, safe.top, safe.right, safe.bottom);
  }
};
const Screen kScreens[] = {
    {"1280x720", 1280, 720, 6.0f, {}},
    {"2400x1080", 2400, 1080, 6.5f, {}},
    {"1024x768", 1024, 768, 7.9f, {}},
    {"2960x1440", 2960, 1440, 6.2f, {}},
    // Held sideways: the notch on the left, the gesture bar along the bottom.
    {"2400x1080 notch", 2400, 1080, 6.5f, {130, 0, 40, 63}},
};

struct Rect {
  float x, y, w, h;
};
Rect rectOf(const eng::Widget& w) {
  const eng::Vec2 p = w.canvasPos(), s = w.canvasSize();
  return {p.x, p.y, s.x, s.y};
}

// Where a label's words lie in its box, near enough: the widest line at about 0.6 of the
// font size a letter, placed by the label's alignment. A title's box may run under a
// card's corner buttons while its words stay clear of them.
Rect wordsOf(const eng::Widget& w) {
  Rect r = rectOf(w);
  auto* l = dynamic_cast<const eng::Label*>(&w);
  if (!l || l->text.empty()) return r;
  size_t longest = 0, line = 0;
  for (size_t i = 0; i < l->text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(l->text[i]);
    if (l->text[i] == '\n') {
      longest = std::max(longest, line);
      line = 0;
    } else if ((c & 0xC0) != 0x80) {
      ++line;
    }
  }
  longest = std::max(longest, line);
  const float width = std::min(r.w, static_cast<float>(longest) * l->fontSize * 0.6f);
  if (l->align == eng::Align::kCenter) r.x += (r.w - width) / 2;
  if (l->align == eng::Align::kRight) r.x += r.w - width;
  r.w = width;
  return r;
}
bool overlap(const Rect& a, const Rect& b) {
  constexpr float e = 0.5f;  // touching edges do not count
  return a.x + a.w > b.x + e && b.x + b.w > a.x + e && a.y + a.h > b.y + e && b.y + b.h > a.y + e;
}

bool isControl(const eng::Widget& w) {
  if (auto* b = dynamic_cast<const eng::Button*>(&w)) return b->touchable;
  // A slider no finger moves is a gauge (the health bar), not a control.
  if (auto* sl = dynamic_cast<const eng::Slider*>(&w)) return sl->interactable;
  return dynamic_cast<const eng::Dropdown*>(&w) || dynamic_cast<const eng::TextField*>(&w);
}
bool isText(const eng::Widget& w) {
  auto* l = dynamic_cast<const eng::Label*>(&w);
  return l && !l->text.empty();
}

bool isAncestor(const eng::GameObject& a, const eng::GameObject& b) {
  return b.transform().isChildOf(&a.transform());
}

// The controls and texts shown on screen now, under `root`.
std::vector<eng::Widget*> shownUnder(eng::GameObject& root) {
  std::vector<eng::Widget*> out;
  std::vector<eng::GameObject*> stack = {&root};
  while (!stack.empty()) {
    eng::GameObject* o = stack.back();
    stack.pop_back();
    if (!o->activeInHierarchy()) continue;
    for (eng::Widget* w : o->getAll<eng::Widget>())
      if (w->visible() && (isControl(*w) || isText(*w))) out.push_back(w);
    for (eng::Transform* t : o->transform().children()) stack.push_back(&t->gameObject());
  }
  return out;
}

struct Findings {
  std::vector<std::string> overlaps, outside, small;
  // Where each screen's findings begin, for the table printed at the end.
  struct Mark {
    std::string screen;
    size_t overlaps, outside, small;
  };
  std::vector<Mark> marks;
  void beginScreen(const char* name) {
    marks.push_back({name, overlaps.size(), outside.size(), small.size()});
  }
  void reportAndFail(const char* what) const {
    std::cout << what << ": screen | overlaps | off the screen | under 48 dp\n";
    for (size_t i = 0; i < marks.size(); ++i) {
      const Mark end = i + 1 < marks.size()
                           ? marks[i + 1]
                           : Mark{"", overlaps.size(), outside.size(), small.size()};
      std::cout << "  " << marks[i].screen << " | " << end.overlaps - marks[i].overlaps << " | "
                << end.outside - marks[i].outside << " | " << end.small - marks[i].small << "\n";
    }
    for (const std::string& o : outside) ADD_FAILURE() << "off the screen: " << o;
    for (const std::string& o : overlaps) ADD_FAILURE() << "overlap: " << o;
    for (const std::string& o : small) ADD_FAILURE() << "under 48 dp: " << o;
  }
};

// The banners our ad network shows now.
std::vector<eng::Widget*> shownBanners(eng::Engine& e) {
  std::vector<eng::Widget*> out;
  for (const char* path : {"HouseAds/TopBanner", "HouseAds/RectangleBanner"})
    if (eng::GameObject* o = e.findByPath(path); o && o->activeInHierarchy())
      out.push_back(o->get<eng::Widget>());
  return out;
}

// A control waiting under a card (locked while the card is up) is meant to be covered;
// an unseen touch area over what it opens (the gem counter) is meant to lie on it.
bool locked(const eng::Widget& w) {
  auto* b = dynamic_cast<const eng::Button*>(&w);
  return b && !b->interactable;
}
bool unseen(const eng::Widget& w) {
  auto* b = dynamic_cast<const eng::Button*>(&w);
  return b && b->caption.empty() && b->picture.empty() && b->color.a < 0.01f;
}

// One view: `layers` are what a player sees at once, the lowest first. A widget of a
// higher layer is meant to cover the lower ones (a card over its screen).
void check(const std::vector<eng::GameObject*>& layers, const Screen& s, float minUnits,
           float scale, Findings& found) {
  const eng::ScreenShape& shape = eng::ScreenShape::current;
  const Rect screen{-shape.left, -shape.top, eng::kCanvasWidth + shape.left + shape.right,
                    eng::kCanvasHeight + shape.top + shape.bottom};
  const std::vector<eng::Widget*> banners =
      layers.empty() ? std::vector<eng::Widget*>{} : shownBanners(layers[0]->engine());
  for (eng::Widget* banner : banners) {
    const Rect r = rectOf(*banner);
    // The top banner against the top edge, the rectangle in the bottom-left corner.
    const bool inStrip =
        banner->gameObject().name() == "TopBanner"
            ? std::abs(r.y - screen.y) < 0.5f
            : std::abs(r.x - screen.x) < 0.5f && std::abs(r.y + r.h - (screen.y + screen.h)) < 0.5f;
    if (!inStrip)
      found.outside.push_back(std::string(s.name) + " " + banner->gameObject().path() +
                              " out of its strip");
  }
  for (size_t li = 0; li < layers.size(); ++li) {
    const std::vector<eng::Widget*> ws = shownUnder(*layers[li]);
    for (size_t i = 0; i < ws.size(); ++i) {
      const Rect a = rectOf(*ws[i]);
      const std::string pa = ws[i]->gameObject().path();
      if (a.x < screen.x - 0.5f || a.y < screen.y - 0.5f ||
          a.x + a.w > screen.x + screen.w + 0.5f || a.y + a.h > screen.y + screen.h + 0.5f)
        found.outside.push_back(std::string(s.name) + " " + pa);
      if (isControl(*ws[i]) && (a.w < minUnits || a.h < minUnits)) {
        char line[200];
        std::snprintf(line, sizeof line, "%s %s %.0fx%.0f px (48 dp: %.0f px)", s.name, pa.c_str(),
                      a.w * scale, a.h * scale, minUnits * scale);
        found.small.push_back(line);
      }
      // A banner's strip is its own: no word or live control of the game under it.
      if (!locked(*ws[i]) && !unseen(*ws[i]))
        for (eng::Widget* banner : banners)
          if (overlap(rectOf(*banner), wordsOf(*ws[i])))
            found.overlaps.push_back(std::string(s.name) + " " + pa + " / " +
                                     banner->gameObject().path());
      for (size_t j = i + 1; j < ws.size(); ++j) {
        const eng::GameObject& oa = ws[i]->gameObject();
        const eng::GameObject& ob = ws[j]->gameObject();
        // A caption on its button, a picture on its card: meant to sit on it.
        if (&oa == &ob || isAncestor(oa, ob) || isAncestor(ob, oa)) continue;
        // The words painted on one button (the wheel's) belong together.
        if (oa.parent() == ob.parent() && oa.parent() && oa.parent()->get<eng::Button>()) continue;
        if (locked(*ws[i]) || locked(*ws[j])) continue;
        if (unseen(*ws[i]) || unseen(*ws[j])) continue;
        if (overlap(wordsOf(*ws[i]), wordsOf(*ws[j])))
          found.overlaps.push_back(std::string(s.name) + " " + pa + " / " + ob.path());
      }
    }
  }
}

// The menu's screens and every card over them, one at a time, as a player opens them.
TEST(ScreenLayout, NoControlOrTextCoversAnotherOrLeavesTheScreenOnAnyShape) {
  Findings all;
  for (const Screen& s : kScreens) {
    SCOPED_TRACE(s.name);
    all.beginScreen(s.name);
    eng::ScreenShape::current = s.shape();
    MenuFixture f;
    eng::HouseAdsView::install(f.engine);
    eng::GameServiceScreens::install(f.engine);
    f.store().setInt(key::kLogin, 1);
    f.start();
    f.frames(2);
    eng::GameObject* canvas = f.obj("Canvas");
    eng::GameObject* bar = f.obj("Canvas/TopBar");
    eng::GameObject* main = f.obj(menutest::kMain);
    ASSERT_TRUE(canvas && bar && main);
    // Canvas units per 48 dp on this screen: its pixels per inch over its pixels per unit.
    const float ppi = std::sqrt(s.width * s.width + s.height * s.height) / s.inches;
    const float scale = eng::ScreenShape::current.scale;
    const float minUnits = 48.0f / 160.0f * ppi / scale;

    check({bar, main}, s, minUnits, scale, all);
    // Each card or screen that closes on its own, opened alone over the main menu.
    for (eng::Transform* t : canvas->transform().children()) {
      eng::GameObject& layer = t->gameObject();
      if (!layer.get<eng::CloseOnBack>() || layer.activeSelf()) continue;
      layer.setActive(true);
      f.frames(1);
      const bool coversAll = layer.get<eng::Panel>() && layer.get<eng::Panel>()->fillsScreen;
      if (coversAll)
        check({&layer}, s, minUnits, scale, all);
      else
        check({bar, &layer}, s, minUnits, scale, all);
      layer.setActive(false);
      f.frames(1);
    }
    // The shop's two lists, each as a player opens it.
    eng::GameObject* shop = f.obj("Canvas/shopMenu");
    for (const char* door : {"KitesButton", "ThreadsButton"}) {
      shop->setActive(true);
      f.obj("Canvas/shopMenu/ShopParent")->setActive(true);
      ASSERT_TRUE(f.click(std::string("Canvas/shopMenu/ShopParent/") + door)) << door;
      f.frames(1);
      check({bar, shop}, s, minUnits, scale, all);
      shop->setActive(false);
    }
    // The game service's own screens, over the menu.
    for (const char* screen : {"Achievements", "Leaderboard"}) {
      ASSERT_TRUE(f.click(std::string("Canvas/mainMenu/Show") + screen)) << screen;
      f.frames(60);  // signed in, the screen up
      eng::GameObject* shown = f.obj(std::string("GameServiceScreens/") + screen);
      ASSERT_TRUE(shown && shown->activeInHierarchy()) << screen;
      check({shown}, s, minUnits, scale, all);
      ASSERT_TRUE(f.click(std::string("GameServiceScreens/") + screen + "/Close")) << screen;
      f.frames(1);
    }
    // A purchase the gems do not cover: its card with the rectangle banner beside it.
    f.obj("Canvas/GemShop")->setActive(true);
    ASSERT_TRUE(f.click("Canvas/GemShop/Dialog/Buy3LuckySpin"));
    f.frames(90);  // the banner loads
    ASSERT_FALSE(shownBanners(f.engine).empty()) << "the banner of the not-enough card";
    check({f.obj("Canvas/NotEnoughGemsPanel")}, s, minUnits, scale, all);
    // The name entry's card for an empty name, which comes with the banner too.
    f.obj("Canvas/NotEnoughGemsPanel")->setActive(false);
    f.obj("Canvas/GemShop")->setActive(false);
    f.obj(menutest::kLogin)->setActive(true);
    ASSERT_TRUE(f.click(menutest::kStartGame));
    f.frames(90);
    ASSERT_FALSE(shownBanners(f.engine).empty()) << "the banner of the empty-name card";
    check({f.obj("Canvas/MessagePanel")}, s, minUnits, scale, all);
    f.obj("Canvas/MessagePanel")->setActive(false);
    f.obj(menutest::kLogin)->setActive(false);
    // The sky behind it all covers the whole screen, the strips the system keeps too.
    const Rect sky = rectOf(*f.obj("Canvas/Background")->get<eng::Widget>());
    EXPECT_NEAR(sky.w * scale, s.width, 1.0f);
    EXPECT_NEAR(sky.h * scale, s.height, 1.0f);
    EXPECT_NEAR(sky.x * scale, -eng::ScreenShape::current.offset.x, 1.0f);
    // Held to the edges: on a screen wider than 16:9 the side columns sit near its sides.
    if (s.width / s.height > 16.0f / 9.0f + 0.01f) {
      const eng::Widget* gift = f.obj("Canvas/mainMenu/GiftButton")->get<eng::Widget>();
      EXPECT_LT(gift->canvasPos().x, 0) << "the left column stays in the middle band";
    }
  }
  eng::ScreenShape::current = {};
  all.reportAndFail("menu");
}

// The match: its controls and counters, and each of its cards shown over them.
TEST(ScreenLayout, TheMatchCardsLeaveTheCountersAndControlsInSight) {
  Findings all;
  for (const Screen& s : kScreens) {
    SCOPED_TRACE(s.name);
    all.beginScreen(s.name);
    eng::ScreenShape::current = s.shape();
    LogCapture log;
    eng::Engine engine;
    eng::HouseAdsView::install(engine);
    kites::registerScenes(engine);
    engine.store().setInt(key::kTutorialWatched, 1);
    engine.loadSceneNow(kites::kPlayScene);
    for (int i = 0; i < 3; ++i) engine.runFrame();
    eng::GameObject* canvas = engine.findByPath("Canvas");
    ASSERT_NE(canvas, nullptr);
    const float ppi = std::sqrt(s.width * s.width + s.height * s.height) / s.inches;
    const float scale = eng::ScreenShape::current.scale;
    const float minUnits = 48.0f / 160.0f * ppi / scale;
    check({canvas}, s, minUnits, scale, all);
    for (const char* card :
         {"PauseMenu", "GameOverMenu", "PlayResultPanel", "GameCompleteMenu", "NoVideoPanel"}) {
      eng::GameObject* c = canvas->findChild(card);
      ASSERT_NE(c, nullptr) << card;
      // Shown as the match shows it, with its banners.
      auto* manager = engine.findObjectOfType<SPGameManager>();
      ASSERT_NE(manager, nullptr);
      if (c == manager->PauseMenu) manager->PausePress();
      if (c == manager->GameOverMenu) manager->GameOver();
      if (c == manager->GameCompleteMenu) manager->DoubleCoins();
      c->setActive(true);
      for (int i = 0; i < 90; ++i) engine.runFrame();  // the controls lock, the banners load
      if (c == manager->GameCompleteMenu) {
        ASSERT_EQ(shownBanners(engine).size(), 2u) << "the top banner and the rectangle";
      }
      // A card fills the screen or sits among the counters, which must stay readable.
      if (c->get<eng::Panel>() && c->get<eng::Panel>()->fillsScreen) {
        check({c}, s, minUnits, scale, all);
      } else {
        check({canvas}, s, minUnits, scale, all);
        const Rect body = rectOf(*c->get<eng::Widget>());
        for (eng::Widget* w : shownUnder(*canvas))
          if (isText(*w) && !w->gameObject().transform().isChildOf(&c->transform()) &&
              overlap(body, wordsOf(*w)))
            all.overlaps.push_back(std::string(s.name) + " " + c->path() + " / " +
                                   w->gameObject().path());
      }
      c->setActive(false);
      manager->DestroyRectangleBanner();
      manager->DestroyAdaptiveBanner();
      engine.runFrame();
    }
  }
  eng::ScreenShape::current = {};
  all.reportAndFail("match");
}

}  // namespace
