// Random play through the real scenes: wherever it wanders, some control or the back
// key always leads on.
#include <gtest/gtest.h>

#include "app/RandomPlay.h"
#include "platform/Engine.h"
#include "platform/store/ProgressStore.h"
#include "platform/ui/Widgets.h"
#include "progress/Prefs.h"
#include "scenes/Scenes.h"
#include "support/LogCapture.h"

namespace key = kites::prefs::key;

TEST(RandomPlay, NoScreenWithoutAWayOut) {
  // Fresh players (name entry first) and returning ones; seeds chosen to include a
  // first-frame SHOP press and matches played to their ends.
  for (int login : {0, 1}) {
    for (uint32_t seed = 1; seed <= 12; ++seed) {
      SCOPED_TRACE("login " + std::to_string(login) + ", seed " + std::to_string(seed));
      LogCapture log;
      eng::Engine engine;
      kites::registerScenes(engine);
      engine.store().setInt(key::kLogin, login);
      engine.random().seed(seed);
      engine.loadSceneNow(kites::kMenuScene);
      kites::app::RandomPlayOptions o;
      o.seed = seed;
      o.frames = 3000;
      auto r = kites::app::randomPlay(engine, o);
      EXPECT_FALSE(r.stuck()) << "stuck from frame " << r.stuckFrame << " in scene "
                              << engine.sceneIndex() << " on: " << r.stuckScreen;
      EXPECT_GT(r.actions, 0);
    }
  }
}

TEST(RandomPlay, AScreenWithNothingToPressIsReported) {
  LogCapture log;
  eng::Engine engine;
  engine.addScene("dead end", [](eng::Engine& e) {
    auto* b = &e.create("Canvas")->add<eng::Button>();
    b->onClick.subscribe([b] { b->interactable = false; });
  });
  engine.loadSceneNow(0);
  kites::app::RandomPlayOptions o;
  o.frames = 2000;
  auto r = kites::app::randomPlay(engine, o);
  ASSERT_TRUE(r.stuck());
  EXPECT_EQ(r.stuckFrame, 0);  // the first frame ended on it
  EXPECT_NE(r.stuckScreen.find("Canvas"), std::string::npos);
}
