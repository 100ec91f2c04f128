#include "backend/sdl/SdlAudio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>

#include "platform/Log.h"

namespace eng {

namespace {
// The game's clips are made at 22050 Hz: mixing at their rate spares resampling each
// one as it loads (tens of milliseconds and several times its size for the music, on
// the frame that starts it). The rate is held even where the device runs at another:
// SDL then resamples the mixed stream as it plays.
constexpr int kMixRate = 22050;
}  // namespace

SdlAudio::SdlAudio(std::string soundsDir) : dir_(std::move(soundsDir)), mixer_(kMixRate) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log::info(std::string("no sound device, the game stays silent: ") + SDL_GetError());
    return;
  }
  ownsSubsystem_ = true;
  // 16-bit stereo at our rate, whatever the device: SDL converts, the mixer need not.
  if (Mix_OpenAudioDevice(kMixRate, AUDIO_S16SYS, 2, 512, nullptr, 0) != 0) {
    log::info(std::string("no sound device, the game stays silent: ") + Mix_GetError());
    return;
  }
  open_ = true;
  Mix_HookMusic(&SdlAudio::fill, this);
}

SdlAudio::~SdlAudio() {
  if (open_) {
    Mix_HookMusic(nullptr, nullptr);
    for (auto& [name, c] : chunks_)
      if (c) Mix_FreeChunk(c);
    Mix_CloseAudio();
  }
  if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::fill(void* self, uint8_t* stream, int bytes) {
  auto* me = static_cast<SdlAudio*>(self);
  const size_t frames = static_cast<size_t>(std::max(bytes, 0)) / (2 * sizeof(int16_t));
  std::lock_guard<std::mutex> hold(me->mutex_);
  me->mixer_.render(reinterpret_cast<int16_t*>(stream), frames);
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

bool SdlAudio::play(const void* voice, const std::string& clip, float volume, bool loop) {
  if (!open_) return true;  // silent, as with no sound at all
  Mix_Chunk* c = chunk(clip);
  std::lock_guard<std::mutex> hold(mutex_);
  if (!c) {
    mixer_.stop(voice);
    return false;
  }
  // Loaded in the device's format: 16-bit stereo frames.
  mixer_.play(voice, {reinterpret_cast<const int16_t*>(c->abuf), c->alen / (2 * sizeof(int16_t))},
              volume, loop);
  return true;
}

void SdlAudio::stop(const void* voice) {
  std::lock_guard<std::mutex> hold(mutex_);
  mixer_.stop(voice);
}

void SdlAudio::setVolume(const void* voice, float volume) {
  std::lock_guard<std::mutex> hold(mutex_);
  mixer_.setVolume(voice, volume);
}

void SdlAudio::endLoop(const void* voice) {
  std::lock_guard<std::mutex> hold(mutex_);
  mixer_.endLoop(voice);
}

bool SdlAudio::playing(const void* voice) const {
  std::lock_guard<std::mutex> hold(mutex_);
  return mixer_.playing(voice);
}

}  // namespace eng
