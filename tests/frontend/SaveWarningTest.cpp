// The player sees when progress is not being saved, on every scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Engine.h"
#include "platform/Services.h"
#include "platform/store/ProgressStore.h"
#include "platform/ui/Widgets.h"
#include "scenes/Scenes.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

TEST(SaveWarning, ShownOnEveryScreenOnlyWhileSavingFails) {
  TempFolder tmp;
  const fs::path dir = tmp.path();
  // The temporary stream closes at the end of this statement, so "file" is a regular file on disk
  // before a store opens. A path through it, such as file/p.db, can't be created.
  std::ofstream(dir / "file") << "a file where a folder should be";
  enum Failing { kNothing, kProgress, kService };
  // Each store fails alone in its own pass, so a warning that watched just one of them would fail
  // here.
  for (Failing what : {kNothing, kProgress, kService}) {
    SCOPED_TRACE(what == kNothing ? "saving" : what == kProgress ? "store" : "service's store");
    bool failing = what != kNothing;
    LogCapture log;
    eng::Engine engine;
    kites::registerScenes(engine);
    engine.store().open((dir / (what == kProgress ? "file/p.db" : "p.db")).string());
    // The game service's records are progress too.
    engine.services().localGameService().open(
        (dir / (what == kService ? "file/gameservice.db" : "gameservice.db")).string());
    // Bounded by the registered scenes, so a newly added one is checked too.
    for (int scene = 0; scene < static_cast<int>(engine.scenes().size()); ++scene) {
      engine.loadSceneNow(scene);
      engine.runFrame();
      eng::GameObject* text = engine.findByPath("Canvas/SaveWarning/Text");
      // The text object must exist even while saving works; only its active state follows the
      // failure.
      ASSERT_NE(text, nullptr);
      EXPECT_EQ(text->activeInHierarchy(), failing) << "scene " << scene;
      eng::GameObject* line = engine.findByPath("Canvas/SaveWarning/Text/Label");
      ASSERT_NE(line, nullptr);
      EXPECT_NE(line->get<eng::Label>()->text.find("cannot be saved"), std::string::npos);
    }
  }
}
