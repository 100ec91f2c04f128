#pragma once
// Keyboard state fed by a backend (window or replay script). Key names are lower case:
// "a".."z", "0".."9", "space", "escape", "return", "up", "down", "left", "right", "f11".
#include <set>
#include <string>

namespace eng {

class Input {
 public:
  // Called at the start of every frame, before the backend feeds this frame's events.
  void beginFrame();
  void setKey(const std::string& name, bool down);
  void releaseAll();
  // A gamepad stick's position on "Horizontal" or "Vertical", -1..1 (0 when centred or
  // unplugged); it adds to the keys.
  void setStickAxis(const std::string& name, float value);

  const std::set<std::string>& heldKeys() const { return held_; }
  bool key(const std::string& name) const { return held_.count(name) > 0; }
  bool keyDown(const std::string& name) const { return down_.count(name) > 0; }
  bool keyUp(const std::string& name) const { return up_.count(name) > 0; }
  // "Horizontal": a/left = -1, d/right = +1; "Vertical": s/down = -1, w/up = +1; plus the
  // gamepad stick, clamped to -1..1.
  float axis(const std::string& name) const;
  // The device's back key (Escape on desktop).
  bool backDown() const { return keyDown("escape"); }

 private:
  std::set<std::string> held_, down_, up_;
  float stickX_ = 0, stickY_ = 0;
};

}  // namespace eng
