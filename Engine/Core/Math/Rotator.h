// Orientation as pitch, yaw and roll in degrees.
//
// Yaw 0 looks along +x, yaw 90 along +y; positive pitch looks up; roll turns about the forward
// axis (positive roll drops the right side). With sp = sin(Pitch), cp = cos(Pitch) and likewise
// sy, cy for Yaw and sr, cr for Roll, the three axes of the rotated frame are
//
//   Forward (X axis) = ( cp*cy,                 cp*sy,                 sp    )
//   Right   (Y axis) = ( sr*sp*cy - cr*sy,      sr*sp*sy + cr*cy,      -sr*cp )
//   Up      (Z axis) = ( -(cr*sp*cy + sr*sy),   cy*sr - cr*sp*sy,      cr*cp )
//
// and RotateVector(v) = v.X * Forward + v.Y * Right + v.Z * Up. The right vector of the zero
// rotator is +y; with z up that makes the frame look left-handed, which is the world's convention.
#pragma once

#include "Core/Math/Vector.h"

struct Quat;

struct Rotator {
  double Pitch = 0, Yaw = 0, Roll = 0;

  constexpr Rotator() = default;
  constexpr Rotator(double pitch, double yaw, double roll) : Pitch(pitch), Yaw(yaw), Roll(roll) {}

  // Forward direction: (cos p cos y, cos p sin y, sin p).
  ::Vector Vector() const;
  Quat Quaternion() const;
  ::Vector RotateVector(const ::Vector& v) const;
  ::Vector UnrotateVector(const ::Vector& v) const;
  ::Vector GetForwardVector() const;
  ::Vector GetRightVector() const;
  ::Vector GetUpVector() const;
  // The three axes at once.
  void GetAxes(::Vector& forward, ::Vector& right, ::Vector& up) const;

  // Each axis brought into (-180, 180].
  Rotator GetNormalized() const;
  // Each axis brought into [0, 360).
  Rotator Clamp() const;
  static double NormalizeAxis(double angle);
  static double ClampAxis(double angle);

  constexpr Rotator operator+(const Rotator& r) const { return {Pitch + r.Pitch, Yaw + r.Yaw, Roll + r.Roll}; }
  constexpr Rotator operator-(const Rotator& r) const { return {Pitch - r.Pitch, Yaw - r.Yaw, Roll - r.Roll}; }
  constexpr Rotator operator*(double s) const { return {Pitch * s, Yaw * s, Roll * s}; }
  constexpr Rotator& operator+=(const Rotator& r) {
    Pitch += r.Pitch;
    Yaw += r.Yaw;
    Roll += r.Roll;
    return *this;
  }
  constexpr Rotator& operator-=(const Rotator& r) {
    Pitch -= r.Pitch;
    Yaw -= r.Yaw;
    Roll -= r.Roll;
    return *this;
  }
  constexpr bool operator==(const Rotator& r) const { return Pitch == r.Pitch && Yaw == r.Yaw && Roll == r.Roll; }
  constexpr bool operator!=(const Rotator& r) const { return !(*this == r); }
  // Every axis within tol degrees of the other's, comparing angles modulo 360.
  bool Equals(const Rotator& r, double tol = 1e-4) const;
  bool ContainsNaN() const;
  std::string ToString() const;

  static const Rotator ZeroRotator;
};

inline constexpr Rotator Rotator::ZeroRotator{0, 0, 0};
