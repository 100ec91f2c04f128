#pragma once
// Trigonometry that gives the same bits on every platform. The C library's sin, acos and
// atan2 are not exactly rounded, and the desktop's and the browser's round differently,
// so a replay would drift apart; these are built from + - * / and sqrt alone, in double,
// and round once to float (within about 1 ulp of the true value).
namespace eng::trig {

float sin(float x);
float cos(float x);
float tan(float x);
float asin(float x);  // x clamped to [-1, 1]
float acos(float x);  // x clamped to [-1, 1]
float atan(float x);
float atan2(float y, float x);
float hypot(float x, float y);

}  // namespace eng::trig
