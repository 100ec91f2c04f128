/*
 * Plays parsed script events against the engine. runFrame takes the due events in order and hands
 * each to run, which finds the widget, checks that a player could reach it, and acts. What goes
 * wrong there mostly passes through problem, which either logs it or, in strict mode, sets the
 * flag that stops runFrame. Presses, releases and hotkeys share one PointerRouter, so a button
 * held by one event can be let go by a later one.
 */
#include "app/ReplayPlayer.h"

#include <filesystem>

#include "app/AppFiles.h"
#include "app/SceneDump.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/ui/Widgets.h"

namespace kites::app {

// folder_ is built from the member options_, not from the parameter, which has been moved from by
// then. This relies on options_ being declared before folder_.
ReplayPlayer::ReplayPlayer(ReplayScript script, ReplayOptions options)
    : script_(std::move(script)),
      options_(std::move(options)),
      folder_(std::make_unique<OutputFolder>(options_.outputDir)) {}

// The destructor and move constructor are defaulted here rather than in the header because the
// header only forward-declares OutputFolder, and unique_ptr needs the full type to delete it.
ReplayPlayer::~ReplayPlayer() = default;
ReplayPlayer::ReplayPlayer(ReplayPlayer&&) noexcept = default;

// Gives, for example, "demo.txt:12: 30 click Menu/Play": file, line, then the event as written.
std::string ReplayPlayer::where(const ReplayEvent& e) const {
  return script_.file + ":" + std::to_string(e.line) + ": " + e.source;
}

// Used for log lines and the screenshot callback; the writing itself goes through folder_ with the
// script's own name.
std::string ReplayPlayer::outputPath(const std::string& name) const {
  if (options_.outputDir.empty()) return name;
  return (std::filesystem::path(options_.outputDir) / name).string();
}

void ReplayPlayer::problem(const ReplayEvent& e, const std::string& what, bool ignored) {
  std::string line = where(e) + ": " + what;
  if (options_.strict) {
    eng::log::error(line + " (stopping: --strict)");
    // The first problem is kept as the failure, even if another one is reported later.
    if (!failed_) failure_ = line;
    failed_ = true;
  } else if (ignored) {
    eng::log::info(line);
  } else {
    eng::log::error(line);
  }
}

void ReplayPlayer::runFrame(eng::Engine& engine, int64_t frame) {
  // `<=` also picks up events of earlier frames that were not run yet. next_ moves on before the
  // event runs, so an event that fails is not tried again.
  while (!failed_ && next_ < script_.events.size() && script_.events[next_].frame <= frame) {
    const ReplayEvent& e = script_.events[next_++];
    run(engine, e, frame);
  }
}

namespace {

// The widget T on the object the event names, or null with the reason.
template <class T>
T* findWidget(eng::Engine& engine, const ReplayEvent& e, const char* kind, std::string& why) {
  eng::GameObject* o = engine.findByPath(e.object, &why);
  if (!o) return nullptr;
  T* w = o->get<T>();
  if (!w) why = "object '" + o->path() + "' has no " + kind;
  return w;
}

template <class T>
bool usable(const T& w) {
  return w.visible() && w.interactable;
}

}  // namespace

void ReplayPlayer::run(eng::Engine& engine, const ReplayEvent& e, int64_t frame) {
  std::string why;
  const char* locked = "the widget is hidden or not interactable; nothing happened";
  switch (e.verb) {
    case ReplayVerb::kClick:
    case ReplayVerb::kPress:
    case ReplayVerb::kRelease: {
      auto* b = findWidget<eng::Button>(engine, e, "Button", why);
      if (!b) return problem(e, why, false);
      // A finger lands on whatever is on top: a button under a panel is not reached.
      if (e.verb != ReplayVerb::kRelease && b->visible()) {
        // canvasPos is taken as a corner: position (10, 20) and size (100, 40) give the centre
        // (60, 40). Releases skip this test, since a finger can lift after something has covered
        // the button, and hidden buttons skip it to get the "hidden" message below.
        const eng::Vec2 centre = b->canvasPos() + b->size * 0.5f;
        if (eng::PointerRouter::controlFor(eng::PointerRouter::hitTest(engine, centre)) != b)
          return problem(e, "the button is covered by another widget; nothing happened", true);
      }
      // Presses and releases are a finger on the button, shared with the hotkeys.
      bool done = true;
      if (e.verb == ReplayVerb::kClick) {
        done = b->click();
      } else if (e.verb == ReplayVerb::kRelease) {
        done = keys_.letGo(*b);
      } else if (b->visible() && b->interactable) {
        keys_.hold(*b);
      } else {
        done = false;
      }
      if (!done) problem(e, "the button is hidden or not interactable; nothing happened", true);
      return;
    }
    case ReplayVerb::kType: {
      auto* f = findWidget<eng::TextField>(engine, e, "TextField", why);
      if (!f) return problem(e, why, false);
      if (!usable(*f)) return problem(e, locked, true);
      f->setText(e.text);
      return;
    }
    case ReplayVerb::kSelect: {
      auto* d = findWidget<eng::Dropdown>(engine, e, "Dropdown", why);
      if (!d) return problem(e, why, false);
      if (!usable(*d)) return problem(e, locked, true);
      // Only the upper end is tested because the parser has refused negative indexes. With 3
      // options, 0 to 2 pass. This counts as a script error, not as an event the widget ignored.
      if (e.index >= static_cast<int>(d->options.size()))
        return problem(e,
                       "index " + std::to_string(e.index) + " is out of range (" +
                           std::to_string(d->options.size()) + " options); nothing selected",
                       false);
      d->setValue(e.index);
      return;
    }
    case ReplayVerb::kSlide: {
      auto* s = findWidget<eng::Slider>(engine, e, "Slider", why);
      if (!s) return problem(e, why, false);
      if (!usable(*s)) return problem(e, locked, true);
      s->setValue(e.value);  // past an end it stops there, as a drag would
      return;
    }
    case ReplayVerb::kKey:
      // The key state is set before the hotkeys are handled, so whatever a hotkey sets off sees
      // the key in its new state.
      engine.input().setKey(e.text, e.down);
      if (e.down) {
        keys_.keyDown(engine, e.text);
      } else {
        keys_.keyUp(engine, e.text);
      }
      return;
    case ReplayVerb::kStick:
      engine.input().setStickAxis(e.text, e.value);
      return;
    case ReplayVerb::kBackground:
      engine.notifyAppPause(true);
      return;
    case ReplayVerb::kForeground:
      engine.notifyAppPause(false);
      return;
    case ReplayVerb::kDump: {
      std::string path = outputPath(e.text);
      if (!writeSceneDump(engine, frame, *folder_, e.text, why)) {
        // Counted in both modes, so a failed dump can still be told from the count when the replay
        // goes on.
        ++failedWrites_;
        return problem(e, why, false);
      }
      eng::log::info("dump written to " + path + " at frame " + std::to_string(frame));
      return;
    }
    case ReplayVerb::kClock:
      // Seconds to 100 ns ticks: 60 becomes 600000000. The parser's limit of 10^9 seconds keeps
      // the product at 10^16, well inside int64_t.
      engine.device().moveClock(e.seconds * 10000000);
      eng::log::info(where(e) + ": device clock now " +
                     std::to_string(engine.device().localClockTicks()) + " local ticks");
      return;
    case ReplayVerb::kService:
      engine.services().applySetting(e.object, e.text, why);  // checked with the script
      eng::log::info("service " + e.object + " = " + e.text + " (" + where(e) + ")");
      return;
    case ReplayVerb::kAd:
      if (!engine.services().adAction(e.text, why)) problem(e, why + "; nothing happened", true);
      return;
    case ReplayVerb::kScreenshot: {
      std::string path = outputPath(e.text);
      // The callback captures the folder's address, not `this`: the folder stays put on the heap
      // when the player is moved. The player must still outlive any pending save.
      const OutputFolder* folder = folder_.get();
      auto save = [folder, name = e.text](const std::string& png, std::string& error) {
        return folder->write(name, png, error);
      };
      // Having no window is an info line even in strict mode, so a script with screenshots also
      // plays headless.
      if (!options_.screenshot || !options_.screenshot(path, save)) {
        eng::log::info(where(e) + ": no window, so no screenshot");
        return;
      }
      eng::log::info("screenshot requested: " + path);
      return;
    }
  }
}

}  // namespace kites::app
