#pragma once
// The daily sky: one timed match a day, the same for every player on that UTC day. Its
// seed comes from the date alone, and from the seed the opponent's picture and name and
// everything the match draws, so two players' results can be set side by side.
#include <cstdint>
#include <string>

namespace kites::daily {

// 20270104 for 4 January 2027, from a clock in UTC ticks (100 ns since 1 January 0001).
int32_t dayOf(uint64_t utcTicks);
// "2027-01-04".
std::string dateText(int32_t day);
// The seed of that day's match.
uint32_t seedOf(int32_t day);

}  // namespace kites::daily
