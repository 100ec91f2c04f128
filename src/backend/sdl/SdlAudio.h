#pragma once
// Sound through SDL_mixer: clips are data/sounds/<clip>.wav, loaded on first use and
// mixed by the game's own Mixer (headroom and a limiter), which fills the device's
// stream. With no sound device the game stays silent and keeps running (one log line).
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/audio/Audio.h"
#include "platform/audio/Mixer.h"

struct Mix_Chunk;

namespace eng {

class SdlAudio : public AudioBackend {
 public:
  explicit SdlAudio(std::string soundsDir);
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // A sound device is open.
  bool available() const { return open_; }

  bool play(const void* voice, const std::string& clip, float volume, bool loop) override;
  void stop(const void* voice) override;
  void setVolume(const void* voice, float volume) override;
  void endLoop(const void* voice) override;
  bool playing(const void* voice) const override;

 private:
  Mix_Chunk* chunk(const std::string& clip);
  // The device's stream, on the sound thread.
  static void fill(void* self, uint8_t* stream, int bytes);

  std::string dir_;
  bool open_ = false;
  bool ownsSubsystem_ = false;
  std::unordered_map<std::string, Mix_Chunk*> chunks_;  // null: missing, already logged
  mutable std::mutex mutex_;                            // the mixer, between the two threads
  Mixer mixer_;
};

}  // namespace eng
