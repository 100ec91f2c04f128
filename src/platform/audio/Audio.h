#pragma once
// Sound sources as components over a replaceable backend. The headless backend only
// tracks state; without a sound device the game stays silent and keeps running.
#include <string>

#include "platform/Component.h"

namespace eng {

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // Starts a clip (a sound file name under data/sounds, without extension) on a voice
  // identified by `voice`; returns false when it cannot be played.
  virtual bool play(const void* voice, const std::string& clip, float volume, bool loop) = 0;
  virtual void stop(const void* voice) = 0;
  virtual void setVolume(const void* voice, float volume) = 0;
  // Lets a looping voice finish its current pass without restarting.
  virtual void endLoop(const void* voice) = 0;
  virtual bool playing(const void* voice) const = 0;
};

class NullAudio : public AudioBackend {
 public:
  bool play(const void*, const std::string&, float, bool) override { return true; }
  void stop(const void*) override {}
  void setVolume(const void*, float) override {}
  void endLoop(const void*) override {}
  bool playing(const void*) const override { return false; }
};

class AudioSource : public Component {
 public:
  std::string clip;
  bool loop = false;
  bool playOnEnable = false;  // music sources start when they become active and enabled

  float volume() const { return volume_; }
  void setVolume(float v);
  void play();
  void stop();
  // Ends a looping clip after the current pass (the clip finishes, no restart).
  void stopLooping();
  // True from play() until stop(); the backend may report an earlier end.
  bool isPlaying() const;
  int playCount() const { return plays_; }

  void onEnable() override;
  void onDisable() override;
  void onDetach() override;

 private:
  float volume_ = 1;
  bool playing_ = false;
  int plays_ = 0;
};

}  // namespace eng
