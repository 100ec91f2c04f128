// The game's sound mix over a minute of loud play: the shipped music and effects, every
// one at full volume, many at once, never reach full scale, while the sum the device's
// own mixing would have made clips.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "platform/Random.h"
#include "platform/audio/Mixer.h"
#include "support/ReadFile.h"

namespace {

const std::filesystem::path kSounds = std::filesystem::path(KITES_REPO_DIR) / "data" / "sounds";

// A 16-bit PCM file as interleaved stereo (a mono file on both sides), as the device
// loads it; empty when the file is not such a file.
std::vector<int16_t> loadStereo(const std::string& clip) {
  const std::string bytes = readFile(kSounds / (clip + ".wav"));
  std::vector<int16_t> out;
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
    return out;
  auto u32 = [&bytes](size_t at) {
    uint32_t v = 0;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
  };
  auto u16 = [&bytes](size_t at) {
    uint16_t v = 0;
    std::memcpy(&v, bytes.data() + at, 2);
    return v;
  };
  int channels = 0, bits = 0;
  for (size_t at = 12; at + 8 <= bytes.size();) {
    const std::string id = bytes.substr(at, 4);
    const size_t size = u32(at + 4), body = at + 8;
    if (body + size > bytes.size()) break;
    if (id == "fmt ") {
      channels = u16(body + 2);
      bits = u16(body + 14);
    } else if (id == "data" && bits == 16 && (channels == 1 || channels == 2)) {
      const size_t samples = size / 2;
      for (size_t i = 0; i < samples; ++i) {
        int16_t s = 0;
        std::memcpy(&s, bytes.data() + body + 2 * i, 2);
        out.push_back(s);
        if (channels == 1) out.push_back(s);
      }
      return out;
    }
    at = body + size + (size & 1);
  }
  return out;
}

}  // namespace

TEST(Mixer, AMinuteOfLoudPlayNeverReachesFullScale) {
  constexpr int kRate = 22050, kBlock = 512, kSeconds = 60;
  const std::vector<std::string> effects = {"cut", "lock", "catch", "coin",  "warn", "fly",
                                            "tap", "win",  "lose",  "prize", "spin", "click"};
  std::map<std::string, std::vector<int16_t>> clips;
  for (const std::string& name : effects) clips[name] = loadStereo(name);
  clips["music"] = loadStereo("music");
  for (const auto& [name, samples] : clips) ASSERT_FALSE(samples.empty()) << name;
  auto clip = [&clips](const std::string& name) {
    const auto& s = clips[name];
    return eng::Mixer::Clip{s.data(), s.size() / 2};
  };

  eng::Mixer mixer(kRate);
  const int music = 0;
  mixer.play(&music, clip("music"), 1, true);
  // A fight at its busiest: an effect every quarter to one and a half seconds, on eight
  // voices that overlap.
  eng::Random random(11);
  int voiceIds[8] = {};
  int next = 0;
  double nextAt = 0.2;
  std::vector<int16_t> out(2 * kBlock);
  long fullScale = 0, overFullScaleSum = 0;
  double sumSquares = 0;
  int16_t peak = 0;
  const long blocks = static_cast<long>(kSeconds) * kRate / kBlock;
  for (long b = 0; b < blocks; ++b) {
    const double now = static_cast<double>(b) * kBlock / kRate;
    while (nextAt <= now) {
      const std::string& name =
          effects[static_cast<size_t>(random.range(0, static_cast<int>(effects.size())))];
      mixer.play(&voiceIds[next], clip(name), 1, false);
      next = (next + 1) % 8;
      nextAt += random.range(0.25f, 1.5f);
    }
    mixer.render(out.data(), kBlock);
    for (int16_t s : out) {
      fullScale += s >= 32767 || s <= -32767;
      peak = std::max<int16_t>(peak, static_cast<int16_t>(std::abs(s)));
      sumSquares += static_cast<double>(s) * s;
    }
  }
  EXPECT_EQ(fullScale, 0) << "samples at full scale in " << kSeconds << " s";
  EXPECT_LE(peak, static_cast<int16_t>(eng::Mixer::kCeiling * 32767 + 1));
  // Still a loud game, not a quiet one.
  const double rms = std::sqrt(sumSquares / (static_cast<double>(blocks) * kBlock * 2)) / 32768;
  EXPECT_GT(rms, 0.05) << "rms of the mix";
  EXPECT_GT(peak, 16000);

  // The same minute summed plainly, as a device's mixer adds channels, clips: the scene
  // is loud enough to show the fault.
  eng::Random again(11);
  std::vector<const std::vector<int16_t>*> playing(8, nullptr);
  std::vector<size_t> at(8, 0);
  size_t musicAt = 0;
  next = 0;
  nextAt = 0.2;
  const auto& m = clips["music"];
  for (long b = 0; b < blocks; ++b) {
    const double now = static_cast<double>(b) * kBlock / kRate;
    while (nextAt <= now) {
      const std::string& name =
          effects[static_cast<size_t>(again.range(0, static_cast<int>(effects.size())))];
      playing[static_cast<size_t>(next)] = &clips[name];
      at[static_cast<size_t>(next)] = 0;
      next = (next + 1) % 8;
      nextAt += again.range(0.25f, 1.5f);
    }
    for (int f = 0; f < kBlock * 2; ++f) {
      long sum = m[musicAt];
      musicAt = (musicAt + 1) % m.size();
      for (size_t v = 0; v < 8; ++v) {
        if (!playing[v]) continue;
        if (at[v] >= playing[v]->size()) {
          playing[v] = nullptr;
          continue;
        }
        sum += (*playing[v])[at[v]++];
      }
      overFullScaleSum += sum > 32767 || sum < -32768;
    }
  }
  EXPECT_GT(overFullScaleSum, 0);
  std::cout << "plain sum: " << overFullScaleSum
            << " samples past full scale; the mix: " << fullScale << ", peak " << peak << ", rms "
            << rms << "\n";
}

TEST(Mixer, VoicesEndLoopAndStopAsTold) {
  std::vector<int16_t> samples(2 * 100, 1000);
  eng::Mixer mixer;
  const int a = 0, b = 0;
  mixer.play(&a, {samples.data(), 100}, 1, false);
  mixer.play(&b, {samples.data(), 100}, 0.5f, true);
  std::vector<int16_t> out(2 * 150);
  mixer.render(out.data(), 150);
  EXPECT_FALSE(mixer.playing(&a)) << "played once";
  EXPECT_TRUE(mixer.playing(&b)) << "loops";
  EXPECT_NEAR(out[0], 1000 * 1.5 * eng::Mixer::kHeadroom, 2);
  EXPECT_NEAR(out[2 * 120], 1000 * 0.5 * eng::Mixer::kHeadroom, 2);
  mixer.endLoop(&b);
  mixer.render(out.data(), 100);
  EXPECT_FALSE(mixer.playing(&b)) << "ended with its pass";
  mixer.play(&a, {samples.data(), 100}, 1, true);
  mixer.stop(&a);
  EXPECT_EQ(mixer.voices(), 0u);
}
