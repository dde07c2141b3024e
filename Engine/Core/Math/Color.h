// Colours: LinearColor is linear-light RGBA in floats (what the engine computes with),
// Color is 8-bit RGBA (what files and screens hold), normally sRGB-encoded.
#pragma once

#include <cstdint>

struct Color {
  uint8_t R = 0, G = 0, B = 0, A = 255;

  constexpr Color() = default;
  constexpr Color(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) : R(r), G(g), B(b), A(a) {}
  constexpr bool operator==(const Color& c) const { return R == c.R && G == c.G && B == c.B && A == c.A; }
  constexpr bool operator!=(const Color& c) const { return !(*this == c); }
};

struct LinearColor {
  float R = 0, G = 0, B = 0, A = 1;

  constexpr LinearColor() = default;
  constexpr LinearColor(float r, float g, float b, float a = 1) : R(r), G(g), B(b), A(a) {}

  constexpr LinearColor operator*(float s) const { return {R * s, G * s, B * s, A * s}; }
  constexpr LinearColor operator*(const LinearColor& c) const { return {R * c.R, G * c.G, B * c.B, A * c.A}; }
  constexpr LinearColor operator+(const LinearColor& c) const { return {R + c.R, G + c.G, B + c.B, A + c.A}; }
  constexpr LinearColor operator-(const LinearColor& c) const { return {R - c.R, G - c.G, B - c.B, A - c.A}; }
  constexpr LinearColor& operator+=(const LinearColor& c) {
    R += c.R;
    G += c.G;
    B += c.B;
    A += c.A;
    return *this;
  }
  constexpr LinearColor& operator*=(float s) {
    R *= s;
    G *= s;
    B *= s;
    A *= s;
    return *this;
  }
  constexpr bool operator==(const LinearColor& c) const { return R == c.R && G == c.G && B == c.B && A == c.A; }
  constexpr bool operator!=(const LinearColor& c) const { return !(*this == c); }
  bool Equals(const LinearColor& c, float tol = 1e-4f) const;

  // Clamped to [0, 1], RGB encoded with the sRGB curve, alpha linear; rounded to 8 bits.
  Color ToColorSRGB() const;
  // Clamped to [0, 1] and rounded to 8 bits with no curve.
  Color Quantize() const;
  // Decodes sRGB-encoded 8-bit RGB to linear; alpha is a / 255.
  static LinearColor FromSRGB(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255);
  static LinearColor FromSRGB(const Color& c) { return FromSRGB(c.R, c.G, c.B, c.A); }

  static const LinearColor White, Black, Transparent;
};

inline constexpr LinearColor LinearColor::White{1, 1, 1, 1};
inline constexpr LinearColor LinearColor::Black{0, 0, 0, 1};
inline constexpr LinearColor LinearColor::Transparent{0, 0, 0, 0};
