// Input through the real window: SDL events pushed into its queue reach the game as keys,
// clicks and touches, the window keeps its own keys (F5 saves the replay, F11 goes full
// screen), and the replay recorder hears exactly what the game heard.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/GameWindow.h"
#include "app/ReplayRecorder.h"
#include "platform/Engine.h"
#include "platform/ui/Widgets.h"
#include "support/TempFolder.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

void pushKey(SDL_Keycode key, bool down) {
  SDL_Event ev{};
  ev.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  ev.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  ev.key.keysym.sym = key;
  ev.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  SDL_PushEvent(&ev);
}

void pushClick(int x, int y, Uint8 button) {
  for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event ev{};
    ev.type = type;
    ev.button.button = button;
    ev.button.x = x;
    ev.button.y = y;
    SDL_PushEvent(&ev);
  }
}

void pushTap(float x, float y) {
  for (Uint32 type : {SDL_FINGERDOWN, SDL_FINGERUP}) {
    SDL_Event ev{};
    ev.type = type;
    ev.tfinger.fingerId = 3;
    ev.tfinger.x = x;
    ev.tfinger.y = y;
    SDL_PushEvent(&ev);
  }
}

void pushWindowEvent(Uint8 what) {
  SDL_Event ev{};
  ev.type = SDL_WINDOWEVENT;
  ev.window.event = what;
  SDL_PushEvent(&ev);
}

}  // namespace

TEST(WindowInput, EventsReachTheGameAndTheRecorderAsTheWindowGetsThem) {
  TempFolder tmp;
  const fs::path dir = tmp / "run";  // made by the window's replay recorder
  Engine e;
  int clicks = 0;
  e.addScene("input", [&](Engine& en) {
    GameObject* canvas = en.create("Canvas");
    auto& go = en.create("Go", canvas)->add<Button>();
    go.pos = {1000, 600};
    go.size = {200, 80};
    go.onClick.subscribe([&] { ++clicks; });
    auto& name = en.create("Name", canvas)->add<TextField>();
    name.pos = {100, 100};
    name.size = {300, 60};
  });
  e.loadSceneNow(0);
  kites::app::ReplayRecorder rec;
  rec.begin(e, 1, 0, false);

  bool heldA = false, sawF5 = false, fullscreen = false;
  WindowOptions o;
  o.frames = 14;
  o.fixedStep = true;
  o.recorder = &rec;
  o.replayFolder = (dir / "replays").string();
  // Pushed in one frame's input phase, the window reads them at the start of the next.
  o.perFrame = [&](Engine& en, int64_t frame) {
    sawF5 = sawF5 || en.input().key("f5");
    switch (frame) {
      case 1:
        pushKey(SDLK_a, true);
        break;
      case 2:
        heldA = en.input().key("a");
        pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);  // lets go of the held key
        break;
      case 3:
        pushKey(SDLK_F5, true);
        pushKey(SDLK_F5, false);
        pushClick(1100, 640, SDL_BUTTON_RIGHT);  // only the left button clicks
        break;
      case 4:
        pushClick(1100, 640, SDL_BUTTON_LEFT);
        break;
      case 5:
        pushTap(1100 / 1280.0f, 640 / 720.0f);
        break;
      case 6:
        pushClick(200, 130, SDL_BUTTON_LEFT);  // into the field: keys are its own now
        break;
      case 7:
        pushKey(SDLK_b, true);
        pushKey(SDLK_b, false);
        pushKey(SDLK_ESCAPE, true);  // leaves the field, unseen by the game
        pushKey(SDLK_ESCAPE, false);
        break;
      case 8:
        pushKey(SDLK_c, true);
        break;
      case 9:
        pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);  // lets go of the held key too
        break;
      case 10:
        pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
        pushKey(SDLK_F11, true);
        break;
      case 12:
        fullscreen = SDL_GetWindowFlags(SDL_GL_GetCurrentWindow()) & SDL_WINDOW_FULLSCREEN_DESKTOP;
        break;
      default:
        break;
    }
  };
  int rc = runWindowed(e, o);
  if (rc == kNoWindowExitCode) GTEST_SKIP() << "no OpenGL context can be created on this machine";
  ASSERT_EQ(rc, 0);

  EXPECT_TRUE(heldA);
  EXPECT_FALSE(e.input().key("a"));
  EXPECT_FALSE(sawF5) << "F5 is the window's own key";
  EXPECT_EQ(clicks, 2) << "the left click and the tap";
  EXPECT_TRUE(fullscreen) << "F11";
  int saved = 0;
  for (const auto& f : fs::directory_iterator(dir / "replays")) saved += f.is_regular_file();
  EXPECT_EQ(saved, 1) << "F5 saved the replay";

  std::string text = rec.text(14);
  std::string events = text.substr(text.find("@frames 14\n") + 11);
  // A pause or restore acts as the window reads it, before the frame's input phase.
  EXPECT_EQ(events,
            "2 key a down\n"
            "3 key a up\n"
            "5 click Canvas/Go\n"
            "6 click Canvas/Go\n"
            "9 key c down\n"
            "9 key c up\n"
            "9 background\n"
            "10 foreground\n"
            "11 key f11 down\n");
}
