// The lucky wheel in the real menu scene: the steps and pauses of a spin, where it stops
// and what it pays, spins used up and given back, and the panel held open while it turns.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "frontend/TextTranslator.h"
#include "match/PlayerHealth.h"
#include "platform/Random.h"
#include "platform/Transform.h"
#include "platform/audio/Audio.h"
#include "platform/ui/PointerRouter.h"
#include "progress/KiteSelection.h"
#include "progress/SpinWheel.h"
#include "support/MenuFixture.h"

using namespace menutest;
namespace key = kites::prefs::key;

namespace {

// A seed whose first draw from [20, 30) is `steps`.
uint32_t seedFor(int steps) {
  for (uint32_t s = 1;; ++s) {
    eng::Random r(s);
    if (r.range(20, 30) == steps) return s;
  }
}

struct Wheel : MenuFixture {
  Wheel() { store().setInt(key::kLogin, 1); }
  SpinWheel& wheel() { return *engine.findObjectOfType<SpinWheel>(true); }
  // Starts a spin of `steps` steps and runs frames until it has paid; returns the frames.
  int spin(int steps) {
    engine.random().seed(seedFor(steps));
    wheel().StartSpin();
    EXPECT_TRUE(wheel().spinning());
    int n = 0;
    while (wheel().spinning() && n < 1000) {
      engine.runFrame();
      ++n;
    }
    EXPECT_EQ(wheel().lastSteps(), steps);
    return n;
  }
};

}  // namespace

TEST(SpinWheel, RoundingHalvesGoToTheEvenNeighbour) {
  EXPECT_EQ(SpinWheel::roundHalfEven(10.5), 10);
  EXPECT_EQ(SpinWheel::roundHalfEven(11.5), 12);
  EXPECT_EQ(SpinWheel::roundHalfEven(12.5), 12);
  EXPECT_EQ(SpinWheel::roundHalfEven(14.45), 14);
  EXPECT_EQ(SpinWheel::roundHalfEven(20.4), 20);
  EXPECT_EQ(SpinWheel::roundHalfEven(24.65), 25);
}

// Each spin from the angle the wheel has at that moment: duration to the frame (the
// pauses in 1/60 s frames), where it stops, and what lands.
TEST(SpinWheel, StepsPausesStopAndPrizeFromTheStartAngle) {
  struct Case {
    int steps;
    double seconds;
    int stopAt;  // degrees
  };
  // From 0: 24 steps stop at 0 (50 coins); then 21 more go on to 225 (a kite); then 26
  // go on to 90 + 225 = 315 (a thread); 29 from there: 315 + 225 = 180 (200 coins).
  const Case spins[] = {{24, 5.3, 0}, {21, 4.3, 225}, {26, 5.6, 315}, {29, 6.1, 180}};
  Wheel f;
  f.store().setInt(key::kSpin, 4);
  f.start();
  SpinWheel& w = f.wheel();
  int32_t coins = 0;
  int collected = 0;
  for (const Case& c : spins) {
    const int frames = f.spin(c.steps);
    EXPECT_EQ(frames, static_cast<int>(std::lround(c.seconds * 60))) << c.steps << " steps";
    EXPECT_EQ(w.finalAngleDegrees(), c.stopAt) << c.steps << " steps";
    EXPECT_FLOAT_EQ(w.SpinWheelButton->rotation, static_cast<float>(c.stopAt));
    EXPECT_EQ(f.store().getInt(key::kSpinWheelCollected), ++collected);
    coins += SpinWheel::prizeAt(c.stopAt).coins;
    EXPECT_EQ(f.store().getInt(key::kScore), coins);
  }
  EXPECT_EQ(f.store().getInt("Kite1"), 1) << "the kite prize";
  EXPECT_EQ(f.store().getInt("Threads1"), 1) << "the thread prize";
  EXPECT_EQ(f.store().getInt(key::kSpin), 0);
  EXPECT_EQ(f.text("Canvas/SpinWheelPanel/Dialog/SpinLeftText"), "0");
}

TEST(SpinWheel, AThreadPrizeIsOneCardThatNamesItAndLeavesTheNextSpinToTheFinger) {
  Wheel f;
  f.store().setInt(key::kSpin, 2);
  f.start();
  ASSERT_TRUE(f.click("Canvas/TopBar/SpinWheelOpen"));
  f.spin(23);  // from 0: stops at 315, the next locked thread
  ASSERT_EQ(f.store().getInt("Threads1"), 1);

  std::vector<std::string> cards;
  for (eng::Transform* t : f.obj("Canvas")->transform().children()) {
    eng::GameObject& o = t->gameObject();
    if (o.activeSelf() && o.get<eng::CloseOnBack>() && o.name() != "SpinWheelPanel")
      cards.push_back(o.name());
  }
  EXPECT_EQ(cards, std::vector<std::string>{"KiteWinPanel"});
  const auto [lo, hi] = PlayerHealth::healthRange(1);
  EXPECT_EQ(f.text("Canvas/KiteWinPanel/Dialog/WinText"),
            "New thread: health " + std::to_string(lo) + "\xE2\x80\x93" + std::to_string(hi - 1));

  ASSERT_TRUE(f.click("Canvas/KiteWinPanel/Dialog/UseWonPrize"));
  EXPECT_FALSE(f.shown("Canvas/KiteWinPanel"));
  EXPECT_EQ(f.store().getInt(key::kThreadTexture), 1);
  // What a finger on SPIN now reaches: the button, with nothing left over it.
  eng::Button* spin = f.button("Canvas/SpinWheelPanel/Dialog/StartSpin");
  eng::Widget* hit = eng::PointerRouter::controlFor(
      eng::PointerRouter::hitTest(f.engine, spin->canvasPos() + spin->size * 0.5f));
  EXPECT_EQ(hit, spin);
}

TEST(SpinWheel, ASpinIsUsedUpAtOnceAndNinetyDegreesPaysNothing) {
  Wheel f;
  f.store().setInt(key::kSpin, 1);
  f.start();
  SpinWheel& w = f.wheel();
  f.engine.random().seed(seedFor(26));  // from 0: stops at 90
  w.StartSpin();
  EXPECT_EQ(f.store().getInt(key::kSpin), 0);
  EXPECT_FALSE(w.SpinWheelButton->interactable);
  EXPECT_FALSE(f.button("Canvas/SpinWheelPanel/Dialog/StartSpin")->interactable);
  w.StartSpin();  // nothing held, and one is turning: nothing happens
  while (w.spinning()) f.engine.runFrame();
  EXPECT_EQ(w.finalAngleDegrees(), 90);
  EXPECT_EQ(f.store().getInt(key::kScore), 0);
  EXPECT_EQ(f.store().getInt(key::kSpinWheelCollected), 0);
  EXPECT_EQ(f.store().getInt(key::kSpin), 0);

  // No spins: StartSpin does nothing at all.
  w.StartSpin();
  EXPECT_FALSE(w.spinning());
}

TEST(SpinWheel, FortyFiveDegreesGivesTheSpinBack) {
  Wheel f;
  f.store().setInt(key::kSpin, 1);
  f.start();
  SpinWheel& w = f.wheel();
  f.spin(25);  // from 0: stops at 45
  EXPECT_EQ(w.finalAngleDegrees(), 45);
  EXPECT_EQ(f.store().getInt(key::kSpin), 1);
  EXPECT_TRUE(w.SpinWheelButton->interactable);
  EXPECT_EQ(f.store().getInt(key::kSpinWheelCollected), 1);
}

TEST(SpinWheel, KitePrizeWithEveryKiteOwnedStillCounts) {
  Wheel f;
  f.store().setInt(key::kSpin, 1);
  for (int i = 0; i < 35; ++i) f.store().setInt("Kite" + std::to_string(i), 1);
  f.start();
  f.spin(21);  // from 0: stops at 225
  auto& shop = *f.engine.findObjectOfType<KiteSelection>(true);
  EXPECT_FALSE(shop.KiteWinPanel->activeSelf());
  EXPECT_EQ(f.store().getInt(key::kSpinWheelCollected), 1);
}

TEST(SpinWheel, ThirdPrizeOfAFreshStoreAsksForTheAchievementCheck) {
  Wheel f;
  f.store().setInt(key::kSpin, 3);
  f.start();
  // The collector achievement (third prize) shows that each prize asked for the check.
  const std::string collector = kites::prefs::indexed(key::kUnlockedAchievementPrefix, 6);
  for (int prize = 1; prize <= 3; ++prize) {
    f.spin(24);  // 0, then 0 + 3 turns: 50 coins each time
    EXPECT_EQ(f.store().getInt(collector), prize == 3 ? 1 : 0) << "after prize " << prize;
  }
  EXPECT_EQ(f.store().getInt(key::kSpinWheelCollected), 3);
  EXPECT_EQ(f.store().getInt(key::kScore), 150);
}

TEST(SpinWheel, PanelCannotBeLeftWhileTheWheelTurnsAndSoundsPlay) {
  Wheel f;
  f.store().setInt(key::kSpin, 2);
  f.start();
  ASSERT_TRUE(f.click("Canvas/TopBar/SpinWheelOpen"));
  ASSERT_TRUE(f.shown("Canvas/SpinWheelPanel"));
  f.engine.random().seed(seedFor(24));
  ASSERT_TRUE(f.click("Canvas/SpinWheelPanel/Dialog/SpinWheelButton"));
  f.frames(30);
  EXPECT_FALSE(f.click("Canvas/SpinWheelPanel/Dialog/Close"));
  EXPECT_TRUE(f.shown("Canvas/SpinWheelPanel"));
  auto sources = f.obj("Canvas/SpinWheelPanel/Dialog/SpinWheelButton")->getAll<eng::AudioSource>();
  ASSERT_EQ(sources.size(), 2u);
  EXPECT_EQ(sources[0]->clip, "wheel_spin");
  EXPECT_TRUE(sources[0]->loop);
  EXPECT_EQ(sources[0]->playCount(), 1);
  f.frames(300);
  EXPECT_FALSE(f.wheel().spinning());
  EXPECT_FALSE(sources[0]->loop) << "the loop ends its last pass";
  EXPECT_EQ(sources[1]->clip, "coin");
  EXPECT_EQ(sources[1]->playCount(), 1);
  EXPECT_TRUE(f.click("Canvas/SpinWheelPanel/Dialog/Close"));
  EXPECT_FALSE(f.shown("Canvas/SpinWheelPanel"));
}

TEST(SpinWheel, SpinsStopAtTheLimitInsteadOfWrapping) {
  Wheel f;
  f.store().setInt(key::kSpin, std::numeric_limits<int32_t>::max() - 1);
  f.start();
  f.wheel().GiveSpinWheels(3);
  EXPECT_EQ(f.store().getInt(key::kSpin), std::numeric_limits<int32_t>::max());
}

// The words on each segment name the prize that segment pays, in the player's language,
// and turn with the wheel: the segment under the pointer has its words upright at the top.
TEST(SpinWheel, WordsNameEachSegmentsPrizeAndTurnWithTheWheel) {
  Wheel f;
  f.store().setInt(key::kSpin, 1);
  f.start();
  ASSERT_TRUE(f.click("Canvas/TopBar/SpinWheelOpen"));
  f.frames(2);
  const std::string at = "Canvas/SpinWheelPanel/Dialog/SpinWheelButton/";
  auto key = [&](const std::string& name) {
    const TextTranslator* t = f.obj(at + name)->get<TextTranslator>();
    return t ? t->key : std::string("(none)");
  };
  auto text = [&](const std::string& name) { return f.obj(at + name)->get<eng::Label>()->text; };
  for (int k = 0; k < 8; ++k) {
    const std::string word = "Word" + std::to_string(k), unit = "Unit" + std::to_string(k);
    const SpinWheel::Prize p = SpinWheel::prizeAt(k * 45);
    SCOPED_TRACE("segment " + std::to_string(k));
    switch (p.kind) {
      case SpinWheel::Prize::kCoins:
        EXPECT_EQ(text(word), std::to_string(p.coins));
        EXPECT_EQ(key(unit), "wheel_coins");
        EXPECT_EQ(text(unit), "COINS");
        break;
      case SpinWheel::Prize::kExtraSpin:
        EXPECT_EQ(text(word), "+1");
        EXPECT_EQ(key(unit), "wheel_spin");
        break;
      case SpinWheel::Prize::kNothing:
        EXPECT_EQ(key(word), "wheel_no_luck_1");
        EXPECT_EQ(key(unit), "wheel_no_luck_2");
        break;
      case SpinWheel::Prize::kKite:
        EXPECT_EQ(key(word), "wheel_new_kite_1");
        EXPECT_EQ(key(unit), "wheel_new_kite_2");
        break;
      case SpinWheel::Prize::kThread:
        EXPECT_EQ(key(word), "wheel_new_thread_1");
        EXPECT_EQ(key(unit), "wheel_new_thread_2");
        break;
    }
  }

  f.spin(23);
  f.frames(1);
  const eng::Button& wheel = *f.button("Canvas/SpinWheelPanel/Dialog/SpinWheelButton");
  const int under = static_cast<int>(std::lround(wheel.rotation)) / 45;
  ASSERT_NE(under, 0) << "a spin that leaves the wheel turned";
  for (const std::string name : {"Word", "Unit"}) {
    const eng::Label& l = *f.obj(at + name + std::to_string(under))->get<eng::Label>();
    const eng::Vec2 centre = l.pos + l.size * 0.5f;
    EXPECT_NEAR(centre.x, wheel.size.x * 0.5f, 0.01f) << name;
    EXPECT_LT(centre.y, wheel.size.y * 0.5f - 80) << name;
    EXPECT_NEAR(std::remainder(l.rotation, 360.0f), 0.0f, 0.01f) << name;
    EXPECT_LT(l.color.a, 1.0f) << name << ": the last spin is used, so the words fade";
  }
}
