#pragma once
// A 64-bit key of what a frame shows, mixed from the bytes it is drawn from: two frames
// with the same key draw the same pixels, so the second need not be drawn. Mixed eight
// bytes at a time, as an interface's vertices run to hundreds of kilobytes a frame.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace eng {

class FrameKey {
 public:
  void add(const void* data, size_t n) {
    const auto* b = static_cast<const unsigned char*>(data);
    for (; n >= 8; n -= 8, b += 8) {
      uint64_t w;
      std::memcpy(&w, b, 8);
      mix(w);
    }
    uint64_t tail = n;  // the count keeps "ab" + "" apart from "a" + "b"
    std::memcpy(&tail, b, n);
    mix(tail ^ (static_cast<uint64_t>(n) << 56));
  }
  template <typename T>
  void add(const T& value) {
    add(&value, sizeof value);
  }
  void add(const std::string& s) { add(s.data(), s.size()); }
  // Never 0, which stands for "nothing drawn yet".
  uint64_t value() const { return key_ ? key_ : 1; }

 private:
  void mix(uint64_t w) {
    key_ ^= w;
    key_ *= 0x9E3779B97F4A7C15ull;
    key_ ^= key_ >> 29;
  }
  uint64_t key_ = 0x243F6A8885A308D3ull;
};

}  // namespace eng
