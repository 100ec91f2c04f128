/*
 * Drives the engine with seeded random input until the frame limit, a quit or a dead end.
 * randomPlay installs an input pump on the engine and then steps frames: the pump chooses what to
 * press, and the loop judges the screen after each frame. Both work on `quiet`, `result` and
 * `held`, which the pump captures by reference, so it must be taken off the engine before
 * randomPlay returns.
 */
#include "app/RandomPlay.h"

#include <random>
#include <vector>

#include "platform/Engine.h"
#include "platform/Ref.h"
#include "platform/ui/Widgets.h"

namespace kites::app {

namespace {

template <class T>
bool usable(const T* w) {
  return w && w->visible() && w->interactable;
}

// Panels are listed as well as buttons, so a screen left without a button can still be named.
std::string screenOf(eng::Engine& engine) {
  std::string out;
  for (eng::GameObject* o : engine.objects())
    if (o->activeInHierarchy() && (o->get<eng::Panel>() || o->get<eng::Button>()))
      out += (out.empty() ? "" : ", ") + o->path();
  return out;
}

}  // namespace

int usableWidgets(eng::Engine& engine) {
  int n = 0;
  // An object adds at most 1, since || yields a bool: one with both a button and a slider counts
  // once.
  for (eng::GameObject* o : engine.objects())
    n += usable(o->get<eng::Button>()) || usable(o->get<eng::Slider>()) ||
         usable(o->get<eng::Dropdown>()) || usable(o->get<eng::TextField>());
  return n;
}

RandomPlayResult randomPlay(eng::Engine& engine, const RandomPlayOptions& options) {
  RandomPlayResult result;
  std::mt19937 rng(options.seed);
  auto chance = [&](int oneIn) {
    return std::uniform_int_distribution<int>(0, oneIn - 1)(rng) == 0;
  };
  int64_t quiet = 0;                        // frames in a row with nothing to press
  bool backDown = false;                    // the back key is held this frame
  std::vector<eng::Ref<eng::Button>> held;  // a scene change may destroy them

  engine.inputPump = [&](eng::Engine& e) {
    if (backDown) {
      e.input().setKey("escape", false);
      backDown = false;
    }
    for (auto it = held.begin(); it != held.end();) {
      // A destroyed button is dropped without a release; a live one is let go with a 1 in 20
      // chance each frame.
      if (!*it || chance(20)) {
        if (eng::Button* b = it->get()) b->release();
        it = held.erase(it);
      } else {
        ++it;
      }
    }
    bool firstFrame = result.framesRun == 0;
    // Equality rather than >= makes the patience press happen once per quiet spell. The loop
    // raises `quiet` after a frame, so with 600 the key goes down in the frame after the 600th
    // quiet one.
    if (quiet == options.patienceFrames || chance(1500)) {
      e.input().setKey("escape", true);
      backDown = true;
      ++result.actions;
    }
    if (!firstFrame && !chance(8)) return;
    std::vector<eng::GameObject*> candidates;
    for (eng::GameObject* o : e.objects())
      if (usable(o->get<eng::Button>()) || usable(o->get<eng::Slider>()) ||
          usable(o->get<eng::Dropdown>()) || usable(o->get<eng::TextField>()))
        candidates.push_back(o);
    if (candidates.empty()) return;
    eng::GameObject* o =
        candidates[std::uniform_int_distribution<size_t>(0, candidates.size() - 1)(rng)];
    ++result.actions;
    if (auto* b = o->get<eng::Button>(); usable(b)) {
      if (chance(4) && !b->pressed()) {
        if (b->press()) held.push_back(b);
      } else {
        b->click();
      }
    } else if (auto* s = o->get<eng::Slider>(); usable(s)) {
      s->setValue(std::uniform_real_distribution<float>(s->minValue, s->maxValue)(rng));
    } else if (auto* d = o->get<eng::Dropdown>(); usable(d) && !d->options.empty()) {
      // With no options the upper bound would be -1, which is why the branch asks for a non-empty
      // list.
      d->setValue(
          std::uniform_int_distribution<int>(0, static_cast<int>(d->options.size()) - 1)(rng));
    } else if (auto* f = o->get<eng::TextField>(); usable(f)) {
      static const char* const kNames[] = {"Ana", "", "  ", "Kiran the Kite Flyer", "Zoë"};
      f->setText(kNames[std::uniform_int_distribution<int>(0, 4)(rng)]);
    }
  };

  while (result.framesRun < options.frames) {
    engine.runFrame(eng::Engine::kTickSeconds);
    ++result.framesRun;
    if (engine.quitRequested()) {
      result.quit = true;
      break;
    }
    if (usableWidgets(engine) > 0) {
      quiet = 0;
      continue;
    }
    if (++quiet == 1) result.stuckScreen = screenOf(engine);
    if (quiet >= options.patienceFrames + options.backKeyFrames) {
      // Steps back to the first quiet frame, counted from 0: with 1000 frames run and 720 of them
      // quiet, the screen began at frame 280.
      result.stuckFrame = result.framesRun - quiet;
      break;
    }
  }
  for (auto& b : held)
    if (b) b->release();
  engine.inputPump = nullptr;
  if (!result.stuck()) result.stuckScreen.clear();
  return result;
}

}  // namespace kites::app
