// A seeded random stream for sequences that must repeat: a linear congruential generator,
// state = state * 196314165 + 907633515 (mod 2^32), advanced before every draw.
#pragma once

#include <cstdint>

#include "Core/Math/Vector.h"

class RandomStream {
 public:
  explicit RandomStream(int32_t seed = 0) { Initialize(seed); }

  void Initialize(int32_t seed) {
    InitialSeed = seed;
    Seed = static_cast<uint32_t>(seed);
  }
  // Back to the seed given to Initialize, so the same sequence comes again.
  void Reset() { Seed = static_cast<uint32_t>(InitialSeed); }

  // Advances, then returns (state >> 9) / 2^23: a fraction in [0, 1).
  float GetFraction() {
    MutateSeed();
    return static_cast<float>(Seed >> 9) * (1.0f / 8388608.0f);
  }
  // Advances, then returns the whole state.
  uint32_t GetUnsignedInt() {
    MutateSeed();
    return Seed;
  }
  float FRand() { return GetFraction(); }
  // a + (b - a) * GetFraction().
  float FRandRange(float a, float b) { return a + (b - a) * GetFraction(); }
  // a > 0 ? min(int(GetFraction() * a), a - 1) : 0, in float arithmetic; draws only when a > 0.
  int32_t RandHelper(int32_t a) {
    if (a <= 0) return 0;
    const int32_t r = static_cast<int32_t>(GetFraction() * static_cast<float>(a));
    return r < a - 1 ? r : a - 1;
  }
  // Integer in [min, max], both inclusive: min + RandHelper(max - min + 1).
  int32_t RandRange(int32_t min, int32_t max) { return min + RandHelper(max - min + 1); }
  // A random unit vector (three draws per try, retried when outside the unit ball).
  Vector VRand();

  int32_t GetInitialSeed() const { return InitialSeed; }
  // The current state, as a signed number.
  int32_t GetCurrentSeed() const { return static_cast<int32_t>(Seed); }

 private:
  void MutateSeed() { Seed = Seed * 196314165u + 907633515u; }

  int32_t InitialSeed = 0;
  uint32_t Seed = 0;
};
