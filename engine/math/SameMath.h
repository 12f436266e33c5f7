// SameMath: the transcendental functions whose results the game's behaviour depends on
// (the throw's tangent and arc tangent, node and particle rotations, eases), written
// here so that they give the same bits on every platform. The C library's versions
// differ in their last bits between C libraries, processors and even builds of one
// library, and a difference of one bit in a throw changes a whole recorded game.
//
// Each function is made of IEEE additions, multiplications, divisions and square roots
// only, which every conforming platform rounds the same way, provided the compiler
// neither fuses (-ffp-contract=off, set for the whole tree) nor reorders them (no
// fast-math). The float functions work in double and round once at the end, so their
// results are correctly rounded but for rare inputs lying almost exactly halfway
// between two floats; tan() works in double-double. No long double anywhere: it is
// 80 bits on x86-64, 128 on arm64 and 64 in WebAssembly.
//
// sqrt, floor, ceil, fabs, fmod and round are exact in IEEE arithmetic on every
// platform and stay those of <cmath>.
#pragma once

namespace zen::math {

float sin(float x);
float cos(float x);
float atan(float x);
// x to the power y, with the special cases of C's powf (pow(x, 0) is 1, pow(1, y) is 1,
// a negative x with a non-integer y is NaN, and so on).
float pow(float x, float y);
double tan(double x);

} // namespace zen::math
