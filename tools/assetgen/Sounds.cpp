// The game's sounds, synthesised: a looping tune with plucked strings, a drone and hand
// drums, and short effects for the fight (lock, taps, cut, catch, warning), coins, win and
// loss, the spin wheel (its turning and a prize) and clicks.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "Assets.h"

namespace assetgen {

namespace {

constexpr int kRate = 22050;
constexpr float kTwoPi = 6.2831853f;

struct Track {
  std::vector<float> s;
  bool wrap = false;  // a loop: sound past the end comes round to the start
  explicit Track(float seconds, bool loop = false)
      : s(static_cast<size_t>(seconds * kRate), 0.0f), wrap(loop) {}
  void add(long i, float v) {
    long n = static_cast<long>(s.size());
    if (wrap) {
      s[static_cast<size_t>(((i % n) + n) % n)] += v;
    } else if (i >= 0 && i < n) {
      s[static_cast<size_t>(i)] += v;
    }
  }
};

std::mt19937 gRandom(20240611u);
float noise() { return std::uniform_real_distribution<float>(-1, 1)(gRandom); }

float noteHz(int midi) { return 440.0f * std::pow(2.0f, (midi - 69) / 12.0f); }

// A plucked string (Karplus-Strong): a burst of noise circling a delay line that
// smooths it a little on each pass.
void pluck(Track& t, float at, int midi, float amp, float seconds, float brightness = 0.5f) {
  float hz = noteHz(midi);
  int period = std::max(2, static_cast<int>(kRate / hz));
  std::vector<float> line(static_cast<size_t>(period));
  for (float& v : line) v = noise();
  long start = static_cast<long>(at * kRate);
  long count = static_cast<long>(seconds * kRate);
  float prev = 0;
  for (long i = 0; i < count; ++i) {
    size_t k = static_cast<size_t>(i % period);
    float cur = line[k];
    float next = line[(k + 1) % line.size()];
    line[k] = (cur * brightness + next * (1 - brightness)) * 0.996f;
    float fade = i > count - 400 ? (count - i) / 400.0f : 1.0f;
    // A slight buzz, like a bridge that lets the string rattle.
    float v = cur + 0.15f * (cur - prev);
    prev = cur;
    t.add(start + i, v * amp * fade);
  }
}

void tone(Track& t, float at, float seconds, float hz, float amp, float attack, float decay,
          float bendTo = 0) {
  long start = static_cast<long>(at * kRate);
  long count = static_cast<long>(seconds * kRate);
  float phase = 0;
  for (long i = 0; i < count; ++i) {
    float x = static_cast<float>(i) / kRate;
    float f = bendTo > 0 ? hz + (bendTo - hz) * std::min(1.0f, x / seconds) : hz;
    phase += kTwoPi * f / kRate;
    float env = (x < attack ? x / attack : 1.0f) * std::exp(-x * decay);
    float fade = i > count - 64 ? (count - i) / 64.0f : 1.0f;
    t.add(start + i, std::sin(phase) * amp * env * fade);
  }
}

void noiseBurst(Track& t, float at, float seconds, float amp, float decay, float lowpass) {
  long start = static_cast<long>(at * kRate);
  long count = static_cast<long>(seconds * kRate);
  float y = 0;
  for (long i = 0; i < count; ++i) {
    float x = static_cast<float>(i) / kRate;
    y += lowpass * (noise() - y);
    t.add(start + i, y * amp * std::exp(-x * decay));
  }
}

// Hand drums: a deep one with a falling pitch and a ringing high one.
void bassDrum(Track& t, float at, float amp) { tone(t, at, 0.45f, 110, amp, 0.002f, 9, 62); }
void highDrum(Track& t, float at, float amp) {
  tone(t, at, 0.3f, 520, amp * 0.6f, 0.001f, 18);
  tone(t, at, 0.3f, 1040, amp * 0.2f, 0.001f, 26);
  noiseBurst(t, at, 0.03f, amp * 0.25f, 120, 0.6f);
}

void normalise(Track& t, float peak) {
  float m = 1e-6f;
  for (float v : t.s) m = std::max(m, std::abs(v));
  for (float& v : t.s) v *= peak / m;
}

// Gentle saturation that lifts the quiet parts against the drum hits, then back to peak.
void compress(Track& t, float drive, float peak) {
  normalise(t, 1);
  for (float& v : t.s) v = std::tanh(drive * v) / std::tanh(drive);
  normalise(t, peak);
}

bool writeWav(const std::string& path, const Track& t) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  auto u32 = [&](uint32_t v) { std::fwrite(&v, 4, 1, f); };
  auto u16 = [&](uint16_t v) { std::fwrite(&v, 2, 1, f); };
  uint32_t bytes = static_cast<uint32_t>(t.s.size() * 2);
  std::fwrite("RIFF", 1, 4, f);
  u32(36 + bytes);
  std::fwrite("WAVEfmt ", 1, 8, f);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(kRate);
  u32(kRate * 2);
  u16(2);
  u16(16);
  std::fwrite("data", 1, 4, f);
  u32(bytes);
  for (float v : t.s) {
    int16_t q = static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
    std::fwrite(&q, 2, 1, f);
  }
  return std::fclose(f) == 0;
}

Track music() {
  const float beat = 0.5f;  // 120 beats a minute
  const int beats = 32;
  Track t(beat * beats, true);
  // A drone on the tonic and fifth that swells and settles.
  for (int midi : {38, 45, 50}) {
    float hz = noteHz(midi);
    for (size_t i = 0; i < t.s.size(); ++i) {
      float x = static_cast<float>(i) / kRate;
      float swell = 0.75f + 0.25f * std::sin(kTwoPi * x / (beat * 8));
      float v = std::sin(kTwoPi * hz * x) + 0.3f * std::sin(kTwoPi * hz * 2 * x) +
                0.12f * std::sin(kTwoPi * hz * 3 * x);
      t.s[i] += v * 0.05f * swell;
    }
  }
  // Tune on a bright five-note scale; 0 is a rest.
  const int tune[] = {62, 0,  66, 69, 71, 69, 66, 0,  64, 66, 62, 0,  57, 59, 62, 0,
                      62, 64, 66, 69, 74, 0,  71, 69, 66, 0,  64, 62, 64, 0,  62, 0,
                      69, 0,  71, 74, 76, 74, 71, 0,  69, 71, 69, 66, 64, 0,  66, 0,
                      62, 64, 66, 0,  69, 66, 64, 62, 59, 0,  57, 59, 62, 0,  0,  0};
  for (int i = 0; i < 64; ++i)
    if (tune[i]) pluck(t, i * beat * 0.5f, tune[i], 0.55f, 1.2f, 0.52f);
  // An echo of the tune an octave down, softer, every other bar.
  for (int i = 0; i < 64; i += 2)
    if (tune[i] && (i / 8) % 2)
      pluck(t, i * beat * 0.5f + beat * 0.25f, tune[i] - 12, 0.25f, 1.0f, 0.6f);
  for (int b = 0; b < beats; ++b) {
    float at = b * beat;
    switch (b % 4) {
      case 0:
        bassDrum(t, at, 0.8f);
        highDrum(t, at, 0.5f);
        break;
      case 1:
        highDrum(t, at, 0.6f);
        break;
      case 2:
        bassDrum(t, at, 0.6f);
        highDrum(t, at + beat * 0.5f, 0.35f);
        break;
      default:
        highDrum(t, at, 0.6f);
        highDrum(t, at + beat * 0.5f, 0.4f);
        break;
    }
  }
  compress(t, 2.5f, 0.8f);
  return t;
}

Track gameOver() {
  Track t(2.4f);
  const int notes[] = {74, 69, 66, 62};
  for (int i = 0; i < 4; ++i) pluck(t, i * 0.32f, notes[i], 0.6f, 1.6f, 0.55f);
  tone(t, 1.28f, 1.1f, noteHz(50), 0.35f, 0.05f, 2.2f);
  tone(t, 1.28f, 1.1f, noteHz(57), 0.18f, 0.05f, 2.2f);
  normalise(t, 0.9f);
  return t;
}

Track cut() {
  Track t(0.8f);
  // A whoosh that rises, a snap, and the ring of the string let go.
  long n = static_cast<long>(0.22f * kRate);
  float y = 0;
  for (long i = 0; i < n; ++i) {
    float x = static_cast<float>(i) / n;
    y += (0.05f + 0.5f * x) * (noise() - y);
    t.add(i, y * 0.7f * std::sin(x * 3.14159f));
  }
  noiseBurst(t, 0.2f, 0.05f, 0.9f, 80, 0.9f);
  tone(t, 0.2f, 0.5f, 1900, 0.3f, 0.001f, 10);
  pluck(t, 0.21f, 86, 0.45f, 0.55f, 0.5f);
  normalise(t, 0.9f);
  return t;
}

Track coin() {
  Track t(0.5f);
  for (float h : {1.0f, 2.0f, 3.0f}) {
    tone(t, 0.0f, 0.1f, 988 * h, 0.5f / h, 0.002f, 20);
    tone(t, 0.08f, 0.42f, 1319 * h, 0.5f / h, 0.002f, 8);
  }
  normalise(t, 0.85f);
  return t;
}

Track spin() {
  Track t(3.2f);
  // The wheel's pointer clicks over the pegs, slower and slower, then a bell.
  float at = 0, gap = 0.045f;
  while (at < 2.8f) {
    noiseBurst(t, at, 0.01f, 0.6f, 400, 0.8f);
    tone(t, at, 0.03f, 2300, 0.35f, 0.0005f, 120);
    at += gap;
    gap *= 1.07f;
  }
  for (float h : {1.0f, 2.0f}) tone(t, at, 0.4f, 1568 * h, 0.4f / h, 0.002f, 7);
  normalise(t, 0.85f);
  return t;
}

Track click() {
  Track t(0.07f);
  tone(t, 0, 0.07f, 1500, 0.7f, 0.0005f, 70);
  noiseBurst(t, 0, 0.01f, 0.3f, 300, 0.9f);
  normalise(t, 0.8f);
  return t;
}

// The wheel turning: pegs ticking past the pointer over a soft whirr; loops seamlessly.
Track wheelSpin() {
  Track t(0.6f, true);
  for (int i = 0; i < 8; ++i) {
    float at = i * 0.075f;
    noiseBurst(t, at, 0.012f, 0.7f, 380, 0.85f);
    tone(t, at, 0.035f, 1900, 0.3f, 0.0005f, 110);
  }
  long n = static_cast<long>(t.s.size());
  float y = 0;
  for (long i = 0; i < n; ++i) {
    y += 0.02f * (noise() - y);
    t.add(i, y * 0.5f);
  }
  normalise(t, 0.7f);
  return t;
}

// A special prize: a rising arpeggio with a sparkle on top.
Track prize() {
  Track t(1.4f);
  const int notes[] = {72, 76, 79, 84};
  for (int i = 0; i < 4; ++i) pluck(t, i * 0.09f, notes[i], 0.55f, 0.9f, 0.6f);
  for (float h : {1.0f, 2.0f, 3.0f}) tone(t, 0.36f, 1.0f, noteHz(84) * h, 0.35f / h, 0.004f, 3);
  for (int i = 0; i < 6; ++i) tone(t, 0.4f + i * 0.07f, 0.12f, 2637 + i * 220, 0.12f, 0.002f, 30);
  normalise(t, 0.85f);
  return t;
}

// The strings bite: a taut twang and a low knock.
Track lock() {
  Track t(0.6f);
  pluck(t, 0, 50, 0.7f, 0.55f, 0.35f);
  tone(t, 0, 0.5f, 180, 0.5f, 0.002f, 9, 120);
  noiseBurst(t, 0, 0.04f, 0.5f, 90, 0.5f);
  normalise(t, 0.9f);
  return t;
}

// One tap on CUT: a short saw on the string.
Track tap() {
  Track t(0.12f);
  noiseBurst(t, 0, 0.1f, 0.8f, 35, 0.7f);
  tone(t, 0, 0.1f, 900, 0.4f, 0.001f, 40, 1300);
  normalise(t, 0.8f);
  return t;
}

// The kite pulled into the wind: a rising whoosh.
Track fly() {
  Track t(0.45f);
  long n = static_cast<long>(0.45f * kRate);
  float y = 0;
  for (long i = 0; i < n; ++i) {
    float x = static_cast<float>(i) / n;
    y += (0.03f + 0.25f * x) * (noise() - y);
    t.add(i, y * std::sin(x * 3.14159f));
  }
  normalise(t, 0.6f);
  return t;
}

// A falling kite caught on the string: a bright two-note pluck.
Track caught() {
  Track t(0.7f);
  pluck(t, 0, 74, 0.6f, 0.6f, 0.5f);
  pluck(t, 0.12f, 81, 0.6f, 0.55f, 0.5f);
  normalise(t, 0.85f);
  return t;
}

// In a crash zone: two urgent beeps.
Track warn() {
  Track t(0.5f);
  for (float at : {0.0f, 0.22f}) tone(t, at, 0.16f, 880, 0.6f, 0.003f, 6);
  normalise(t, 0.75f);
  return t;
}

// A won level or match: a rising run and a held chord.
Track win() {
  Track t(1.8f);
  const int notes[] = {62, 66, 69, 74};
  for (int i = 0; i < 4; ++i) pluck(t, i * 0.12f, notes[i], 0.55f, 1.3f, 0.5f);
  for (int midi : {62, 66, 69}) tone(t, 0.5f, 1.2f, noteHz(midi + 12), 0.15f, 0.05f, 2.5f);
  normalise(t, 0.9f);
  return t;
}

// A lost fight or match: two falling notes.
Track lose() {
  Track t(0.9f);
  pluck(t, 0, 64, 0.6f, 0.8f, 0.55f);
  pluck(t, 0.2f, 59, 0.6f, 0.7f, 0.55f);
  normalise(t, 0.8f);
  return t;
}

}  // namespace

bool makeSounds(const std::string& dir, std::vector<std::string>& made) {
  struct Sound {
    const char* name;
    Track (*make)();
  };
  const Sound sounds[] = {{"music", music},
                          {"gameover", gameOver},
                          {"cut", cut},
                          {"coin", coin},
                          {"spin", spin},
                          {"click", click},
                          {"wheel_spin", wheelSpin},
                          {"prize", prize},
                          {"lock", lock},
                          {"tap", tap},
                          {"fly", fly},
                          {"catch", caught},
                          {"warn", warn},
                          {"win", win},
                          {"lose", lose}};
  bool ok = true;
  for (const Sound& s : sounds) {
    std::string path = dir + "/" + s.name + ".wav";
    if (writeWav(path, s.make())) {
      made.push_back(s.name);
    } else {
      std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
      ok = false;
    }
  }
  return ok;
}

}  // namespace assetgen
