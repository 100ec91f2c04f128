// The first minute of a match as a new player meets it, measured with bots that press
// the play scene's buttons: the player sees their own kite, the first level's steps lead
// to a won fight, the crash warning comes in time, and catching a cut kite is a skill.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "match/CrashForecast.h"
#include "match/CutKiteFall.h"
#include "match/DestroyCutKite.h"
#include "match/EnemyRope.h"
#include "match/HelicopterController.h"
#include "match/KiteSight.h"
#include "match/MatchSounds.h"
#include "match/PlayerRope.h"
#include "match/RopeLayout.h"
#include "match/SPGameManager.h"
#include "match/TutorialSteps.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/audio/Audio.h"
#include "platform/render/Renderers.h"
#include "platform/store/ProgressStore.h"
#include "platform/ui/Widgets.h"
#include "scenes/Scenes.h"

using namespace eng;

namespace {

struct Match {
  Engine e;
  explicit Match(uint32_t seed, int mode, bool tutorialWatched = true) {
    log::setQuiet(true);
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

// Over the first 60 s, whatever the player does, the default view shows their kite: on
// screen and not behind a house, on a 16:9 screen over ten seeds, and as wide as 20:9 and
// as narrow as 4:3 over three.
TEST(FirstMinute, ThePlayerSeesTheirOwnKite) {
  const struct {
    const char* name;
    Style style;
  } styles[] = {
      {"hold fly", kHoldFly}, {"fly, then let out", kFlyThenLetOut}, {"nothing", kNothing}};
  const struct {
    const char* name;
    float aspect;
    uint32_t seeds;
  } screens[] = {{"16:9", 16.0f / 9, 10}, {"20:9", 20.0f / 9, 3}, {"4:3", 4.0f / 3, 3}};
  for (const auto& screen : screens) {
    for (int mode : {0, 1}) {
      for (const auto& s : styles) {
        int seen = 0, counted = 0;
        for (uint32_t seed = 1; seed <= screen.seeds; ++seed) {
          Match m(seed, mode);
          m.e.setViewAspect(screen.aspect);
          for (int frame = 0; frame < 3600 && m.manager()->playing(); ++frame) {
            s.style(m, frame);
            m.e.runFrame();
            ++counted;
            seen += m.sight()->seen() ? 1 : 0;
          }
        }
        const double share = counted ? 100.0 * seen / counted : 0;
        std::printf("[ sight    ] %s, %s, %s: kite seen in %.1f %% of %d frames\n", screen.name,
                    mode == 0 ? "level 0" : "timed", s.name, share, counted);
        EXPECT_GE(share, 95.0) << s.name << " in mode " << mode << " at " << screen.name;
      }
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
  // Letting go half a second after the warning keeps the kite out of the roofs.
  Match m(1, 1);
  GameObject* warning = m.e.findByPath("Canvas/CrashWarning");
  int warned = -1;
  for (int frame = 0; frame < 20 * 60; ++frame) {
    if (warned < 0) kHoldFly(m, frame);
    if (warned >= 0 && frame == warned + 30) m.hold("Canvas/MoveCheck", false);
    m.e.runFrame();
    if (warned < 0 && warning->activeInHierarchy()) warned = frame;
    ASSERT_FALSE(m.rope()->isInCollider()) << "at frame " << frame << ", warned at " << warned;
  }
  EXPECT_GT(warned, 0);
  EXPECT_FALSE(warning->activeInHierarchy()) << "the danger is past";
}

namespace {

// Plays the first level doing only what the tutorial's step says, `reaction` frames after
// the step comes up: holds the one control a step says to hold, lets go of everything when
// it says let go, taps what it says to tap.
struct StepFollower {
  int reaction = 1;
  int lastTap = -100, shown = 0;
  std::string step;
  void act(Match& m, int frame) {
    auto* steps = m.e.findObjectOfType<TutorialSteps>();
    if (!steps) return;
    const TutorialSteps::Step& s = steps->step();
    if (step != s.id) step = s.id, shown = frame;
    if (frame - shown < reaction) return;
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
// without the kite ever entering a crash zone, and is not shown the steps again: one who
// reacts at once, and one who takes three quarters of a second to react to each step.
TEST(FirstMinute, FollowingTheTutorialWinsTheFirstLevel) {
  for (int reaction : {1, 45}) {
    for (uint32_t seed = 1; seed <= 10; ++seed) {
      Match m(seed, 0, false);
      m.e.runFrame();
      ASSERT_TRUE(m.showing("Canvas/Tutorial"));
      StepFollower bot;
      bot.reaction = reaction;
      std::string steps;
      int won = -1;
      bool crashed = false;
      for (int frame = 1; frame < 3600 && won < 0; ++frame) {
        bot.act(m, frame);
        m.e.runFrame();
        auto* guide = m.e.findObjectOfType<TutorialSteps>();
        const std::string id = guide ? guide->step().id : "";
        if (!id.empty() && steps.rfind(id) != steps.size() - id.size()) steps += " " + id;
        crashed |= m.rope()->isInCollider();
        if (m.e.store().getInt("UnlockedLevel") == 1) won = frame;
      }
      std::printf("[ tutorial ] reacting in %d frames, seed %u: %s at %.1f s, steps:%s\n", reaction,
                  seed, won >= 0 ? "won" : "NOT won", won / 60.0, steps.c_str());
      EXPECT_GE(won, 0) << "seed " << seed;
      EXPECT_FALSE(crashed) << "seed " << seed;
      for (int i = 0; i < 120; ++i) m.e.runFrame();
      EXPECT_EQ(m.e.store().getInt("TutorialWatched"), 1) << "seed " << seed;
      EXPECT_FALSE(m.showing("Canvas/Tutorial"));
    }
  }
}

namespace {

float wrapDegrees(float a) {
  while (a > 180) a -= 360;
  while (a < -180) a += 360;
  return a;
}

// Plays timed matches as a player who has learnt the game: lines its string up with the
// opponent's and lets out to reach it, taps CUT, keeps off the roofs. After a cut it
// either flies its string to the falling kite or keeps still until the kite is gone.
struct Fighter {
  bool chase = false;
  int lastTap = -100;
  bool fly = false, letOut = false, pull = false;
  float lastTurn = 0;

  // Sets fly so that the kite turns toward `error` degrees, or lets it turn over first.
  void turnToward(float error, const HelicopterController& h) {
    const float turn = h.climbTurn();
    const bool towards = (error > 0) == (turn > 0);
    fly = towards && (std::abs(turn) > 0.5f || h.isMove());
  }
  static float angleOf(Vec3 p, Vec3 r) { return std::atan2(p.y - r.y, p.x - r.x) * kRad2Deg; }

  void act(Match& m, int frame) {
    PlayerRope* rope = m.rope();
    auto* h = m.e.findObjectOfType<HelicopterController>();
    fly = letOut = pull = false;
    if (rope->isPeach) {
      if (frame - lastTap >= 8 && m.button("Canvas/CutButton")->click()) lastTap = frame;
    } else if (auto* forecast = m.e.findObjectOfType<CrashForecast>();
               forecast->heading() || rope->isInCollider()) {
      pull = !h->isMove() && !h->isDheel();
    } else {
      const Vec3 r = h->RopePoint->position(), k = h->KitePoint->position();
      const float kiteAngle = angleOf(k, r);
      auto falling = m.e.findObjectsOfType<DestroyCutKite>();
      if (!falling.empty()) {
        if (chase) {
          const Vec3 f = falling[0]->transform().position();
          const float error = wrapDegrees(angleOf(f, r) - kiteAngle);
          // It drifts on: once flying the right way, keep on until the string is past it.
          // A new hold takes the turn at its best, once it stops growing as the kite sways.
          const float turn = h->climbTurn();
          const bool rightWay = (error > 0) == (turn > 0);
          const bool best = std::abs(turn) > 0.85f ||
                            (std::abs(turn) > 0.3f && std::abs(turn) <= std::abs(lastTurn));
          fly = h->isMove() ? rightWay || std::abs(error) < 1.5f
                            : rightWay && best && std::abs(error) > 1.5f;
          lastTurn = turn;
          letOut = h->planarStringLength() < std::hypot(f.x - r.x, f.y - r.y);
        }
      } else if (!rope->isWaitTime) {
        aim(m, *h, r, kiteAngle);
      }
    }
    m.hold("Canvas/MoveCheck", fly);
    m.hold("Canvas/Dheel", letOut);
    m.hold("Canvas/Kheench", pull);
  }

  void aim(Match& m, const HelicopterController& h, Vec3 r, float kiteAngle) {
    for (EnemyRope* enemy : m.e.findObjectsOfType<EnemyRope>()) {
      if (!enemy->gameObject().activeInHierarchy()) continue;
      const Vec3 a = enemy->RopePoint->position(), b = enemy->transform().position();
      if ((a.z - r.z) * (b.z - r.z) > 0) continue;
      const Vec3 x = a + (b - a) * ((r.z - a.z) / (b.z - a.z));
      const float error = wrapDegrees(angleOf(x, r) - kiteAngle);
      if (std::abs(error) < 4) {
        letOut = true;
      } else {
        turnToward(error, h);
      }
      return;
    }
  }
};

struct CatchRate {
  int cut = 0, caught = 0;
  double percent() const { return cut ? 100.0 * caught / cut : 0; }
};

CatchRate playTimedMatches(bool chase) {
  CatchRate rate;
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    Match m(seed, 1);
    Fighter bot;
    bot.chase = chase;
    for (int frame = 0; frame < 120 * 60 + 30 && m.manager()->playing(); ++frame) {
      if (frame > 60) bot.act(m, frame);
      m.e.runFrame();
    }
    AudioSource* catches = m.e.findObjectOfType<MatchSounds>()->source(MatchSounds::kCatch);
    rate.cut += m.manager()->TargetEnemy;
    rate.caught += catches ? catches->playCount() : 0;
  }
  return rate;
}

}  // namespace

// A cut kite can be caught by flying the string to it, and is not caught by standing still.
TEST(FirstMinute, CatchingACutKiteIsASkill) {
  const CatchRate chasing = playTimedMatches(true), still = playTimedMatches(false);
  std::printf(
      "[ catching ] chasing: %d of %d cut kites caught (%.0f %%); still: %d of %d (%.0f %%)\n",
      chasing.caught, chasing.cut, chasing.percent(), still.caught, still.cut, still.percent());
  EXPECT_GE(chasing.cut, 40) << "the bots fight";
  EXPECT_GE(chasing.percent(), 30);
  EXPECT_LE(chasing.percent(), 70);
  EXPECT_LE(still.percent(), 10);
}

// With "Hold to cut" on, holding CUT cuts in the time six fast taps take; off, a hold is
// one tap. Either way a tap is one press, and the hold's own click is not a second.
TEST(FirstMinute, HoldingCutCutsAsFastAsSixFastTaps) {
  auto framesToCut = [](bool holdSetting, bool hold) {
    Match m(3, 1);
    m.e.store().setInt("HoldToCut", holdSetting ? 1 : 0);
    Fighter bot;
    int locked = -1;
    for (int frame = 0; frame < 120 * 60; ++frame) {
      PlayerRope* rope = m.rope();
      if (locked < 0 && rope->isPeach) {
        locked = frame;
        if (hold) m.hold("Canvas/CutButton", true);
      }
      if (locked >= 0) {
        if (!hold && (frame - locked) % 8 == 0) {  // a fast tapper: 7.5 taps a second
          m.hold("Canvas/CutButton", true);
          m.hold("Canvas/CutButton", false);
          m.button("Canvas/CutButton")->click();
        }
      } else if (frame > 60) {
        bot.act(m, frame);
      }
      m.e.runFrame();
      if (locked >= 0 && !rope->isPeach) {
        if (hold) m.hold("Canvas/CutButton", false);
        return m.manager()->TargetEnemy == 1 ? frame - locked : -1;
      }
    }
    return -2;
  };
  const int tapped = framesToCut(false, false), held = framesToCut(true, true);
  const int tappedWithSetting = framesToCut(true, false);
  std::printf("[ cut      ] six fast taps cut in %d frames, a held CUT in %d\n", tapped, held);
  EXPECT_GT(tapped, 0);
  // A held press repeats in the frame's updates, a tap lands at the next frame's start.
  EXPECT_NEAR(held, tapped, 1);
  EXPECT_EQ(tappedWithSetting, tapped) << "taps count the same with the setting on";
  EXPECT_EQ(framesToCut(false, true), -1)
      << "without the setting a hold is one press: the fight is lost";
}

// The sight of the player's kite, in a small scene: a camera, the kite and a house.
TEST(KiteSightTest, SeesTheKiteOnlyOnScreenAndNotBehindAHouse) {
  Engine e;
  GameObject* cam = e.create("Camera");
  cam->add<Camera>();
  GameObject* kite = e.create("Kite");
  auto& sight = e.create("Sight")->add<KiteSight>();
  sight.kite = kite;
  sight.occluders = {{{-2, 0, 8}, {2, 3, 12}}};  // a low house 10 in front of the camera
  const struct {
    Vec3 kite;
    bool onScreen, hidden;
  } cases[] = {
      {{0, 10, 20}, true, false},   // over the house
      {{0, 2, 20}, true, true},     // behind it
      {{0, 2, 5}, true, false},     // in front of it
      {{60, 0, 20}, false, false},  // far off to the side
      {{0, 0, -10}, false, false},  // behind the camera
  };
  for (const auto& c : cases) {
    kite->transform().setPosition(c.kite);
    e.runFrame();
    EXPECT_EQ(sight.onScreen(), c.onScreen) << c.kite.x << "," << c.kite.y << "," << c.kite.z;
    EXPECT_EQ(sight.hidden(), c.hidden) << c.kite.x << "," << c.kite.y << "," << c.kite.z;
    EXPECT_EQ(sight.seen(), c.onScreen && !c.hidden);
  }
}

// A cut kite's path, planned against strings at every angle the player's can take: it
// starts where the kite was cut, and nothing of it comes near the string left still.
TEST(CutKiteFallTest, ThePathStaysClearOfAStillString) {
  const Vec3 anchor{0, 11, 0};
  for (float degrees = 15; degrees <= 165; degrees += 10) {
    SCOPED_TRACE(degrees);
    const float a = degrees * kDeg2Rad;
    const Vec3 end = anchor + Vec3(std::cos(a), std::sin(a), 0) * 20.0f;
    for (const Vec3 cut : {end * 0.8f + Vec3(0, 0, 7), Vec3(10, 28, 8), Vec3(-10, 24, 8)}) {
      CutKiteFall fall;
      fall.plan(cut, anchor, end, PlayerRope::kFallingPathClearance, 7);
      EXPECT_EQ(fall.at(0), cut);
      EXPECT_TRUE(fall.clearOf(anchor, end, PlayerRope::kFallingPathClearance, 7));
      EXPECT_GT(fall.at(7).y, 12) << "still over the roofs when it goes";
    }
  }
}
