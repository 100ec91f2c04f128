#pragma once
// The real menu scene with a stand-in for the play scene, so that menu tests do not
// depend on the match. Presses buttons by path, advances frames, reads the store.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "frontend/MainMenu.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/store/ProgressStore.h"
#include "progress/Prefs.h"
#include "scenes/MenuContent.h"
#include "scenes/Scenes.h"
#include "support/LogCapture.h"
#include "support/SceneDriver.h"

namespace menutest {

// Collects error lines and keeps stderr quiet.
struct MenuFixture : SceneDriver {
  LogCapture log;
  eng::Engine engine;

  MenuFixture() : SceneDriver(engine) {
    engine.addScene("MainMenu", kites::buildMenuScene);
    engine.addScene("PlayStandIn", [](eng::Engine& e) { e.create("PlayStandIn"); });
  }

  // Loads the menu and runs its first frame.
  void start() {
    engine.loadSceneNow(kites::kMenuScene);
    engine.runFrame();
  }
  MainMenu& menu() { return *engine.findObjectOfType<MainMenu>(); }
  eng::HeadlessDevice& device() { return static_cast<eng::HeadlessDevice&>(engine.device()); }
  eng::ProgressStore& store() { return engine.store(); }
};

// A release's store page while it lives, for menus built meanwhile: the rating button
// and prompt show. This build sets none.
struct StorePageSet {
  explicit StorePageSet(std::string url = "https://store.test/kites")
      : before_(kites::content::menuLinks().storePage) {
    kites::content::menuLinks().storePage = std::move(url);
  }
  ~StorePageSet() { kites::content::menuLinks().storePage = before_; }
  StorePageSet(const StorePageSet&) = delete;
  StorePageSet& operator=(const StorePageSet&) = delete;

 private:
  std::string before_;
};

// Paths of the menu scene's objects.
inline const std::string kLogin = "Canvas/LoginMenu";
inline const std::string kNameField = "Canvas/LoginMenu/Dialog/PlayerInputText";
inline const std::string kStartGame = "Canvas/LoginMenu/Dialog/StartGame";
inline const std::string kMain = "Canvas/mainMenu";
inline const std::string kLevels = "Canvas/LevelsMenu";
inline const std::string kCoins = "Canvas/TopBar/bestScoreLabel";
inline const std::string kGems = "Canvas/TopBar/GemsText";
inline std::string levelPage(int k) {
  return "Canvas/LevelsMenu/LevelWindows/LevelPage" + std::to_string(k);
}
inline std::string levelButton(int i) {
  return levelPage(i / 20) + "/SelectLevel(" + std::to_string(i) + ")";
}

}  // namespace menutest
