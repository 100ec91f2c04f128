/*
 * Sums the active voices frame by frame into a stereo pair, scales both channels by one limiter
 * gain and writes 16-bit samples. Voices sit in a map keyed by the caller's pointer; the control
 * calls only edit that map, while render() advances each voice and removes it once finished.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
constexpr float kReleaseSeconds = 0.25f;  // back to full gain after a loud moment
}  // namespace

Mixer::Mixer(int rate) {
  // At 22050 frames per second this is about 0.00018, so the gap to full gain shrinks to roughly
  // 37% in 0.25 seconds.
  release_ = 1.0f - std::exp(-1.0f / (kReleaseSeconds * static_cast<float>(std::max(rate, 1))));
}

void Mixer::play(const void* voice, Clip clip, float volume, bool loop) {
  // An empty clip must stay out of the map: looping, it would make render() read a frame that does
  // not exist.
  if (!clip.samples || clip.frames == 0) {
    voices_.erase(voice);
    return;
  }
  voices_[voice] = Voice{clip, 0, std::clamp(volume, 0.0f, 1.0f), loop};
}

void Mixer::stop(const void* voice) { voices_.erase(voice); }

void Mixer::setVolume(const void* voice, float volume) {
  auto it = voices_.find(voice);
  if (it != voices_.end()) it->second.volume = std::clamp(volume, 0.0f, 1.0f);
}

void Mixer::endLoop(const void* voice) {
  auto it = voices_.find(voice);
  if (it != voices_.end()) it->second.loop = false;
}

bool Mixer::playing(const void* voice) const { return voices_.count(voice) != 0; }

void Mixer::render(int16_t* out, size_t frames) {
  constexpr float kScale = 1.0f / 32768.0f;
  for (size_t f = 0; f < frames; ++f) {
    float l = 0, r = 0;
    for (auto it = voices_.begin(); it != voices_.end();) {
      Voice& v = it->second;
      if (v.at >= v.clip.frames) {
        if (!v.loop) {
          it = voices_.erase(it);
          continue;
        }
        v.at = 0;
      }
      const float g = v.volume * kHeadroom * kScale;
      l += v.clip.samples[2 * v.at] * g;
      r += v.clip.samples[2 * v.at + 1] * g;
      ++v.at;
      ++it;
    }
    // Instant attack: a peak is brought under the ceiling on the sample it comes.
    const float peak = std::max(std::fabs(l), std::fabs(r));
    // Two full-scale voices at 0.7 each can peak at 1.4, which lowers the gain to 0.97 / 1.4,
    // about 0.69.
    if (peak * gain_ > kCeiling) gain_ = kCeiling / peak;
    l *= gain_;
    r *= gain_;
    gain_ += (1.0f - gain_) * release_;
    out[2 * f] = static_cast<int16_t>(std::lround(l * 32767.0f));
    out[2 * f + 1] = static_cast<int16_t>(std::lround(r * 32767.0f));
  }
}

}  // namespace eng
