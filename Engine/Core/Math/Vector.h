// Three- and two-component double vectors: centimetres, x forward, y right, z up.
#pragma once

#include <cmath>
#include <string>

// Supplies the value types for positions, directions and offsets, with arithmetic that is mostly
// inline and usable in constant expressions. Operators work component by component and return new
// values, while the compound forms change the object and return it for chaining. Lengths and
// distances are built on the squared forms, which avoid the square root. Rotator is only declared
// here because its own header includes this one and needs Vector complete.
struct Rotator;

struct Vector {
  // A default vector is zero, not uninitialised.
  double X = 0, Y = 0, Z = 0;

  constexpr Vector() = default;
  constexpr Vector(double x, double y, double z) : X(x), Y(y), Z(z) {}

  constexpr Vector operator+(const Vector& v) const { return {X + v.X, Y + v.Y, Z + v.Z}; }
  constexpr Vector operator-(const Vector& v) const { return {X - v.X, Y - v.Y, Z - v.Z}; }
  // Componentwise product.
  constexpr Vector operator*(const Vector& v) const { return {X * v.X, Y * v.Y, Z * v.Z}; }
  constexpr Vector operator*(double s) const { return {X * s, Y * s, Z * s}; }
  // The divisor is not checked: dividing by zero gives infinities or NaN. GetSafeNormal is the
  // guarded way to divide by a length.
  constexpr Vector operator/(double s) const { return {X / s, Y / s, Z / s}; }
  constexpr Vector operator-() const { return {-X, -Y, -Z}; }
  constexpr Vector& operator+=(const Vector& v) {
    X += v.X;
    Y += v.Y;
    Z += v.Z;
    return *this;
  }
  constexpr Vector& operator-=(const Vector& v) {
    X -= v.X;
    Y -= v.Y;
    Z -= v.Z;
    return *this;
  }
  constexpr Vector& operator*=(const Vector& v) {
    X *= v.X;
    Y *= v.Y;
    Z *= v.Z;
    return *this;
  }
  // The factor is taken by value, so v *= v.X scales all three components by the old X even though
  // X is overwritten first.
  constexpr Vector& operator*=(double s) {
    X *= s;
    Y *= s;
    Z *= s;
    return *this;
  }
  // As with scaling, the by-value divisor keeps v /= v.X correct after X has changed.
  constexpr Vector& operator/=(double s) {
    X /= s;
    Y /= s;
    Z /= s;
    return *this;
  }
  // Exact comparison: 0.0 equals -0.0, and a vector holding NaN is unequal even to itself. Equals
  // is the one with a tolerance.
  constexpr bool operator==(const Vector& v) const { return X == v.X && Y == v.Y && Z == v.Z; }
  constexpr bool operator!=(const Vector& v) const { return !(*this == v); }
  // There is no range check: an index other than 0 or 1, negative ones included, reaches Z.
  double& operator[](int i) { return i == 0 ? X : (i == 1 ? Y : Z); }
  double operator[](int i) const { return i == 0 ? X : (i == 1 ? Y : Z); }

  double Size() const { return std::sqrt(SizeSquared()); }
  constexpr double SizeSquared() const { return X * X + Y * Y + Z * Z; }
  double Size2D() const { return std::sqrt(SizeSquared2D()); }
  // Leaves Z out, so it measures the horizontal part only: (3, 4, 100) gives 25.
  constexpr double SizeSquared2D() const { return X * X + Y * Y; }

  static constexpr double Dot(const Vector& a, const Vector& b) { return a.X * b.X + a.Y * b.Y + a.Z * b.Z; }
  // The order of arguments sets the sign. Cross(ForwardVector, RightVector) is (0, 0, 1), which is
  // UpVector; swapping them gives (0, 0, -1).
  static constexpr Vector Cross(const Vector& a, const Vector& b) {
    return {a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X};
  }
  static double Dist(const Vector& a, const Vector& b) { return (a - b).Size(); }
  // Compare this with a squared radius: within 50 units means at most 2500.
  static constexpr double DistSquared(const Vector& a, const Vector& b) { return (a - b).SizeSquared(); }
  static double Dist2D(const Vector& a, const Vector& b) { return (a - b).Size2D(); }
  static constexpr double DistSquared2D(const Vector& a, const Vector& b) { return (a - b).SizeSquared2D(); }

  // Unit vector, or the zero vector when the squared length is below tol.
  Vector GetSafeNormal(double tol = 1e-8) const;
  // Unit vector of (X, Y, 0), or the zero vector when its squared length is below tol.
  Vector GetSafeNormal2D(double tol = 1e-8) const;
  // Every component within tol of zero.
  bool IsNearlyZero(double tol = 1e-4) const;
  // Every component within tol of the other's.
  bool Equals(const Vector& v, double tol = 1e-4) const;
  // Any component NaN or infinite.
  bool ContainsNaN() const;
  // The rotator looking along this direction: yaw from x toward y, pitch up, roll 0.
  Rotator Rotation() const;
  std::string ToString() const;

  // Only declared here, since a class is still incomplete inside its own body and cannot hold
  // constexpr objects of itself. The definitions follow the class.
  static const Vector ZeroVector, OneVector, UpVector, ForwardVector, RightVector;
};

// inline lets many source files include these definitions without clashing at link time, and
// constexpr makes them ready before any dynamic initialisation runs.
inline constexpr Vector Vector::ZeroVector{0, 0, 0};
inline constexpr Vector Vector::OneVector{1, 1, 1};
inline constexpr Vector Vector::UpVector{0, 0, 1};
inline constexpr Vector Vector::ForwardVector{1, 0, 0};
inline constexpr Vector Vector::RightVector{0, 1, 0};

// Lets the scalar stand on the left; a member operator can only take it on the right.
constexpr Vector operator*(double s, const Vector& v) { return v * s; }

// The two-component counterpart, with the same rules: zero by default, exact ==, unchecked
// division.
struct Vector2D {
  double X = 0, Y = 0;

  constexpr Vector2D() = default;
  constexpr Vector2D(double x, double y) : X(x), Y(y) {}

  constexpr Vector2D operator+(const Vector2D& v) const { return {X + v.X, Y + v.Y}; }
  constexpr Vector2D operator-(const Vector2D& v) const { return {X - v.X, Y - v.Y}; }
  constexpr Vector2D operator*(const Vector2D& v) const { return {X * v.X, Y * v.Y}; }
  constexpr Vector2D operator*(double s) const { return {X * s, Y * s}; }
  constexpr Vector2D operator/(double s) const { return {X / s, Y / s}; }
  constexpr Vector2D operator-() const { return {-X, -Y}; }
  constexpr Vector2D& operator+=(const Vector2D& v) {
    X += v.X;
    Y += v.Y;
    return *this;
  }
  constexpr Vector2D& operator-=(const Vector2D& v) {
    X -= v.X;
    Y -= v.Y;
    return *this;
  }
  constexpr Vector2D& operator*=(double s) {
    X *= s;
    Y *= s;
    return *this;
  }
  constexpr Vector2D& operator/=(double s) {
    X /= s;
    Y /= s;
    return *this;
  }
  constexpr bool operator==(const Vector2D& v) const { return X == v.X && Y == v.Y; }
  constexpr bool operator!=(const Vector2D& v) const { return !(*this == v); }

  double Size() const { return std::sqrt(SizeSquared()); }
  constexpr double SizeSquared() const { return X * X + Y * Y; }
  static constexpr double Dot(const Vector2D& a, const Vector2D& b) { return a.X * b.X + a.Y * b.Y; }
  static double Distance(const Vector2D& a, const Vector2D& b) { return (a - b).Size(); }
  // tol is held against the squared length, as in Vector, so the default returns zero for lengths
  // below 1e-4.
  Vector2D GetSafeNormal(double tol = 1e-8) const {
    const double sq = SizeSquared();
    return sq < tol ? Vector2D{} : *this / std::sqrt(sq);
  }

  // UnitVector is one in each component, (1, 1), so its length is about 1.414 and it is not a
  // normalised direction.
  static const Vector2D ZeroVector, UnitVector;
};

inline constexpr Vector2D Vector2D::ZeroVector{0, 0};
inline constexpr Vector2D Vector2D::UnitVector{1, 1};

constexpr Vector2D operator*(double s, const Vector2D& v) { return v * s; }

namespace Math {
// Exponential easing of a point: cur + (target - cur) * clamp(dt * speed, 0, 1); returns target
// when the squared distance is already below 1e-4.
Vector VInterpTo(const Vector& cur, const Vector& target, double dt, double speed);
}  // namespace Math
