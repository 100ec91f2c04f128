/*
 * Handles vibration, sharing text and opening links through SDL, logging what fails; the haptic
 * device is opened on the first vibrate() and released by the destructor.
 */
#include "backend/sdl/SdlDevice.h"

#include <SDL2/SDL.h>

#include <cctype>
#include <cstdio>

#include "platform/Log.h"

namespace eng {

SdlDevice::~SdlDevice() {
  if (haptic_) SDL_HapticClose(haptic_);
  if (ownsHaptic_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

// Looks for a device only once, even when none is found. The first that opens and accepts rumble
// is kept; one that refuses is closed and nulled so the loop goes on.
void SdlDevice::vibrate() {
  if (!hapticTried_) {
    hapticTried_ = true;
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0) {
      ownsHaptic_ = true;
      for (int i = 0; i < SDL_NumHaptics() && !haptic_; ++i) {
        haptic_ = SDL_HapticOpen(i);
        if (haptic_ && SDL_HapticRumbleInit(haptic_) != 0) {
          SDL_HapticClose(haptic_);
          haptic_ = nullptr;
        }
      }
    }
  }
  if (haptic_ && SDL_HapticRumblePlay(haptic_, 0.7f, 250) == 0) return;
  log::info("vibrate");
}

bool SdlDevice::allowedUrl(const std::string& url) {
  std::string low;
  for (char c : url.substr(0, 16))
    low += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* scheme : {"https://", "http://", "market://"})
    if (low.rfind(scheme, 0) == 0) return url.find_first_of(" \t\r\n\"'`") == std::string::npos;
  return false;
}

bool SdlDevice::shareText(const std::string& text) {
  // Printed and flushed first, because the error below refers to this line.
  std::printf("%s\n", text.c_str());
  std::fflush(stdout);
  if (SDL_SetClipboardText(text.c_str()) != 0) {
    log::error(std::string("could not copy to the clipboard: ") + SDL_GetError() +
               "; copy the line printed on the terminal instead");
    return false;
  }
  log::info("copied to the clipboard: " + text);
  return true;
}

void SdlDevice::openUrl(const std::string& url) {
  if (!allowedUrl(url)) {
    log::error("link refused: " + url);
    return;
  }
  log::info("open link " + url);
  if (SDL_OpenURL(url.c_str()) != 0)
    log::error(std::string("link could not open: ") + SDL_GetError());
}

}  // namespace eng
