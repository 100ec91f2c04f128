#pragma once
// Routes pointers (the mouse and every finger on a touch screen) and hotkeys to the
// interface model, in canvas units. Several pointers may hold several buttons at once.
// No window or drawing library here: the window feeds it, tests drive it directly.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/Ref.h"
#include "platform/ui/Widgets.h"

namespace eng {

class Engine;

// What fingers (and the mouse) did, as a recorder hears it: a finger down on or up from
// a hold button (whether or not a key holds it too), a click that landed, a slider
// moved, a drop-down entry picked. What hotkeys do is left out: replaying the keys does it.
enum class RouterAction { kPress, kRelease, kClick, kSlide, kSelect };

class PointerRouter {
 public:
  // Hears every RouterAction once it happened, with the control's path as it was before
  // and the slider's value or the drop-down's index.
  std::function<void(RouterAction, const std::string& path, float value)> observer;

  static constexpr int64_t kMouse = -1;

  // Widgets that show, in drawing order: roots in creation order, each tree depth
  // first with parents before their children, siblings in order; roots on the overlay
  // layer last.
  static std::vector<Widget*> drawOrder(Engine& e);
  // The topmost shown widget under p that stops pointers (labels let them through, and
  // so do panels with neither colour nor picture), or null.
  static Widget* hitTest(Engine& e, Vec2 p);
  // The topmost shown object carrying CloseOnBack, looked for from the top of the draw
  // order down; null when none is shown.
  static CloseOnBack* topmostCloseOnBack(Engine& e);
  static bool contains(const Widget& w, Vec2 p);
  // The button, slider, drop-down or text field that a hit belongs to, or null.
  static Widget* controlFor(Widget* hit);
  // A hold button reports press and release; any other button reports clicks.
  static bool isHoldButton(const Button& b) { return b.onPress.size() || b.onRelease.size(); }
  // Canvas rectangle of entry i of a drop-down's open list.
  static void listEntryRect(const Dropdown& d, int i, Vec2& pos, Vec2& size);

  void pointerDown(Engine& e, int64_t id, Vec2 p);
  void pointerMove(Engine& e, int64_t id, Vec2 p);
  void pointerUp(Engine& e, int64_t id, Vec2 p);
  // Hotkeys act like a pointer on every shown, interactable button with that key.
  void keyDown(Engine& e, const std::string& key);
  void keyUp(Engine& e, const std::string& key);
  // A scripted finger on a hold button, held until letGo: shared with hotkeys as a real
  // finger would be, so the button is pressed once and released when the last lets go.
  void hold(Button& b);
  // False when nothing held it and the button ignores the release (hidden or locked).
  bool letGo(Button& b);
  // Lets go of everything (window lost focus, app went to the background).
  void releaseAll();

  // Held down by a pointer or a key right now (drawn pressed).
  bool held(const Widget* w) const;
  Dropdown* openDropdown() const { return dropdown_.get(); }
  TextField* focusedField() const { return focused_.get(); }
  void clearFocus() { focused_ = nullptr; }

 private:
  struct Grab {
    Ref<Widget> widget;
  };
  static constexpr int64_t kFirstScriptFinger = -1'000'000'000'000;
  void tell(RouterAction a, const std::string& path, float value = 0);
  std::string pathFor(const Widget& w) const;  // empty when no one listens
  void slide(Slider& s, Vec2 p);
  void select(Dropdown& d, int i);
  // finger: a pointer's grab (told to the observer), not a key's.
  void let(Grab& g, bool click, Engine& e, Vec2 p, bool atPoint, bool finger);
  bool othersHold(const Widget* w, const Grab* except) const;

  std::map<int64_t, Grab> pointers_;
  std::map<std::string, std::vector<Grab>> keys_;
  Ref<Dropdown> dropdown_;
  Ref<TextField> focused_;
  int64_t nextScriptFinger_ = kFirstScriptFinger;
};

}  // namespace eng
