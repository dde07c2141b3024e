// Rotator axes, normalisation and conversion to a quaternion.
#include "Core/Math/Rotator.h"

#include <cstdio>

#include "Core/Math/MathUtil.h"
#include "Core/Math/Quat.h"

namespace {
// Converts a pitch, yaw and roll in degrees into axes, a quaternion or rotated vectors, and wraps
// angles into a standard range. Rotation runs through GetAxes, which builds the three axes that
// the vector methods then combine or project onto. Quaternion works from half angles instead and
// must keep the same sign conventions as GetAxes. Angle wrapping is layered: NormalizeAxis builds
// on ClampAxis, and Equals builds on NormalizeAxis.
void SinCosDeg(double deg, double& s, double& c) {
  const double rad = Math::DegreesToRadians(deg);
  s = std::sin(rad);
  c = std::cos(rad);
}
}  // namespace

void Rotator::GetAxes(::Vector& forward, ::Vector& right, ::Vector& up) const {
  double sp, cp, sy, cy, sr, cr;
  SinCosDeg(Pitch, sp, cp);
  SinCosDeg(Yaw, sy, cy);
  SinCosDeg(Roll, sr, cr);
  forward = {cp * cy, cp * sy, sp};
  right = {sr * sp * cy - cr * sy, sr * sp * sy + cr * cy, -sr * cp};
  up = {-(cr * sp * cy + sr * sy), cy * sr - cr * sp * sy, cr * cp};
}

::Vector Rotator::Vector() const {
  // Roll turns about this very axis and so cannot change it, which is why only pitch and yaw are
  // needed. The result has to match the forward row of GetAxes.
  double sp, cp, sy, cy;
  SinCosDeg(Pitch, sp, cp);
  SinCosDeg(Yaw, sy, cy);
  return {cp * cy, cp * sy, sp};
}

::Vector Rotator::GetForwardVector() const { return Vector(); }

::Vector Rotator::GetRightVector() const {
  ::Vector f, r, u;
  GetAxes(f, r, u);
  return r;
}

::Vector Rotator::GetUpVector() const {
  ::Vector f, r, u;
  GetAxes(f, r, u);
  return u;
}

::Vector Rotator::RotateVector(const ::Vector& v) const {
  ::Vector f, r, u;
  GetAxes(f, r, u);
  // The components of v are weights on the rotated axes: (0, 1, 0) gives the right axis itself.
  return f * v.X + r * v.Y + u * v.Z;
}

::Vector Rotator::UnrotateVector(const ::Vector& v) const {
  ::Vector f, r, u;
  GetAxes(f, r, u);
  // The axes are orthonormal, so projecting onto them is the inverse of RotateVector.
  return {::Vector::Dot(v, f), ::Vector::Dot(v, r), ::Vector::Dot(v, u)};
}

Quat Rotator::Quaternion() const {
  // Yaw about +z, then pitch, then roll about the forward axis, composed in half angles.
  double sp, cp, sy, cy, sr, cr;
  SinCosDeg(Pitch * 0.5, sp, cp);
  SinCosDeg(Yaw * 0.5, sy, cy);
  SinCosDeg(Roll * 0.5, sr, cr);
  // With pitch 90 alone this is (0, -0.707, 0, 0.707), a turn about -y that carries +x to +z, so
  // positive pitch looks up here too.
  return {cr * sp * sy - sr * cp * cy, -cr * sp * cy - sr * cp * sy, cr * cp * sy - sr * sp * cy,
          cr * cp * cy + sr * sp * sy};
}

double Rotator::ClampAxis(double angle) {
  // fmod keeps the sign of its input: -90 stays -90 and becomes 270 on the next line.
  double a = std::fmod(angle, 360.0);
  if (a < 0.0) a += 360.0;
  if (a >= 360.0)  // a tiny negative input rounds up to 360
    a -= 360.0;
  return a;
}

double Rotator::NormalizeAxis(double angle) {
  const double a = ClampAxis(angle);
  // 270 becomes -90, while 180 stays 180 and -180 also ends as 180, so each direction has one
  // form.
  return a > 180.0 ? a - 360.0 : a;
}

Rotator Rotator::GetNormalized() const { return {NormalizeAxis(Pitch), NormalizeAxis(Yaw), NormalizeAxis(Roll)}; }

Rotator Rotator::Clamp() const { return {ClampAxis(Pitch), ClampAxis(Yaw), ClampAxis(Roll)}; }

bool Rotator::Equals(const Rotator& r, double tol) const {
  // The difference is wrapped, so 359 and -1 match. Axes are compared one by one: (180, 180, 180)
  // turns a frame just as the zero rotator does, yet is not equal to it. A NaN axis makes the
  // result false.
  return std::fabs(NormalizeAxis(Pitch - r.Pitch)) <= tol && std::fabs(NormalizeAxis(Yaw - r.Yaw)) <= tol &&
         std::fabs(NormalizeAxis(Roll - r.Roll)) <= tol;
}

// Infinite axes count as well as NaN.
bool Rotator::ContainsNaN() const { return !(std::isfinite(Pitch) && std::isfinite(Yaw) && std::isfinite(Roll)); }

std::string Rotator::ToString() const {
  char buf[96];
  std::snprintf(buf, sizeof buf, "P=%.4f Y=%.4f R=%.4f", Pitch, Yaw, Roll);
  return buf;
}
