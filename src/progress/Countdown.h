#pragma once
// The arithmetic the reward timers share: stored times read back, the seconds still to
// wait, and the countdown texts.
#include <cstdint>
#include <string>

namespace kites::countdown {

// Decimal digits only, the whole text, no sign, no blanks, within 64 bits.
bool parseTicks(const std::string& text, uint64_t& out);
// A stored time ("GiftLastOpen", "RewardLastOpen"); anything unreadable counts as 0.
uint64_t storedTicks(const std::string& text);

// A stored time later than the device clock means the clock was set back: counted as a
// collection made now (stored under `key`, with a log line) rather than as a reward
// ready at once, so moving the date back and forth pays nothing.
uint64_t notAfterNow(uint64_t last, uint64_t now, const char* key);

// Seconds still to wait after `last` (local ticks) for a wait of msToWait; negative
// once the wait is over. `last` must not be after `now`.
float secondsLeft(uint64_t now, uint64_t last, float msToWait);

// "5h 03m : 07s". Rounded to the nearest second before it is split, so 59.6 s left
// read as the next whole minute rather than as "60".
std::string hoursText(float seconds);
// "75m : 03s", minutes not capped; a time already passed reads 00m : 00s.
std::string minutesText(float seconds);

}  // namespace kites::countdown
