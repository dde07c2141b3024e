// Random unit vectors from the seeded stream.
#include "Core/Math/RandomStream.h"

#include <cmath>

Vector RandomStream::VRand() {
  for (;;) {
    const Vector v{FRandRange(-1.0f, 1.0f), FRandRange(-1.0f, 1.0f), FRandRange(-1.0f, 1.0f)};
    const double sq = v.SizeSquared();
    if (sq <= 1.0 && sq >= 1e-4) return v / std::sqrt(sq);
  }
}
