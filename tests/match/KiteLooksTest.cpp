/*
 * Checks which picture and tail a kite gets from the stored choice, and how random kites pick a
 * picture. PlayerKite writes the choice to the store and then loads a scene with a KiteTextures
 * component, so the result can be read as soon as it is built. ErrorLines collects logged errors
 * meanwhile and must exist before the scene loads, since that is when the components report a bad
 * number or an empty list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "match/KiteTextures.h"
#include "match/RandomKites.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/render/Renderers.h"
#include "platform/store/ProgressStore.h"
#include "scenes/Content.h"

using namespace eng;

namespace {

using Tail = KiteTextures::Tail;

struct PlayerKite {
  Engine e;
  SpriteRenderer* sprite = nullptr;
  KiteTextures* looks = nullptr;
  GameObject* tails[4] = {};  // red, yellow, black, blue

  explicit PlayerKite(int stored, bool player = true) {
    // Written before the load, because the component reads the choice while the scene starts. The
    // sentinel leaves the key out altogether, as in a new save.
    if (stored != kNotStored) e.store().setInt("KiteTexture", stored);
    e.addScene("kite", [&](Engine& en) {
      GameObject* picture = en.create("Picture");
      sprite = &picture->add<SpriteRenderer>();
      // A name that no case expects from the picture list, so a test can tell whether the
      // component replaced the picture.
      sprite->picture = {"placeholder"};
      for (int i = 0; i < 4; ++i) {
        tails[i] = en.create("Tail " + std::to_string(i), picture);
        // Hidden at first, so a tail seen later was switched on by the component.
        tails[i]->setActive(false);
      }
      looks = &picture->add<KiteTextures>();
      looks->isPlayerTex = player;
      looks->kiteTextures = kites::content::kitePictures();
      looks->RedTail = tails[0];
      looks->YellowTail = tails[1];
      looks->BlackTail = tails[2];
      looks->BlueTail = tails[3];
    });
    e.loadSceneNow(0);
  }
  std::vector<bool> shown() const {
    return {tails[0]->activeSelf(), tails[1]->activeSelf(), tails[2]->activeSelf(),
            tails[3]->activeSelf()};
  }
  static constexpr int kNotStored = -1000;
};

// Holds the errors logged during its lifetime. The sink points at this object, so the destructor
// has to remove it before the list goes away, and it also turns normal logging back on for later
// tests.
struct ErrorLines {
  std::vector<std::string> lines;
  ErrorLines() {
    // Keeps the expected errors out of the test output; the sink still receives them.
    log::setQuiet(true);
    log::setSink([this](log::Level level, const std::string& line) {
      if (level == log::Level::kError) lines.push_back(line);
    });
  }
  ~ErrorLines() {
    log::setSink({});
    log::setQuiet(false);
  }
};

}  // namespace

TEST(KiteTextures, TailTable) {
  const std::vector<int> red = {0, 1, 2, 14, 21, 23};
  const std::vector<int> yellow = {3, 5, 7, 8, 11, 16, 34};
  const std::vector<int> blue = {4, 17, 22, 29, 32};
  auto in = [](const std::vector<int>& v, int i) {
    return std::find(v.begin(), v.end(), i) != v.end();
  };
  // Runs past both ends of the picture list to show that unknown numbers get the black tail. The
  // three lists share no number, so the order of the checks below does not matter.
  for (int i = -2; i <= 40; ++i) {
    SCOPED_TRACE(i);
    Tail want = in(red, i)      ? Tail::kRed
                : in(yellow, i) ? Tail::kYellow
                : in(blue, i)   ? Tail::kBlue
                                : Tail::kBlack;
    EXPECT_EQ(KiteTextures::tailFor(i), want);
  }
}

TEST(KiteTextures, ShowsTheStoredKiteWithItsTail) {
  struct Case {
    int stored;
    const char* picture;
    std::vector<bool> tails;
  };
  const Case cases[] = {
      {PlayerKite::kNotStored, "kite_0", {true, false, false, false}},
      {34, "kite_34", {false, true, false, false}},
      {29, "kite_29", {false, false, false, true}},
      {6, "kite_6", {false, false, true, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    PlayerKite k(c.stored);
    EXPECT_EQ(k.sprite->picture.name, c.picture);
    EXPECT_EQ(k.shown(), c.tails);
  }

  PlayerKite other(34, false);  // not the player's picture: reads the choice only
  // The choice is still read when the picture is not the player's, but neither the sprite nor the
  // tails are touched.
  EXPECT_EQ(other.looks->selectedKiteTex, 34);
  EXPECT_EQ(other.sprite->picture.name, "placeholder");
  EXPECT_EQ(other.shown(), std::vector<bool>(4, false));
}

TEST(KiteTextures, StoredKiteOutsideThePictureListFliesTheStarterKite) {
  // The list ends at kite 34, so 35 is the first number past it; the others cover negative and
  // very large values.
  for (int stored : {35, -3, 1000000}) {
    SCOPED_TRACE(stored);
    ErrorLines errors;
    PlayerKite k(stored);
    EXPECT_EQ(k.sprite->picture.name, "kite_0");
    // The tail follows the stored number and not the picture shown: kite 0 chosen normally has a
    // red tail, while 35 is in no colour list and gives black.
    EXPECT_EQ(k.shown(), (std::vector<bool>{false, false, true, false}));  // black tail
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find(std::to_string(stored)), std::string::npos);
    EXPECT_EQ(k.e.store().getInt("KiteTexture"), stored) << "the save is left as it is";
  }
}

TEST(RandomKites, PicksFromItsOwnList) {
  Engine e;
  std::vector<SpriteRenderer*> one, many;
  SpriteRenderer* none = nullptr;
  const std::vector<Picture> list = {{"a"}, {"b"}, {"c"}};
  e.addScene("kites", [&](Engine& en) {
    // Thirty draws from three pictures make a missing one very unlikely: if the picks are even and
    // independent, about 3 x (2/3)^30, or 1 in 64,000.
    for (int i = 0; i < 30; ++i) {
      GameObject* a = en.create("One");
      one.push_back(&a->add<SpriteRenderer>());
      a->add<RandomKites>().Kites = {{"only"}};
      GameObject* b = en.create("Many");
      many.push_back(&b->add<SpriteRenderer>());
      b->add<RandomKites>().Kites = list;
    }
    GameObject* c = en.create("None");
    none = &c->add<SpriteRenderer>();
    none->picture = {"kept"};
    // Its list stays empty: the sprite must keep its picture, and this object accounts for the
    // single error expected below.
    c->add<RandomKites>();
  });
  ErrorLines errors;
  e.loadSceneNow(0);
  std::set<std::string> seen;
  for (auto* s : one) EXPECT_EQ(s->picture.name, "only");
  for (auto* s : many) seen.insert(s->picture.name);
  // Comparing whole sets shows both that each picture turns up and that nothing from outside the
  // list does.
  EXPECT_EQ(seen, (std::set<std::string>{"a", "b", "c"}));
  EXPECT_EQ(none->picture.name, "kept");
  EXPECT_EQ(errors.lines.size(), 1u);
}
