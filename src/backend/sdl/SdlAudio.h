#pragma once
// Sound through SDL_mixer: clips are data/sounds/<clip>.wav, loaded on first use. With
// no sound device the game stays silent and keeps running (one log line).
#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/audio/Audio.h"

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
  struct Voice {
    int channel = -1;
    Mix_Chunk* chunk = nullptr;
    uint32_t startMs = 0;
    bool loop = false;
  };
  Mix_Chunk* chunk(const std::string& clip);
  bool live(const Voice& v) const;

  std::string dir_;
  bool open_ = false;
  bool ownsSubsystem_ = false;
  int frequency_ = 44100, channels_ = 2, bytesPerSample_ = 2;
  std::unordered_map<std::string, Mix_Chunk*> chunks_;  // null: missing, already logged
  std::unordered_map<const void*, Voice> voices_;
};

}  // namespace eng
