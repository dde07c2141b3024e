// Quaternion rotation, composition and conversion back to a rotator.
#include "Core/Math/Quat.h"

#include <cstdio>

#include "Core/Math/MathUtil.h"

// Builds rotations from an axis and angle, combines and blends them, and applies them to vectors.
// The half angle is stored because rotating a vector uses the quaternion twice. Rotation,
// inversion and the conversion to a rotator assume unit length, which Normalize restores and which
// the axis passed here must already have.
Quat::Quat(const Vector& axis, double angleRad) {
  const double s = std::sin(angleRad * 0.5);
  X = axis.X * s;
  Y = axis.Y * s;
  Z = axis.Z * s;
  W = std::cos(angleRad * 0.5);
}

::Rotator Quat::Rotator() const {
  // Pitch from the forward vector's height; at the poles (looking straight up or down) yaw and
  // roll turn about the same axis, so yaw is kept and roll takes the rest.
  const double singularity = Z * X - W * Y;
  const double yawY = 2.0 * (W * Z + X * Y);
  const double yawX = 1.0 - 2.0 * (Y * Y + Z * Z);
  // singularity is half the sine of the pitch, so this limit is a sine of 0.999999, about 89.9
  // degrees. It also keeps the asin argument below within range.
  constexpr double threshold = 0.4999995;

  ::Rotator r;
  r.Yaw = Math::RadiansToDegrees(std::atan2(yawY, yawX));
  if (singularity < -threshold) {
    r.Pitch = -90.0;
    r.Roll = ::Rotator::NormalizeAxis(-r.Yaw - Math::RadiansToDegrees(2.0 * std::atan2(X, W)));
  } else if (singularity > threshold) {
    r.Pitch = 90.0;
    r.Roll = ::Rotator::NormalizeAxis(r.Yaw - Math::RadiansToDegrees(2.0 * std::atan2(X, W)));
  } else {
    r.Pitch = Math::RadiansToDegrees(std::asin(2.0 * singularity));
    r.Roll = Math::RadiansToDegrees(std::atan2(-2.0 * (W * X + Y * Z), 1.0 - 2.0 * (X * X + Y * Y)));
  }
  return r;
}

Vector Quat::RotateVector(const Vector& v) const {
  // v' = v + 2w (q x v) + 2 q x (q x v)
  const Vector q{X, Y, Z};
  // For a quarter turn about +z, Z and W are 0.7071. The vector (1, 0, 0) gives t = (0, 1.4142,
  // 0), and the sum is (1, 0, 0) + (0, 1, 0) + (-1, 0, 0) = (0, 1, 0).
  const Vector t = Vector::Cross(q, v) * 2.0;
  return v + t * W + Vector::Cross(q, t);
}

Vector Quat::UnrotateVector(const Vector& v) const { return Inverse().RotateVector(v); }

Quat Quat::Inverse() const { return {-X, -Y, -Z, W}; }

Quat Quat::operator*(const Quat& q) const {
  return {W * q.X + X * q.W + Y * q.Z - Z * q.Y, W * q.Y - X * q.Z + Y * q.W + Z * q.X,
          W * q.Z + X * q.Y - Y * q.X + Z * q.W, W * q.W - X * q.X - Y * q.Y - Z * q.Z};
}

Vector Quat::GetForwardVector() const { return RotateVector(Vector::ForwardVector); }
Vector Quat::GetRightVector() const { return RotateVector(Vector::RightVector); }
Vector Quat::GetUpVector() const { return RotateVector(Vector::UpVector); }

Quat Quat::FindBetweenNormals(const Vector& a, const Vector& b) {
  const double w = 1.0 + Vector::Dot(a, b);
  Quat result;
  // The cross product and 1 + cosine are the half-angle sine and cosine under a common scale,
  // which Normalize removes. For perpendicular inputs both have size 1 and become 0.7071, a
  // quarter turn. Near opposite directions the cross product fades and gives no usable axis.
  if (w >= 1e-6) {
    const Vector axis = Vector::Cross(a, b);
    result = {axis.X, axis.Y, axis.Z, w};
  } else {
    // Opposite directions: half a turn about any axis perpendicular to a.
    result = std::fabs(a.X) > std::fabs(a.Z) ? Quat{-a.Y, a.X, 0.0, 0.0} : Quat{0.0, -a.Z, a.Y, 0.0};
  }
  result.Normalize();
  return result;
}

Quat Quat::Slerp(const Quat& a, const Quat& b, double t) {
  double cosom = a.X * b.X + a.Y * b.Y + a.Z * b.Z + a.W * b.W;
  // q and -q are the same rotation, so flipping b when the dot product is negative selects the
  // shorter arc.
  const double sign = cosom < 0.0 ? -1.0 : 1.0;
  cosom *= sign;
  double s0 = 1.0 - t;
  double s1 = t;
  // For nearly equal rotations sin(omega) approaches zero, so the plain linear weights stay in
  // use.
  if (cosom < 0.9999) {
    const double omega = std::acos(cosom);
    const double invSin = 1.0 / std::sin(omega);
    s0 = std::sin((1.0 - t) * omega) * invSin;
    s1 = std::sin(t * omega) * invSin;
  }
  s1 *= sign;
  Quat r{s0 * a.X + s1 * b.X, s0 * a.Y + s1 * b.Y, s0 * a.Z + s1 * b.Z, s0 * a.W + s1 * b.W};
  r.Normalize();
  return r;
}

void Quat::Normalize() {
  const double sq = SizeSquared();
  // A NaN component fails this comparison too, so it also ends as the identity.
  if (sq >= 1e-8) {
    const double inv = 1.0 / std::sqrt(sq);
    X *= inv;
    Y *= inv;
    Z *= inv;
    W *= inv;
  } else {
    *this = Identity;
  }
}

Quat Quat::GetNormalized() const {
  Quat q = *this;
  q.Normalize();
  return q;
}

// Rounding can push W slightly past 1, where acos would return NaN.
double Quat::GetAngle() const { return 2.0 * std::acos(Math::Clamp(W, -1.0, 1.0)); }

bool Quat::Equals(const Quat& q, double tol) const {
  const auto near = [tol](double a, double b) { return std::fabs(a - b) <= tol; };
  return (near(X, q.X) && near(Y, q.Y) && near(Z, q.Z) && near(W, q.W)) ||
         (near(X, -q.X) && near(Y, -q.Y) && near(Z, -q.Z) && near(W, -q.W));
}

// Infinite components also return true.
bool Quat::ContainsNaN() const {
  return !(std::isfinite(X) && std::isfinite(Y) && std::isfinite(Z) && std::isfinite(W));
}

std::string Quat::ToString() const {
  char buf[128];
  std::snprintf(buf, sizeof buf, "X=%.6f Y=%.6f Z=%.6f W=%.6f", X, Y, Z, W);
  return buf;
}
