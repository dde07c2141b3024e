// sRGB encoding and decoding of colours.
#include "Core/Math/Color.h"

#include <cmath>

namespace {
// Converts between linear floats and 8-bit colours, clamping to [0, 1] before rounding; the sRGB
// curve applies to RGB and alpha stays linear.
float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

uint8_t ToByte(float v) {
  // NaN passes through Clamp01, since both comparisons fail, and lround has no defined result for
  // it.
  const float c = std::isnan(v) ? 0.0f : Clamp01(v);
  return static_cast<uint8_t>(std::lround(c * 255.0f));
}

float EncodeSRGB(float linear) {
  const float c = std::isnan(linear) ? 0.0f : Clamp01(linear);
  // A straight segment near black joins a power curve: linear 0.5 encodes to about 0.735, which
  // ToByte turns into 188.
  return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

float DecodeSRGB(uint8_t v) {
  const float c = static_cast<float>(v) / 255.0f;
  return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
}  // namespace

// A NaN channel makes the colours unequal.
bool LinearColor::Equals(const LinearColor& c, float tol) const {
  return std::fabs(R - c.R) <= tol && std::fabs(G - c.G) <= tol && std::fabs(B - c.B) <= tol &&
         std::fabs(A - c.A) <= tol;
}

Color LinearColor::ToColorSRGB() const {
  return {ToByte(EncodeSRGB(R)), ToByte(EncodeSRGB(G)), ToByte(EncodeSRGB(B)), ToByte(A)};
}

Color LinearColor::Quantize() const { return {ToByte(R), ToByte(G), ToByte(B), ToByte(A)}; }

LinearColor LinearColor::FromSRGB(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  return {DecodeSRGB(r), DecodeSRGB(g), DecodeSRGB(b), static_cast<float>(a) / 255.0f};
}
