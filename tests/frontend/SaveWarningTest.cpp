// The player sees when progress is not being saved, on every scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Engine.h"
#include "platform/store/ProgressStore.h"
#include "platform/ui/Widgets.h"
#include "scenes/Scenes.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

TEST(SaveWarning, ShownOnEveryScreenOnlyWhileSavingFails) {
  TempFolder tmp;
  const fs::path dir = tmp.path();
  std::ofstream(dir / "file") << "a file where a folder should be";
  for (bool failing : {false, true}) {
    SCOPED_TRACE(failing ? "store cannot be written" : "store saving");
    LogCapture log;
    eng::Engine engine;
    kites::registerScenes(engine);
    engine.store().open((dir / (failing ? "file/p.db" : "p.db")).string());
    for (int scene = 0; scene < static_cast<int>(engine.scenes().size()); ++scene) {
      engine.loadSceneNow(scene);
      engine.runFrame();
      eng::GameObject* text = engine.findByPath("Canvas/SaveWarning/Text");
      ASSERT_NE(text, nullptr);
      EXPECT_EQ(text->activeInHierarchy(), failing) << "scene " << scene;
      eng::GameObject* line = engine.findByPath("Canvas/SaveWarning/Text/Label");
      ASSERT_NE(line, nullptr);
      EXPECT_NE(line->get<eng::Label>()->text.find("cannot be saved"), std::string::npos);
    }
  }
}
