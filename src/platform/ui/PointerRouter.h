#pragma once
// Routes pointers (the mouse and every finger on a touch screen) and hotkeys to the
// interface model, in canvas units. Several pointers may hold several buttons at once.
// No window or drawing library here: the window feeds it, tests drive it directly.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/Ref.h"
#include "platform/ui/Widgets.h"

namespace eng {

class Engine;

class PointerRouter {
 public:
  static constexpr int64_t kMouse = -1;

  // Widgets that show, in drawing order: roots in creation order, each tree depth
  // first with parents before their children, siblings in order.
  static std::vector<Widget*> drawOrder(Engine& e);
  // The topmost shown widget under p that stops pointers (labels let them through, and
  // so do panels with neither colour nor picture), or null.
  static Widget* hitTest(Engine& e, Vec2 p);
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
  void let(Grab& g, bool click, Engine& e, Vec2 p, bool atPoint);
  bool othersHold(const Widget* w, const Grab* except) const;

  std::map<int64_t, Grab> pointers_;
  std::map<std::string, std::vector<Grab>> keys_;
  Ref<Dropdown> dropdown_;
  Ref<TextField> focused_;
};

}  // namespace eng
