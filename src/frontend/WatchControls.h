#pragma once
// The bar over a shared match being watched: pause, the speed (x1, x2, x4), and once the
// match has played to its end the offer to fly against it; Back leaves. Only this bar
// takes the watcher's fingers and keys: the match itself plays from its replay.
#include <functional>
#include <string>

#include "platform/Component.h"

namespace eng {
class AudioSource;
class Button;
class GameObject;
class Label;
}  // namespace eng

class WatchControls : public eng::Component {
 public:
  eng::Button* pauseButton = nullptr;
  eng::Button* speedButton = nullptr;
  eng::Button* flyAgainstButton = nullptr;  // shown once the match has played
  eng::Button* backButton = nullptr;
  eng::AudioSource* click = nullptr;
  eng::Label* title = nullptr;     // whose match it is
  eng::GameObject* bar = nullptr;  // the buttons' backdrop; beside the result at the end

  // The sharer's name once the match knows it (a name typed in the replay itself).
  void setSharer(const std::string& name);

  std::function<void()> onFlyAgainst;
  std::function<void()> onBack;

  // Frames to run for each frame drawn: 0 while paused or at the end.
  int framesPerDraw() const { return paused_ || ended_ ? 0 : speed_; }
  bool ended() const { return ended_; }

  void togglePause();
  void nextSpeed();  // x1, x2, x4, x1 ...
  void flyAgainst();
  void back();
  // The replay has played to its end: the offer to fly against it shows.
  void end();
  // The bar goes; the watcher plays on their own.
  void close();

  void onStart() override { show(); }

 private:
  void show();
  bool paused_ = false;
  bool ended_ = false;
  int speed_ = 1;
};
