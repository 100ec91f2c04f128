// Sound on SDL_mixer (the dummy sound driver in tests) and the desktop device services.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "backend/sdl/SdlAudio.h"
#include "backend/sdl/SdlDevice.h"
#include "platform/Log.h"
#include "support/TempFolder.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// A short tone as a 16-bit mono WAV file.
void writeTone(const fs::path& path, double seconds) {
  const int rate = 22050;
  // The cast drops any part of a sample: 0.15 s at 22050 Hz is 3307.5, so 3307 samples are
  // written.
  std::vector<int16_t> s(static_cast<size_t>(seconds * rate));
  // A square wave whose sign flips every 25 samples, so one period is 50 samples and the pitch
  // 22050 / 50 = 441 Hz.
  for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<int16_t>((i / 25 % 2 ? 1 : -1) * 8000);
  std::ofstream f(path, std::ios::binary);
  // Both helpers write the number's bytes as they lie in memory. WAV wants the low byte first, so
  // the file is right only on a little-endian machine.
  auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
  uint32_t bytes = static_cast<uint32_t>(s.size() * 2);
  f.write("RIFF", 4);
  // The RIFF size counts what follows it: 36 bytes of headers and the samples. For 3307 samples
  // that is 36 + 6614 = 6650.
  u32(36 + bytes);
  f.write("WAVEfmt ", 8);
  // A format block of 16 bytes: plain PCM, one channel, the rate, the bytes per second, 2 bytes
  // per sample frame and 16 bits per sample.
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  f.write("data", 4);
  u32(bytes);
  f.write(reinterpret_cast<const char*>(s.data()), bytes);
}

// Asks every 10 ms, up to 300 times, so it gives up after about 3 seconds. The last look decides
// the result: a voice still playing then gives false and fails the test instead of hanging it.
bool waitUntilSilent(const SdlAudio& audio, const void* voice) {
  for (int i = 0; i < 300 && audio.playing(voice); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return !audio.playing(voice);
}

}  // namespace

TEST(SdlAudio, PlaysStopsEndsLoopsAndReportsMissingClips) {
  TempFolder tmp;
  const fs::path dir = tmp.path();
  writeTone(dir / "beep.wav", 0.15);
  std::vector<std::string> errors;
  log::setSink([&](log::Level level, const std::string& line) {
    if (level == log::Level::kError) errors.push_back(line);
  });
  {
    SdlAudio audio(dir.string());
    if (!audio.available()) {
      log::setSink({});
      GTEST_SKIP() << "no sound device, not even the dummy driver";
    }
    // Only the addresses matter: each names a voice, and the values are not read here.
    int music = 0, effect = 0;
    EXPECT_TRUE(audio.play(&effect, "beep", 1, false));
    EXPECT_TRUE(audio.playing(&effect));
    audio.stop(&effect);
    EXPECT_FALSE(audio.playing(&effect));

    EXPECT_TRUE(audio.play(&music, "beep", 0.5f, true));
    // Twice the clip's 0.15 s, so a sound played once would have ended by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(audio.playing(&music)) << "a loop keeps going past its length";
    audio.endLoop(&music);
    EXPECT_TRUE(waitUntilSilent(audio, &music)) << "the loop ends after its pass";

    // Asked for twice on purpose: the count below expects a single error line for both calls. The
    // third name does not contain "nothere", so it cannot add to that count.
    EXPECT_FALSE(audio.play(&effect, "nothere", 1, false));
    EXPECT_FALSE(audio.play(&effect, "nothere", 1, false));
    EXPECT_FALSE(audio.play(&effect, "../beep", 1, false)) << "names stay inside the folder";
  }
  log::setSink({});
  int missing = 0;
  for (const std::string& e : errors) missing += e.find("nothere") != std::string::npos;
  EXPECT_EQ(missing, 1) << "one error line per missing clip";
}

TEST(SdlDevice, OpensWebAndStoreLinksOnly) {
  struct Case {
    const char* url;
    bool allowed;
  };
  const Case cases[] = {
      {"https://example.org/game", true},
      {"HTTP://example.org", true},
      {"market://details?id=x", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://a.org/x y", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(SdlDevice::allowedUrl(c.url), c.allowed) << c.url;
  SdlDevice online, offline(true);
  EXPECT_TRUE(online.networkReachable());
  EXPECT_FALSE(offline.networkReachable());
  EXPECT_GT(online.localClockTicks(), 630000000000000000ull) << "after the year 2000";
}
