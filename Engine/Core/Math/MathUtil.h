// Scalar math helpers shared by the whole engine and the game: clamping, easing,
// angle conversion, the C-library random numbers and one-dimensional gradient noise.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <type_traits>

namespace Math {
constexpr double Pi = 3.14159265358979323846;
constexpr double TwoPi = 2.0 * Pi;
constexpr double HalfPi = 0.5 * Pi;
constexpr double SmallNumber = 1e-8;  // "nearly zero" for squared lengths and differences
constexpr double KindaSmallNumber = 1e-4;

// lo and hi take the type of v, so Clamp(alpha, 0, 1) works for a float alpha.
template <class T>
constexpr T Clamp(T v, std::type_identity_t<T> lo, std::type_identity_t<T> hi) {
  return v < lo ? lo : (hi < v ? hi : v);
}

template <class T>
constexpr T Min(T a, std::type_identity_t<T> b) {
  return b < a ? b : a;
}
template <class T>
constexpr T Max(T a, std::type_identity_t<T> b) {
  return a < b ? b : a;
}
template <class T>
constexpr T Abs(T v) {
  return v < T(0) ? -v : v;
}
template <class T>
constexpr T Square(T v) {
  return v * v;
}
template <class T>
constexpr T Sign(T v) {
  return v > T(0) ? T(1) : (v < T(0) ? T(-1) : T(0));
}

// a + (b - a) * t, for scalars and for Vector / Rotator-like types.
template <class T, class U>
constexpr T Lerp(const T& a, const std::type_identity_t<T>& b, U t) {
  return static_cast<T>(a + (b - a) * t);
}

// Hermite smoothstep of x between the edges e0 and e1: 0 below e0, 1 above e1.
double Smoothstep(double e0, double e1, double x);

inline bool IsNearlyZero(double v, double tol = SmallNumber) { return std::fabs(v) <= tol; }
inline bool IsNearlyEqual(double a, double b, double tol = SmallNumber) { return std::fabs(a - b) <= tol; }
inline bool IsFinite(double v) { return std::isfinite(v); }

constexpr double DegreesToRadians(double deg) { return deg * (Pi / 180.0); }
constexpr double RadiansToDegrees(double rad) { return rad * (180.0 / Pi); }

// The C library's rand() masked to 15 bits over 32767: a fraction in [0, 1], both ends included.
// For one-off choices only; sequences that must repeat use RandomStream.
float FRand();
// Seeds rand() for the run: with the given seed (a run that must repeat), else from the
// clock, so that one-off choices differ between runs. Returns the seed used.
uint32_t SeedRandom(std::optional<uint32_t> seed);
// a + (b - a) * FRand().
float FRandRange(float a, float b);
// a > 0 ? min(int(FRand() * a), a - 1) : 0.
int32_t RandHelper(int32_t a);
// Integer in [min, max], both inclusive: min + RandHelper(max - min + 1).
int32_t RandRange(int32_t min, int32_t max);

// One-dimensional gradient (Perlin) noise: smooth, 0 at every integer, within [-1, 1].
float PerlinNoise1D(float x);

// Exponential easing: cur + (target - cur) * clamp(dt * speed, 0, 1); returns target when the
// squared difference is already below 1e-8.
float FInterpTo(float cur, float target, float dt, float speed);
// Constant-speed easing: moves cur toward target by at most speed * dt; returns target when the
// squared difference is already below 1e-8.
float FInterpConstantTo(float cur, float target, float dt, float speed);
}  // namespace Math
