#pragma once
// Presses and reads a loaded scene the way a replay does: objects by path (a failure
// names the part of the path that is missing), buttons only while they can be used,
// frames one after another.
#include <gtest/gtest.h>

#include <string>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/ui/Widgets.h"

class SceneDriver {
 public:
  explicit SceneDriver(eng::Engine& engine) : engine_(engine) {}

  void frames(int n) const {
    for (int i = 0; i < n; ++i) engine_.runFrame();
  }
  eng::GameObject* obj(const std::string& path) const {
    std::string why;
    eng::GameObject* o = engine_.findByPath(path, &why);
    EXPECT_NE(o, nullptr) << path << ": " << why;
    return o;
  }
  bool shown(const std::string& path) const {
    eng::GameObject* o = obj(path);
    return o && o->activeInHierarchy();
  }
  eng::Button* button(const std::string& path) const {
    eng::GameObject* o = obj(path);
    eng::Button* b = o ? o->get<eng::Button>() : nullptr;
    EXPECT_TRUE(!o || b) << path << " is no button";
    return b;
  }
  // False while the button is hidden or cannot be used, as for a player.
  bool click(const std::string& path) const {
    eng::Button* b = button(path);
    return b && b->click();
  }
  std::string text(const std::string& path) const {
    eng::GameObject* o = obj(path);
    auto* l = o ? o->get<eng::Label>() : nullptr;
    return l ? l->text : "<no label>";
  }
  // The device's back key: down for one frame, then up for one.
  void backKey() const {
    engine_.inputPump = [](eng::Engine& e) { e.input().setKey("escape", true); };
    engine_.runFrame();
    engine_.inputPump = [](eng::Engine& e) { e.input().setKey("escape", false); };
    engine_.runFrame();
    engine_.inputPump = {};
  }

 private:
  eng::Engine& engine_;
};
