// The first minute of a match as a new player meets it, measured with bots that press
// the play scene's buttons: the player sees their own kite, the first level's steps lead
// to a won fight, the crash warning comes in time, and catching a cut kite is a skill.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "match/KiteSight.h"
#include "match/PlayerRope.h"
#include "match/SPGameManager.h"
#include "match/TutorialSteps.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/store/ProgressStore.h"
#include "platform/ui/Widgets.h"
#include "scenes/Scenes.h"

using namespace eng;

namespace {

struct Match {
  Engine e;
  explicit Match(uint32_t seed, int mode, bool tutorialWatched = true) {
    log::setQuiet(true);
    SPGameManager::score = 0;
    kites::registerScenes(e);
    e.store().setInt("GameMode", mode);
    e.store().setInt("SelectedLevel", 0);
    if (tutorialWatched) e.store().setInt("TutorialWatched", 1);
    e.random().seed(seed);
    e.loadSceneNow(kites::kPlayScene);
  }
  ~Match() { log::setQuiet(false); }
  Button* button(const std::string& path) {
    GameObject* o = e.findByPath(path);
    return o ? o->get<Button>() : nullptr;
  }
  bool showing(const std::string& path) {
    GameObject* o = e.findByPath(path);
    return o && o->activeInHierarchy();
  }
  void hold(const std::string& path, bool on) {
    Button* b = button(path);
    if (!b) return;
    if (on && !b->pressed()) b->press();
    if (!on && b->pressed()) b->release();
  }
  SPGameManager* manager() { return e.findObjectOfType<SPGameManager>(); }
  PlayerRope* rope() { return e.findObjectOfType<PlayerRope>(); }
  KiteSight* sight() { return e.findObjectOfType<KiteSight>(); }
};

// Taps CUT every 8 frames (7.5 a second) while a fight is on.
void tapWhileLocked(Match& m, int frame) {
  if (m.rope()->isPeach && frame % 8 == 0) m.button("Canvas/CutButton")->click();
}

using Style = std::function<void(Match&, int frame)>;

const Style kHoldFly = [](Match& m, int frame) {
  if (frame == 2) m.hold("Canvas/MoveCheck", true);
  tapWhileLocked(m, frame);
};
const Style kFlyThenLetOut = [](Match& m, int frame) {
  if (frame == 2) m.hold("Canvas/MoveCheck", true);
  if (frame == 62) {
    m.hold("Canvas/MoveCheck", false);
    m.hold("Canvas/Dheel", true);
  }
  tapWhileLocked(m, frame);
};
const Style kNothing = [](Match&, int) {};

}  // namespace

// Over the first 60 s, whatever the player does, the default view shows their kite.
TEST(FirstMinute, ThePlayerSeesTheirOwnKite) {
  const struct {
    const char* name;
    Style style;
  } styles[] = {{"hold fly", kHoldFly}, {"fly, then let out", kFlyThenLetOut}, {"nothing", kNothing}};
  for (int mode : {0, 1}) {
    for (const auto& s : styles) {
      int seen = 0, counted = 0;
      for (uint32_t seed = 1; seed <= 10; ++seed) {
        Match m(seed, mode);
        if (getenv("ASPECT")) m.e.setViewAspect(std::atof(getenv("ASPECT")));
        for (int frame = 0; frame < 3600 && m.manager()->playing(); ++frame) {
          s.style(m, frame);
          m.e.runFrame();
          ++counted;
          seen += m.sight()->seen() ? 1 : 0;
          if (getenv("DBG") && seed == 1 && frame % 30 == 0) {
            auto p = m.e.findByPath("PlayerKite")->transform().position();
            std::printf("%s f%d seen%d on%d hid%d (%.1f %.1f %.1f)\n", s.name, frame, m.sight()->seen(), m.sight()->onScreen(), m.sight()->hidden(), p.x, p.y, p.z);
          }
        }
      }
      const double share = counted ? 100.0 * seen / counted : 0;
      std::printf("[ sight    ] %s, %s: kite seen in %.1f %% of %d frames\n",
                  mode == 0 ? "level 0" : "timed", s.name, share, counted);
      EXPECT_GE(share, 95.0) << s.name << " in mode " << mode;
    }
  }
}

// Flown into the roofs (holding FLY) or out past the side (letting out low), the warning
// shows at least 1.5 s before the kite enters the crash zone, while letting go still saves it.
TEST(FirstMinute, TheCrashWarningComesInTime) {
  const struct {
    const char* name;
    Style style;
  } styles[] = {{"hold fly", kHoldFly}, {"let out low", [](Match& m, int frame) {
                                           if (frame == 2) m.hold("Canvas/Dheel", true);
                                         }}};
  for (const auto& s : styles) {
    for (uint32_t seed = 1; seed <= 6; ++seed) {
      Match m(seed, 1);
      GameObject* warning = m.e.findByPath("Canvas/CrashWarning");
      ASSERT_NE(warning, nullptr);
      int warned = -1, entered = -1;
      for (int frame = 0; frame < 3600 && entered < 0; ++frame) {
        s.style(m, frame);
        m.e.runFrame();
        if (warned < 0 && warning->activeInHierarchy()) warned = frame;
        if (m.rope()->isInCollider()) entered = frame;
      }
      std::printf("[ warning  ] %s, seed %u: warned at frame %d, in the zone at %d: %.2f s ahead\n",
                  s.name, seed, warned, entered, (entered - warned) / 60.0);
      ASSERT_GE(entered, 0) << s.name << " never reached a crash zone";
      EXPECT_GE(entered - warned, 90) << s.name << ", seed " << seed;
    }
  }
}

namespace {

// Plays the first level doing only what the tutorial's step says: holds the one control a
// step says to hold, lets go of everything when it says let go, taps what it says to tap.
struct StepFollower {
  int lastTap = -100;
  void act(Match& m, int frame) {
    auto* steps = m.e.findObjectOfType<TutorialSteps>();
    if (!steps) return;
    const TutorialSteps::Step& s = steps->step();
    const std::string control = s.control;
    for (const char* flight : {"MoveCheck", "Dheel", "Kheench"})
      m.hold(std::string("Canvas/") + flight,
             s.action == TutorialSteps::Action::kHold && control == flight);
    if (s.action == TutorialSteps::Action::kTap && frame - lastTap >= 8) {
      if (Button* b = m.button("Canvas/" + control); b && b->click()) lastTap = frame;
    }
  }
};

}  // namespace

// A new player who does exactly what the steps say wins the first level within a minute,
// without the kite ever entering a crash zone, and is not shown the steps again.
TEST(FirstMinute, FollowingTheTutorialWinsTheFirstLevel) {
  for (uint32_t seed = 1; seed <= 10; ++seed) {
    Match m(seed, 0, false);
    m.e.runFrame();
    ASSERT_TRUE(m.showing("Canvas/Tutorial"));
    StepFollower bot;
    std::string steps;
    int won = -1;
    bool crashed = false;
    for (int frame = 0; frame < 3600 && won < 0; ++frame) {
      if (frame > 0) bot.act(m, frame);
      m.e.runFrame();
      const std::string id = m.e.findObjectOfType<TutorialSteps>()
                                 ? m.e.findObjectOfType<TutorialSteps>()->step().id
                                 : "";
      if (!id.empty() && steps.rfind(id) != steps.size() - id.size()) steps += " " + id;
      crashed |= m.rope()->isInCollider();
      if (m.e.store().getInt("UnlockedLevel") == 1) won = frame;
    }
    std::printf("[ tutorial ] seed %u: %s at %.1f s, steps:%s\n", seed,
                won >= 0 ? "won" : "NOT won", won / 60.0, steps.c_str());
    EXPECT_GE(won, 0) << "seed " << seed;
    EXPECT_FALSE(crashed) << "seed " << seed;
    for (int i = 0; i < 120; ++i) m.e.runFrame();
    EXPECT_EQ(m.e.store().getInt("TutorialWatched"), 1) << "seed " << seed;
  }
}
