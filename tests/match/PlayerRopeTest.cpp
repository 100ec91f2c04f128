// The player's string and the kite fight, on the small fight scene. Contacts are handed
// to the string directly; the replays cover them through the physics world.
#include <gtest/gtest.h>

#include <cmath>

#include "FightFixture.h"

using namespace fight_test;

namespace {

void expectNear(Vec3 a, Vec3 b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

// The ends of a segment's box along its own y axis.
void expectSpans(GameObject* holder, Vec3 p, Vec3 m) {
  // The body is at y 1 in its holder with a y scale of 1, as the next test pins, so without a
  // rotation of its own its ends lie at 0.5 and 1.5 there. The holder's position, rotation and
  // scale must bring them onto p and m.
  const Transform& t = holder->child(0)->transform();
  expectNear(t.transformPoint({0, -0.5f, 0}), p);
  expectNear(t.transformPoint({0, 0.5f, 0}), m);
}

}  // namespace

TEST(PlayerRope, BuildsItsStringOnceInTheStoredThread) {
  Fight f({.thread = 3, .points = 3});
  f.frames(3);
  const auto& holders = f.rope->holders();
  ASSERT_EQ(holders.size(), 3u);
  for (size_t i = 0; i < holders.size(); ++i) {
    SCOPED_TRACE(i);
    GameObject* holder = holders[i].get();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->name(), "PlayerRope #" + std::to_string(i));
    EXPECT_EQ(holder->parent(), f.kite);
    ASSERT_EQ(holder->transform().childCount(), 1u);
    GameObject* body = holder->child(0);
    // The first segment alone is tagged, put on layer 2 and given a collider, so one box stands
    // for the whole string in contacts and the others are there to be drawn.
    const bool first = i == 0;
    EXPECT_EQ(holder->tag(), first ? "Player" : "Untagged");
    EXPECT_EQ(body->tag(), first ? "Player" : "Untagged");
    EXPECT_EQ(holder->layer(), first ? 2 : 0);
    EXPECT_EQ(body->layer(), first ? 2 : 0);
    EXPECT_EQ(body->transform().localPosition(), Vec3(0, 1, 0));
    EXPECT_EQ(body->transform().localScale(), Vec3(0.05f, 1, 0.05f));
    auto* renderer = body->get<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->material(), f.threads[3].get());
    auto* box = body->get<BoxCollider>();
    EXPECT_EQ(box != nullptr, first);
    if (box) {
      EXPECT_TRUE(box->isTrigger);
      EXPECT_EQ(box->attachedBody(), f.kiteBody) << "its contacts reach the kite's behaviours";
    }
    expectSpans(holder, f.rope->points[i]->transform().position(),
                f.kitePoint->transform().position());
  }
  EXPECT_EQ(f.rope->selectedThreadTex, 3);
  EXPECT_EQ(f.kitePoint->get<MeshRenderer>()->material(), f.threads[3].get());
  // The reel shows the thread on its second material, a copy of its own.
  ASSERT_EQ(f.reel->materials.size(), 2u);
  EXPECT_EQ(f.reel->material(0), f.reelWood.get());
  EXPECT_EQ(f.reel->material(1)->texture.name, "thread_3");
  // The reel's thread material is copied before it gets the new texture, so the one it came from
  // must keep its picture. Otherwise other users of the same material would change with it.
  EXPECT_EQ(f.reelThread->texture.name, "reel_default");

  // Laid out every frame as the kite moves; no segment is added.
  f.kite->transform().setPosition({-6, 20, 3});
  f.frames(1);
  EXPECT_EQ(f.kite->transform().childCount(), 1u + 3u) << "the kite point and three holders";
  for (size_t i = 0; i < holders.size(); ++i)
    expectSpans(holders[i].get(), f.rope->points[i]->transform().position(),
                f.kitePoint->transform().position());
}

// A stored thread the list has no material for (an old or foreign save) must not end
// the match: an error line, and the best thread's look, as the health table does.
TEST(PlayerRope, AStoredThreadWithoutAMaterialFallsBackToTheLast) {
  // The valid indexes are 0 to 5, the last being thread_5, so 6 is the first one past the end and
  // -1 lies before the start.
  for (int thread : {6, 7, -1, 1000}) {
    SCOPED_TRACE(thread);
    LogCapture log;
    Fight f({.thread = thread});
    f.frames(2);
    EXPECT_EQ(f.rope->holders()[0]->child(0)->get<MeshRenderer>()->material(),
              f.threads.back().get());
    EXPECT_EQ(f.reel->material(1)->texture.name, "thread_5");
    // One error for the two frames: the fallback is reported once, not on each frame.
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find("ThreadTexture " + std::to_string(thread)), std::string::npos);
    EXPECT_EQ(f.e.store().getInt("ThreadTexture"), thread) << "the save is left as it is";
    EXPECT_GE(f.health->randHealth, 400);
  }
  // No thread materials at all: the string is drawn plain.
  Fight f;
  f.rope->ThreadMaterial.clear();
  EXPECT_EQ(f.rope->threadMaterial(0), nullptr);
}

TEST(PlayerRope, IgnoresContactsInTheFirstSecondOfGameTime) {
  Fight f;
  f.frames(30);
  EXPECT_TRUE(f.rope->isStart);
  f.entangle();
  EXPECT_FALSE(f.rope->isPeach);
  // Paused, the first second stands still.
  f.e.setTimeScale(0);
  f.frames(120);
  EXPECT_TRUE(f.rope->isStart);
  f.e.setTimeScale(1);
  // At 60 frames a second, 30 before the pause and 31 after it make 61, just over one second. The
  // 120 paused frames add nothing.
  f.frames(31);
  EXPECT_FALSE(f.rope->isStart);
  f.entangle();
  EXPECT_TRUE(f.rope->isPeach);
}

TEST(PlayerRope, AnEnemyContactFreezesBothKitesAndShowsTheCutButton) {
  for (int vibrationSetting : {0, 1}) {
    SCOPED_TRACE(vibrationSetting);
    Fight f;
    // 0 stands for vibration switched on: it gives one vibration for the contact, and 1 gives
    // none. The setting is stored after the fight is built, so a value read during construction
    // would be too old.
    f.e.store().setInt("Vibration", vibrationSetting);
    f.warmUp();
    f.entangle();
    EXPECT_TRUE(f.rope->isPeach);
    EXPECT_TRUE(f.rope->isWaitTime);
    EXPECT_TRUE(f.kiteBody->isKinematic());
    EXPECT_TRUE(f.opponents[0].body->isKinematic());
    EXPECT_FALSE(f.opponents[1].body->isKinematic());
    EXPECT_EQ(f.vibrations(), vibrationSetting == 0 ? 1 : 0);
    for (GameObject* b : f.flightButtons) EXPECT_FALSE(f.showing(b));
    EXPECT_TRUE(f.showing(f.cutButton));
    EXPECT_EQ(f.rope->KiteOnPech(), &f.opponents[0].segment()->gameObject());
    // The string now ends at the touched point of the opponent's string.
    f.frames(1);
    EXPECT_EQ(f.rope->mainPoint, f.rope->KiteOnPech());
    expectSpans(f.rope->holders()[0].get(), f.rope->points[0]->transform().position(),
                f.rope->KiteOnPech()->transform().position());
  }
}

TEST(PlayerRope, OtherContactsStartNothing) {
  Fight f;
  f.warmUp();
  GameObject* roof = f.e.create("Roof");
  roof->setTag("Wall");
  f.rope->onTriggerEnter(roof->add<BoxCollider>());
  EXPECT_FALSE(f.rope->isPeach);
  EXPECT_FALSE(f.rope->isInCollider());
  EXPECT_TRUE(f.showing(f.flightButtons[0]));
}

TEST(PlayerRope, AFightLastsTheSameTimeAtAnyFrameRate) {
  // 0.9 per 1/60 s: a fight is decided by time, not by how fast the screen redraws.
  double lasted[2] = {};
  const double steps[2] = {1.0 / 60, 1.0 / 120};
  for (int i = 0; i < 2; ++i) {
    // The same seed gives both runs the same health, so their times can be compared with each
    // other.
    Fight f({.thread = 2, .seed = 9});
    f.warmUp();
    f.entangle();
    double t = 0;
    while (f.rope->isPeach && t < 20) {
      f.e.runFrame(steps[i]);
      t += steps[i];
    }
    lasted[i] = t;
    // 0.9 in 1/60 s is 54 a second, so a health of 432 would last 8 s. One 60th of a second is
    // allowed because a fight can end only on a frame.
    EXPECT_NEAR(t, f.health->randHealth / (0.9 * 60), 1.0 / 60) << "at 1/" << 1 / steps[i] << " s";
  }
  EXPECT_NEAR(lasted[0], lasted[1], 1.0 / 60);
}

// A pause never decides a fight: the bar holds, and CUT does nothing under the card.
TEST(PlayerRope, APausedFightNeitherDrainsNorCuts) {
  Fight f;
  f.warmUp();
  f.entangle();
  f.frames(10);
  const float before = f.bar->value();
  f.cut(3);
  f.manager->PausePress();
  f.frames(600);  // far longer than any health lasts
  EXPECT_EQ(f.bar->value(), before);
  EXPECT_TRUE(f.rope->isPeach);
  f.cut(3);
  EXPECT_EQ(f.rope->count(), 3) << "taps under the pause card count for nothing";
  EXPECT_EQ(f.manager->TargetEnemy, 0);
  f.manager->ResumePress();
  // The three taps before the pause still count, so these three make six. Had the taps under the
  // card counted too, the opponent would have been cut there.
  f.cut(3);
  EXPECT_FALSE(f.rope->isPeach);
  EXPECT_EQ(f.manager->TargetEnemy, 1);
}

TEST(PlayerRope, SixPressesCutTheOpponent) {
  Fight f;
  f.warmUp();
  // Starting from 4 shows that the cut adds to the stored total, 4 to 5, and does not overwrite
  // it.
  f.e.store().setInt("TotalKiteCut", 4);
  f.entangle();
  f.frames(20);
  Opponent& op = f.opponents[0];
  // Read before the cut, since the falling kite must appear here, while the opponent later returns
  // at the first point of its own string.
  const Vec3 where = op.kite->transform().position();
  f.cut(5);
  EXPECT_TRUE(f.rope->isPeach) << "five presses only count";
  EXPECT_EQ(f.rope->count(), 5);
  EXPECT_EQ(f.fallingKitesMade, 0);
  f.cut(1);

  EXPECT_FALSE(f.rope->isPeach);
  EXPECT_EQ(f.rope->count(), 0);
  EXPECT_FALSE(op.animator->enabled());
  EXPECT_FALSE(op.kite->activeSelf());
  EXPECT_FALSE(op.body->isKinematic());
  EXPECT_EQ(f.rope->cutKite(), op.kite);
  auto falling = f.fallingKites();
  ASSERT_EQ(falling.size(), 1u);
  expectNear(falling[0]->transform().position(), where);
  EXPECT_EQ(falling[0]->transform().rotation(), identityQuat());
  EXPECT_EQ(falling[0]->child(0)->get<SpriteRenderer>()->picture.name, "kite_10");
  EXPECT_EQ(f.manager->TargetEnemy, 1);
  EXPECT_EQ(f.manager->score, 10);
  EXPECT_EQ(f.e.store().getInt("TotalKiteCut"), 5);
  for (GameObject* b : f.flightButtons) EXPECT_TRUE(f.showing(b));
  EXPECT_FALSE(f.showing(f.cutButton));
  EXPECT_FALSE(f.kiteBody->isKinematic());
  // The bar is filled again at once for the next fight, but isWaitTime stays set, so no string can
  // lock until the opponent flies again.
  EXPECT_EQ(f.bar->value(), static_cast<float>(f.health->randHealth));
  EXPECT_TRUE(f.rope->isWaitTime);

  // The opponent flies again 7 s of game time later; a pause holds the timer.
  f.frames(300);
  f.e.setTimeScale(0);
  f.frames(600);
  EXPECT_FALSE(op.kite->activeSelf());
  f.e.setTimeScale(1);
  // 300 and 119 make 419 frames of game time, one short of 7 s at 60 a second; the 600 paused ones
  // do not count. The single frame run next is the 420th.
  f.frames(119);
  EXPECT_FALSE(op.kite->activeSelf());
  EXPECT_TRUE(f.rope->isWaitTime);
  f.frames(1);
  EXPECT_TRUE(op.kite->activeSelf());
  EXPECT_FALSE(f.rope->isWaitTime);
  expectNear(op.kite->transform().position(), op.rope->points[0]->transform().position());
  // ... and can be fought again at once.
  f.entangle();
  EXPECT_TRUE(f.rope->isPeach);
}

TEST(PlayerRope, AnotherStringWithinSevenSecondsOfACutStartsNothing) {
  Fight f;
  f.warmUp();
  f.entangle(0);
  f.cut();
  // This runs 418 of the 420 frames, so the second string touches two frames before the wait ends.
  // That contact has no effect, so it is handed over again once the wait is over.
  f.frames(60 * 7 - 2);
  f.entangle(1);
  EXPECT_FALSE(f.rope->isPeach);
  EXPECT_FALSE(f.opponents[1].body->isKinematic());
  f.frames(2);
  f.entangle(1);
  EXPECT_TRUE(f.rope->isPeach);
  EXPECT_EQ(f.rope->KiteOnPech(), &f.opponents[1].segment()->gameObject());
}

TEST(PlayerRope, AnotherStringDuringAnEntanglementStartsNothing) {
  Fight f;
  f.warmUp();
  f.entangle(0);
  f.entangle(1);
  EXPECT_EQ(f.rope->KiteOnPech(), &f.opponents[0].segment()->gameObject());
  EXPECT_FALSE(f.opponents[1].body->isKinematic());
  EXPECT_EQ(f.vibrations(), 1);
}

TEST(PlayerRope, AnEmptyBarEndsACareerLevel) {
  Fight f;
  f.warmUp();
  f.entangle();
  // Five taps are one short of a cut, which lets a check below see that the end of the fight
  // resets the count from 5 to 0.
  f.cut(5);
  // The frames needed are this health divided by 0.9, rounded up. Taking off 1e-4 first keeps a
  // tiny floating-point excess from adding a frame: 450 / 0.9 is 500 and must not become 501,
  // while 400 / 0.9 is 444.4 and still gives 445.
  const int budget = f.health->randHealth;
  int drained = 0;
  while (f.rope->isPeach && drained < 1000) {
    f.frames(1);
    ++drained;
  }
  // 0.9 per frame from the start health, the last step landing at or below 0.
  EXPECT_EQ(drained, static_cast<int>(std::ceil(budget / 0.9 - 1e-4)));
  EXPECT_TRUE(f.showing(f.manager->GameOverMenu));
  EXPECT_EQ(f.e.store().getInt("FailedTimes"), 1);
  EXPECT_EQ(f.e.timeScale(), 0);
  EXPECT_EQ(f.rope->count(), 0);
  EXPECT_FALSE(f.showing(f.cutButton));
  // The match is over: the kite stays frozen and the flight buttons hidden.
  EXPECT_TRUE(f.kiteBody->isKinematic());
  for (GameObject* b : f.flightButtons) EXPECT_FALSE(f.showing(b));
}

// The tutorial holds off every game over; a lost fight under it must not leave the kite
// frozen with no buttons.
TEST(PlayerRope, AFightLostUnderTheTutorialFreesTheKite) {
  LogCapture log;
  Fight f;
  f.manager->Tutorial->setActive(true);
  f.warmUp();
  f.entangle();
  f.cut(4);
  while (f.rope->isPeach) f.frames(1);
  EXPECT_FALSE(f.showing(f.manager->GameOverMenu));
  EXPECT_EQ(f.e.timeScale(), 1);
  EXPECT_FALSE(f.kiteBody->isKinematic());
  for (GameObject* b : f.flightButtons) EXPECT_TRUE(f.showing(b));
  EXPECT_FALSE(f.showing(f.cutButton));
  EXPECT_TRUE(f.rope->isWaitTime) << "a moment's grace before the next lock";
  EXPECT_EQ(f.rope->count(), 0);
  EXPECT_EQ(f.bar->value(), static_cast<float>(f.health->randHealth));
  EXPECT_EQ(f.manager->OpScore, 0);
  f.frames(static_cast<int>(PlayerRope::kLostGraceSeconds * 60));
  EXPECT_FALSE(f.rope->isWaitTime);
}

TEST(PlayerRope, ALostTimedEntanglementGivesTheOpponentAPointAndPlayGoesOn) {
  Fight f({.gameMode = 1});
  f.warmUp();
  f.entangle();
  // Five taps, one short, so that a count carried into the next fight would show up below as a cut
  // on its first tap.
  f.cut(5);
  while (f.rope->isPeach) f.frames(1);

  EXPECT_EQ(f.manager->OpScore, 1);
  EXPECT_FALSE(f.showing(f.manager->GameOverMenu));
  EXPECT_EQ(f.e.timeScale(), 1);
  EXPECT_EQ(f.rope->count(), 0);
  EXPECT_FALSE(f.showing(f.cutButton));
  for (GameObject* b : f.flightButtons) EXPECT_TRUE(f.showing(b));
  EXPECT_EQ(f.bar->value(), static_cast<float>(f.health->randHealth));
  EXPECT_FALSE(f.kiteBody->isKinematic());
  EXPECT_FALSE(f.opponents[0].body->isKinematic()) << "the opponent flies on";

  // No input: neither string can lock again within the grace, however they touch.
  const int grace = static_cast<int>(PlayerRope::kLostGraceSeconds * 60);
  // Both strings touch two frames before the grace ends, and the two frames after that use it up.
  // Neither contact may lock or cost a point.
  f.frames(grace - 2);
  f.entangle(0);
  f.entangle(1);
  EXPECT_FALSE(f.rope->isPeach);
  EXPECT_EQ(f.manager->OpScore, 1);
  f.frames(2);
  EXPECT_FALSE(f.rope->isWaitTime);

  // The press count starts again: five presses of the next entanglement do not cut.
  f.entangle(1);
  ASSERT_TRUE(f.rope->isPeach);
  f.cut(5);
  EXPECT_TRUE(f.rope->isPeach);
  EXPECT_EQ(f.fallingKitesMade, 0);
  f.cut(1);
  EXPECT_FALSE(f.rope->isPeach);
  EXPECT_EQ(f.manager->TargetEnemy, 1);
}

TEST(PlayerRope, TheOpponentAnswersALostEntanglementWithAnEmojiHalfTheTime) {
  int shown = 0;
  constexpr int kRuns = 40;
  // The seeds are fixed, so the runs give the same draws each time and the test does not fail by
  // chance.
  for (uint32_t seed = 1; seed <= kRuns; ++seed) {
    SCOPED_TRACE(seed);
    LogCapture log;
    Fight f({.gameMode = 1, .seed = seed});
    f.warmUp();
    f.entangle();
    while (f.rope->isPeach) f.frames(1);
    const int draw = f.rope->imojiNmbr();
    ASSERT_TRUE(draw == 1 || draw == 2);
    EXPECT_TRUE(log.hasInfo("opponent chat draw " + std::to_string(draw)));
    GameObject* bubble = &f.chatScript->OpImojiToShow->gameObject();
    EXPECT_EQ(f.showing(bubble), draw == 2);
    if (draw != 2) continue;
    ++shown;
    const std::string& pic = f.chatScript->OpImojiToShow->picture.name;
    EXPECT_TRUE(pic >= "emoji_0" && pic <= "emoji_4") << pic << ": only the first five";
    // The bubble stays for 240 frames, 4 s at 60 a second: still there after 239, gone on the
    // next.
    f.frames(239);
    EXPECT_TRUE(f.showing(bubble));
    f.frames(1);
    EXPECT_FALSE(f.showing(bubble));
  }
  // Half of the 40 runs would be 20; a count from 11 to 29 passes.
  EXPECT_GT(shown, kRuns / 4);
  EXPECT_LT(shown, kRuns * 3 / 4);
}

TEST(PlayerRope, ACrashZoneEndsTheMatchThreeSecondsAfterEachEntry) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, bool>> steps;  // frame from the first entry, enter or leave
    bool over;
  };
  // Every entry starts a check 180 frames later that ends the match if the kite is inside at that
  // moment. In the third case the check from frame 0 comes at 180, and the kite has been back
  // since 120, so the match ends. In the fourth it is outside at 180; the entry at 200 is checked
  // at 380, after it left at 260.
  const Case cases[] = {
      {"stays in", {{0, true}}, true},
      {"leaves in time", {{0, true}, {170, false}}, false},
      {"leaves and comes back before the first check", {{0, true}, {60, false}, {120, true}}, true},
      {"comes back after the first check, then leaves",
       {{0, true}, {60, false}, {200, true}, {260, false}},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fight f;
    f.warmUp();
    GameObject* zone = f.e.create("Too Low");
    zone->setTag("Finish");
    // Placed far away so that the physics world adds no contacts of its own to those handed over
    // here.
    zone->transform().setPosition({500, 0, 0});
    auto& box = zone->add<BoxCollider>();
    box.isTrigger = true;
    int frame = 0;
    int entries = 0;
    for (auto [at, enter] : c.steps) {
      f.frames(at - frame);
      frame = at;
      if (enter) {
        f.rope->onTriggerEnter(box);
        ++entries;
      } else {
        f.rope->onTriggerLeave(box);
      }
    }
    f.frames(600 - frame);
    EXPECT_EQ(f.showing(f.manager->GameOverMenu), c.over);
    EXPECT_EQ(f.vibrations(), entries);
    if (c.over) {
      EXPECT_EQ(f.e.store().getInt("FailedTimes"), 1) << "one game over however many checks";
    }
  }
}

TEST(PlayerRope, ACrashCheckWaitsInGameTime) {
  Fight f;
  f.warmUp();
  GameObject* zone = f.e.create("Too Far");
  zone->setTag("Finish");
  auto& box = zone->add<BoxCollider>();
  box.isTrigger = true;
  zone->transform().setPosition({500, 0, 0});
  f.rope->onTriggerEnter(box);
  f.frames(100);
  f.e.setTimeScale(0);
  f.frames(500);
  EXPECT_FALSE(f.showing(f.manager->GameOverMenu));
  f.e.setTimeScale(1);
  // 100 and 79 make 179 frames; the 180th completes the 3 s. The 500 frames at time scale 0 are
  // not counted.
  f.frames(79);
  EXPECT_FALSE(f.showing(f.manager->GameOverMenu));
  f.frames(1);
  EXPECT_TRUE(f.showing(f.manager->GameOverMenu));
}

TEST(PlayerRope, ACatchCreditsTheMultiplierOnceAndShowsTheNotice) {
  Fight f;
  f.warmUp();
  // The multiplier is worth 10 points a step, so 3 gives 30. The catch sets it back to 0, which is
  // why the second one below adds nothing.
  f.rope->CaughtKiteNumbers = 3;
  f.rope->KiteCaught();
  EXPECT_EQ(f.manager->score, 30);
  EXPECT_EQ(f.rope->CaughtKiteNumbers, 0);
  EXPECT_TRUE(f.showing(f.collected));
  f.frames(119);
  EXPECT_TRUE(f.showing(f.collected));
  f.frames(1);
  EXPECT_FALSE(f.showing(f.collected));
  // With the multiplier at 0: the notice, and nothing added.
  f.rope->KiteCaught();
  EXPECT_EQ(f.manager->score, 30);
  EXPECT_TRUE(f.showing(f.collected));
  f.frames(120);
  EXPECT_FALSE(f.showing(f.collected));
}

TEST(PlayerRope, TheHealthBarWarnsWhenLowAndIsFullColouredAgainAfterTheFight) {
  Fight f;
  f.warmUp();
  f.entangle();
  f.frames(1);
  // Alpha is not compared, so a fade of the bar would not count as a change of colour.
  auto same = [](Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b; };
  EXPECT_TRUE(same(f.bar->fill, f.health->fullColor));
  while (f.bar->value() >= f.health->lowBelow * f.health->randHealth) f.frames(1);
  // One more frame gives the colour time to follow the value that has just dropped below the
  // limit.
  f.frames(1);
  EXPECT_TRUE(same(f.bar->fill, f.health->lowColor));
  f.cut();
  f.frames(1);
  EXPECT_TRUE(same(f.bar->fill, f.health->fullColor));
}
