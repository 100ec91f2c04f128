/*
 * Turns key events and stick positions into held keys, one-frame press and release sets, and axis
 * values. Presses and releases last until beginFrame() clears them, while held keys and stick
 * positions persist.
 */
#include "platform/Input.h"

#include <algorithm>

namespace eng {

void Input::beginFrame() {
  down_.clear();
  up_.clear();
}

void Input::setKey(const std::string& name, bool down) {
  if (down) {
    // Only a real change counts, so a repeated down event for a held key is no second press.
    if (held_.insert(name).second) down_.insert(name);
  } else if (held_.erase(name)) {
    up_.insert(name);
  }
}

void Input::releaseAll() {
  for (auto& k : held_) up_.insert(k);
  held_.clear();
}

void Input::setStickAxis(const std::string& name, float value) {
  value = std::clamp(value, -1.0f, 1.0f);
  if (name == "Horizontal") stickX_ = value;
  if (name == "Vertical") stickY_ = value;
}

float Input::axis(const std::string& name) const {
  float v = 0;
  if (name == "Horizontal") {
    if (key("a") || key("left")) v -= 1;
    if (key("d") || key("right")) v += 1;
    v += stickX_;
  } else if (name == "Vertical") {
    if (key("s") || key("down")) v -= 1;
    if (key("w") || key("up")) v += 1;
    v += stickY_;
  }
  return std::clamp(v, -1.0f, 1.0f);
}

}  // namespace eng
