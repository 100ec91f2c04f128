#pragma once
// The game's own sound mix: every playing voice summed in floating point, then a little
// headroom and a peak limiter, so that effects over the music never clip. A backend
// feeds it clips of 16-bit interleaved stereo and asks it for the stream to play; it
// knows no device and runs headless.
#include <cstddef>
#include <cstdint>
#include <unordered_map>

namespace eng {

class Mixer {
 public:
  // Interleaved left/right samples; the mixer reads them while a voice plays them and
  // never owns them.
  struct Clip {
    const int16_t* samples = nullptr;
    size_t frames = 0;
  };

  static constexpr float kHeadroom = 0.7f;  // every voice's gain, before the limiter
  static constexpr float kCeiling = 0.97f;  // of full scale: no output sample goes past it

  explicit Mixer(int rate = 22050);

  // Starts `clip` on `voice`, replacing what it played.
  void play(const void* voice, Clip clip, float volume, bool loop);
  void stop(const void* voice);
  void setVolume(const void* voice, float volume);
  // A looping voice ends at the end of its current pass.
  void endLoop(const void* voice);
  bool playing(const void* voice) const;
  size_t voices() const { return voices_.size(); }

  // The next `frames` stereo frames of the mix.
  void render(int16_t* out, size_t frames);

 private:
  struct Voice {
    Clip clip;
    size_t at = 0;  // next frame
    float volume = 1;
    bool loop = false;
  };
  std::unordered_map<const void*, Voice> voices_;
  float gain_ = 1;     // the limiter's gain now
  float release_ = 0;  // per-frame step back towards 1 after a peak
};

}  // namespace eng
