// The menu and the real play scene together: the setup handed over through the store,
// the match coins and the level list on the way back.
#include <gtest/gtest.h>

#include "match/SPGameManager.h"
#include "platform/Engine.h"
#include "platform/ui/Widgets.h"
#include "progress/Prefs.h"
#include "scenes/Scenes.h"
#include "support/MenuFixture.h"

using namespace menutest;
namespace key = kites::prefs::key;

TEST(MenuLoop, CareerLevelThereAndBack) {
  LogCapture log;
  eng::Engine engine;
  kites::registerScenes(engine);
  engine.loadSceneNow(kites::kMenuScene);
  engine.runFrame();
  auto find = [&engine](const std::string& path) {
    eng::GameObject* o = engine.findByPath(path);
    EXPECT_NE(o, nullptr) << path;
    return o;
  };
  auto click = [&find](const std::string& path) {
    eng::GameObject* o = find(path);
    return o && o->get<eng::Button>()->click();
  };

  ASSERT_TRUE(find(kLogin)->activeInHierarchy());
  find(kNameField)->get<eng::TextField>()->setText("Kiran");
  ASSERT_TRUE(click(kStartGame));
  ASSERT_TRUE(click("Canvas/mainMenu/GamePlayPress"));
  ASSERT_TRUE(click(levelButton(0)));
  engine.runFrame();
  ASSERT_EQ(engine.sceneIndex(), kites::kPlayScene);
  engine.runFrame();

  // The fight is not part of this test: the level is won the way a cut would win it.
  auto* manager = engine.findObjectOfType<SPGameManager>();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->level(), 0);
  EXPECT_EQ(manager->gameMode(), 0);
  manager->setScore(30);
  manager->GameComplete();
  manager->NextPress();
  engine.runFrame();
  ASSERT_EQ(engine.sceneIndex(), kites::kMenuScene);
  engine.runFrame();

  EXPECT_EQ(engine.store().getInt(key::kScore), 30) << "banked once";
  EXPECT_EQ(find(kCoins)->get<eng::Label>()->text, "30");
  EXPECT_TRUE(find(kLevels)->activeInHierarchy());
  EXPECT_TRUE(find(levelButton(1))->get<eng::Button>()->interactable);
  EXPECT_FALSE(find(levelButton(2))->get<eng::Button>()->interactable);
  EXPECT_EQ(engine.store().getInt(key::kShowLevelsMenu), 0);
}

TEST(MenuLoop, TimedMatchHandsTheDrawnOpponentToThePlayScene) {
  LogCapture log;
  eng::Engine engine;
  kites::registerScenes(engine);
  engine.store().setInt(key::kLogin, 1);
  engine.store().setString(key::kPlayerName, "Kiran");
  engine.loadSceneNow(kites::kMenuScene);
  engine.runFrame();
  ASSERT_TRUE(engine.findByPath("Canvas/mainMenu/StartOnlineMatch")->get<eng::Button>()->click());
  // The draw and the start each wait two seconds, 240 frames in all. The loop stops once the scene
  // changes, and the limit keeps a match that never starts from hanging the test.
  for (int i = 0; i < 240 && engine.sceneIndex() == kites::kMenuScene; ++i) engine.runFrame();
  ASSERT_EQ(engine.sceneIndex(), kites::kPlayScene);
  engine.runFrame();

  auto* manager = engine.findObjectOfType<SPGameManager>();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->gameMode(), 1);
  const std::string opponent = engine.store().getString(key::kOpName);
  ASSERT_FALSE(opponent.empty());
  ASSERT_NE(manager->OpNameText, nullptr);
  // rfind with position 0 tests that the label begins with the name; more text may follow it.
  EXPECT_EQ(manager->OpNameText->text.rfind(opponent, 0), 0u) << manager->OpNameText->text;

  // The coins were banked as they came; the match's menu button opens the main panel.
  manager->setScore(20);
  manager->MenuPress();
  engine.runFrame();
  engine.runFrame();
  EXPECT_EQ(engine.sceneIndex(), kites::kMenuScene);
  EXPECT_EQ(engine.store().getInt(key::kScore), 20);
  EXPECT_TRUE(engine.findByPath(kMain)->activeInHierarchy());
  EXPECT_FALSE(engine.findByPath(kLevels)->activeInHierarchy());
}
