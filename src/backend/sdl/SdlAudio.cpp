#include "backend/sdl/SdlAudio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/Log.h"

namespace eng {

namespace {
constexpr int kChannels = 32;
// The game's clips are made at 22050 Hz: mixing at their rate spares resampling each
// one as it loads (tens of milliseconds and several times its size for the music, on
// the frame that starts it). The rate is held even where the device runs at another:
// SDL then resamples the mixed stream as it plays.
constexpr int kMixRate = 22050;
}  // namespace

SdlAudio::SdlAudio(std::string soundsDir) : dir_(std::move(soundsDir)) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log::info(std::string("no sound device, the game stays silent: ") + SDL_GetError());
    return;
  }
  ownsSubsystem_ = true;
  if (Mix_OpenAudioDevice(kMixRate, MIX_DEFAULT_FORMAT, 2, 512, nullptr,
                          SDL_AUDIO_ALLOW_CHANNELS_CHANGE) != 0) {
    log::info(std::string("no sound device, the game stays silent: ") + Mix_GetError());
    return;
  }
  open_ = true;
  Uint16 format = 0;
  Mix_QuerySpec(&frequency_, &format, &channels_);
  bytesPerSample_ = std::max(1, SDL_AUDIO_BITSIZE(format) / 8);
  Mix_AllocateChannels(kChannels);
}

SdlAudio::~SdlAudio() {
  if (open_) {
    Mix_HaltChannel(-1);
    for (auto& [name, c] : chunks_)
      if (c) Mix_FreeChunk(c);
    Mix_CloseAudio();
  }
  if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudio::chunk(const std::string& clip) {
  auto it = chunks_.find(clip);
  if (it != chunks_.end()) return it->second;
  Mix_Chunk* c = nullptr;
  if (clip.empty() || clip.find("..") != std::string::npos || clip.front() == '/') {
    log::error("sound name refused: " + clip);
  } else {
    std::string path = dir_ + "/" + clip + ".wav";
    c = Mix_LoadWAV(path.c_str());
    if (!c) log::error("sound not found: " + clip + " (" + path + ")");
  }
  chunks_[clip] = c;
  return c;
}

bool SdlAudio::live(const Voice& v) const {
  return v.channel >= 0 && Mix_Playing(v.channel) && Mix_GetChunk(v.channel) == v.chunk;
}

bool SdlAudio::play(const void* voice, const std::string& clip, float volume, bool loop) {
  if (!open_) return true;  // silent, as with no sound at all
  stop(voice);
  Mix_Chunk* c = chunk(clip);
  if (!c) return false;
  int ch = Mix_PlayChannel(-1, c, loop ? -1 : 0);
  if (ch < 0) {
    log::error("no free sound channel for " + clip);
    return false;
  }
  Mix_Volume(ch, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
  // A channel belongs to one voice at a time.
  for (auto it = voices_.begin(); it != voices_.end();)
    it = it->second.channel == ch ? voices_.erase(it) : std::next(it);
  voices_[voice] = Voice{ch, c, SDL_GetTicks(), loop};
  return true;
}

void SdlAudio::stop(const void* voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  if (live(it->second)) Mix_HaltChannel(it->second.channel);
  voices_.erase(it);
}

void SdlAudio::setVolume(const void* voice, float volume) {
  auto it = voices_.find(voice);
  if (it == voices_.end() || !live(it->second)) return;
  Mix_Volume(it->second.channel,
             static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void SdlAudio::endLoop(const void* voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end() || !it->second.loop || !live(it->second)) return;
  Voice& v = it->second;
  // The mixer cannot change a channel's loop count, so stop it where this pass ends.
  double bytesPerSecond = static_cast<double>(frequency_) * channels_ * bytesPerSample_;
  uint32_t lengthMs = static_cast<uint32_t>(std::max(1.0, v.chunk->alen / bytesPerSecond * 1000.0));
  uint32_t elapsed = SDL_GetTicks() - v.startMs;
  uint32_t left = lengthMs - elapsed % lengthMs;
  Mix_ExpireChannel(v.channel, static_cast<int>(std::max<uint32_t>(left, 1)));
  v.loop = false;
}

bool SdlAudio::playing(const void* voice) const {
  auto it = voices_.find(voice);
  return it != voices_.end() && live(it->second);
}

}  // namespace eng
