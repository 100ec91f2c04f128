#include "platform/Input.h"

namespace eng {

void Input::beginFrame() {
  down_.clear();
  up_.clear();
}

void Input::setKey(const std::string& name, bool down) {
  if (down) {
    if (held_.insert(name).second) down_.insert(name);
  } else if (held_.erase(name)) {
    up_.insert(name);
  }
}

void Input::releaseAll() {
  for (auto& k : held_) up_.insert(k);
  held_.clear();
}

float Input::axis(const std::string& name) const {
  float v = 0;
  if (name == "Horizontal") {
    if (key("a") || key("left")) v -= 1;
    if (key("d") || key("right")) v += 1;
  } else if (name == "Vertical") {
    if (key("s") || key("down")) v -= 1;
    if (key("w") || key("up")) v += 1;
  }
  return v;
}

}  // namespace eng
