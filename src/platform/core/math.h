/*
 * Vectors, a rotation quaternion, a colour and a rectangle, all passed by value, with the helpers
 * that combine them. Degrees come in through axisAngle, euler and aroundZ and go out through
 * eulerAngles; sines and cosines in between work in radians. Rotations compose and apply through
 * the two Quat multiplications, which expect unit length.
 */
#pragma once
// Small value types for a 2D game in a 3D-capable transform space: world units, degrees where
// angles are authored, radians inside the maths.
#include <algorithm>
#include <cmath>

namespace elf {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegToRad = kPi / 180.0f;
constexpr float kRadToDeg = 180.0f / kPi;

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  Vec2& operator+=(Vec2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  Vec2& operator-=(Vec2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  constexpr bool operator==(const Vec2&) const = default;
  float length() const { return std::sqrt(x * x + y * y); }
  constexpr float lengthSquared() const { return x * x + y * y; }
  Vec2 normalized() const {
    float l = length();
    // A vector too short to have a direction gives zero instead of a division by nearly nothing;
    // (3, 4) gives (0.6, 0.8).
    return l > 1e-6f ? Vec2{x / l, y / l} : Vec2{};
  }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  // Explicit, so a flat vector gains a z only where the code asks for it.
  constexpr explicit Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}
  constexpr Vec2 xy() const { return {x, y}; }
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  Vec3& operator+=(Vec3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  Vec3& operator-=(Vec3 o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  constexpr bool operator==(const Vec3&) const = default;
  constexpr Vec3 scaled(Vec3 o) const { return {x * o.x, y * o.y, z * o.z}; }
  float length() const { return std::sqrt(x * x + y * y + z * z); }
  Vec3 normalized() const {
    float l = length();
    return l > 1e-6f ? Vec3{x / l, y / l, z / l} : Vec3{};
  }
};

inline constexpr float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
inline constexpr float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Order matters: x cross y is +z, (1, 0, 0) and (0, 1, 0) giving (0, 0, 1), and swapping them
// gives -z.
inline constexpr Vec3 cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float distance(Vec2 a, Vec2 b) { return (a - b).length(); }
inline float distance(Vec3 a, Vec3 b) { return (a - b).length(); }
inline constexpr float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
// t is not clamped, so values outside 0 to 1 extrapolate: lerp(10, 20, 1.5) is 25.
inline constexpr float lerp(float a, float b, float t) { return a + (b - a) * t; }
inline constexpr Vec2 lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
inline constexpr Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }

// Moves `current` towards `target` by at most `maxDelta`, landing exactly on it when nearer.
inline Vec2 moveTowards(Vec2 current, Vec2 target, float maxDelta) {
  Vec2 d = target - current;
  float dist = d.length();
  // Returning the target itself avoids rounding drift and overshoot, and keeps a zero distance out
  // of the division below. From (0, 0) to (3, 4) with maxDelta 2, the distance is 5 and the step
  // (1.2, 1.6).
  if (dist <= maxDelta || dist < 1e-9f) return target;
  return current + d / dist * maxDelta;
}
inline Vec3 moveTowards(Vec3 current, Vec3 target, float maxDelta) {
  Vec3 d = target - current;
  float dist = d.length();
  if (dist <= maxDelta || dist < 1e-9f) return target;
  return current + d / dist * maxDelta;
}
inline float moveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

// Unit quaternion rotation.
struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  static Quat identity() { return {}; }
  static Quat axisAngle(Vec3 axis, float degrees) {
    Vec3 a = axis.normalized();
    // A quaternion holds half the angle: 90 degrees about z gives z and w of about 0.707. The axis
    // need not be unit length, as it is normalized above.
    float h = degrees * kDegToRad * 0.5f, s = std::sin(h);
    return {a.x * s, a.y * s, a.z * s, std::cos(h)};
  }
  // Rotation by Euler angles in degrees, applied z, then x, then y (the usual order for a scene
  // editor's inspector).
  static Quat euler(Vec3 degrees) {
    // The rightmost factor acts first, so this order is what makes z turn before x and x before y;
    // eulerAngles relies on it.
    return axisAngle({0, 1, 0}, degrees.y) * axisAngle({1, 0, 0}, degrees.x) * axisAngle({0, 0, 1}, degrees.z);
  }
  static Quat aroundZ(float degrees) { return axisAngle({0, 0, 1}, degrees); }
  // Not commutative: (a * b) * v equals a * (b * v), so b turns the vector first.
  Quat operator*(Quat o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
  }
  Vec3 operator*(Vec3 v) const {
    Vec3 q{x, y, z};
    // Two cross products replace the full q * v * inverse(q), which holds only for a unit
    // quaternion. For 90 degrees about z and v = (1, 0, 0), t is (0, 1.414, 0), t * w adds (0, 1,
    // 0) and the last cross takes away (1, 0, 0), leaving (0, 1, 0).
    Vec3 t = cross(q, v) * 2.0f;
    return v + t * w + cross(q, t);
  }
  // Negating x, y and z undoes the rotation only while the length is 1.
  Quat inverse() const { return {-x, -y, -z, w}; }
  // Compares components, so q and its negation differ here though they rotate alike.
  bool operator==(const Quat&) const = default;
  // Euler angles in degrees, each in [0, 360), matching `euler`.
  Vec3 eulerAngles() const;
};

// Gives the same rotation, not always the angles it was built from: asin yields x only from -90 to
// 90 before wrapping, so euler({120, 0, 0}) reads back as about (60, 180, 180).
inline Vec3 Quat::eulerAngles() const {
  auto wrap = [](float deg) {
    // fmod keeps the sign, so -90 becomes 270. A tiny negative angle would land at or just under
    // 360, and is snapped to 0.
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    if (r >= 360.0f - 1e-4f) r = 0;
    return r;
  };
  float sinx = 2 * (w * x - y * z);
  // Rounding can push the value slightly past 1, where asin would give NaN.
  sinx = std::clamp(sinx, -1.0f, 1.0f);
  float ex = std::asin(sinx);
  float ey, ez;
  // With x near 90 or -90, y and z turn about the same line and only their combination can be
  // recovered: euler({90, 50, 20}) reads back as about (90, 30, 0).
  if (std::fabs(sinx) > 0.9999f) {  // gimbal lock: fold z into y
    ey = std::atan2(-2 * (x * z - w * y), 1 - 2 * (y * y + z * z));
    ez = 0;
  } else {
    ey = std::atan2(2 * (x * z + w * y), 1 - 2 * (x * x + y * y));
    ez = std::atan2(2 * (x * y + w * z), 1 - 2 * (x * x + z * z));
  }
  return {wrap(ex * kRadToDeg), wrap(ey * kRadToDeg), wrap(ez * kRadToDeg)};
}

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
};

// A rectangle in world or screen units: centre and half size.
struct Bounds {
  Vec2 center;
  Vec2 extents;
  constexpr Vec2 min() const { return center - extents; }
  constexpr Vec2 max() const { return center + extents; }
  constexpr Vec2 size() const { return extents * 2.0f; }
  constexpr bool contains(Vec2 p) const {
    // Edges count as inside, so two rectangles that touch both contain a point on their shared
    // edge.
    return p.x >= center.x - extents.x && p.x <= center.x + extents.x && p.y >= center.y - extents.y &&
           p.y <= center.y + extents.y;
  }
};

}  // namespace elf
