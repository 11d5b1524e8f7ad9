// Small vector and matrix types for the sprite models.
#pragma once

#include <cmath>

struct Vec2 {
    float x = 0;
    float y = 0;
};

struct Vec3 {
    float x = 0;
    float y = 0;
    float z = 0;
};

inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline Vec3 operator*(float s, Vec3 a) { return a * s; }
inline float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline float Length(Vec3 a) { return std::sqrt(Dot(a, a)); }
// A zero vector has no direction, so it becomes +z instead of dividing by zero. Callers get a unit
// vector either way.
inline Vec3 Normalize(Vec3 a)
{
    const float length = Length(a);
    return length > 0 ? a * (1.0f / length) : Vec3{0, 0, 1};
}
// t is not clamped: values outside 0..1 run on past a or b.
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }

constexpr float kPi = 3.14159265358979f;
inline float Radians(float degrees) { return degrees * kPi / 180.0f; }

// Row-major 3 x 3 matrix; columns are the images of the unit axes.
struct Mat3 {
    // Starts as the identity, so a default Mat3 leaves vectors unchanged.
    float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

    static Mat3 Columns(Vec3 a, Vec3 b, Vec3 c)
    {
        Mat3 r;
        const Vec3 cols[3] = {a, b, c};
        for (int j = 0; j < 3; ++j) {
            r.m[0][j] = cols[j].x;
            r.m[1][j] = cols[j].y;
            r.m[2][j] = cols[j].z;
        }
        return r;
    }
    Vec3 Column(int j) const { return {m[0][j], m[1][j], m[2][j]}; }

    // A positive angle turns +y towards +z: at 90 degrees {0, 1, 0} becomes {0, 0, 1}.
    static Mat3 RotationX(float degrees)
    {
        const float c = std::cos(Radians(degrees)), s = std::sin(Radians(degrees));
        return Columns({1, 0, 0}, {0, c, s}, {0, -s, c});
    }
    // A positive angle turns +z towards +x, and so +x towards -z.
    static Mat3 RotationY(float degrees)
    {
        const float c = std::cos(Radians(degrees)), s = std::sin(Radians(degrees));
        return Columns({c, 0, -s}, {0, 1, 0}, {s, 0, c});
    }
    // A positive angle turns +x towards +y.
    static Mat3 RotationZ(float degrees)
    {
        const float c = std::cos(Radians(degrees)), s = std::sin(Radians(degrees));
        return Columns({c, s, 0}, {-s, c, 0}, {0, 0, 1});
    }
    static Mat3 Scaling(Vec3 s) { return Columns({s.x, 0, 0}, {0, s.y, 0}, {0, 0, s.z}); }
};

inline Vec3 operator*(const Mat3& a, Vec3 v)
{
    return {a.m[0][0] * v.x + a.m[0][1] * v.y + a.m[0][2] * v.z, a.m[1][0] * v.x + a.m[1][1] * v.y + a.m[1][2] * v.z,
            a.m[2][0] * v.x + a.m[2][1] * v.y + a.m[2][2] * v.z};
}

// Transforms each column of b by a, so the product applies b first and a second. Swapping the
// factors generally gives another result.
inline Mat3 operator*(const Mat3& a, const Mat3& b)
{
    return Mat3::Columns(a * b.Column(0), a * b.Column(1), a * b.Column(2));
}

// For a pure rotation this is also the inverse; with scaling it is not.
inline Mat3 Transpose(const Mat3& a)
{
    Mat3 r;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            r.m[i][j] = a.m[j][i];
        }
    }
    return r;
}

// The inverse, or false for a (nearly) singular matrix.
inline bool Inverse(const Mat3& a, Mat3& r)
{
    // The cross products of the columns, divided by the determinant, are the rows of the inverse.
    // For a scaling by {2, 4, 5}, r0 is {20, 0, 0} and det is 40, so the first entry is 0.5. The
    // columns are copied first, so r may be the same matrix as a.
    const Vec3 c0 = a.Column(0), c1 = a.Column(1), c2 = a.Column(2);
    const Vec3 r0 = Cross(c1, c2), r1 = Cross(c2, c0), r2 = Cross(c0, c1);
    const float det = Dot(c0, r0);
    // r is left untouched on failure. The limit is absolute, so a very small scale fails too:
    // 0.0005 on each axis gives a determinant of about 1.25e-10.
    if (std::fabs(det) < 1e-9f) {
        return false;
    }
    const float inv = 1.0f / det;
    for (int j = 0; j < 3; ++j) {
        r.m[0][j] = (j == 0 ? r0.x : j == 1 ? r0.y : r0.z) * inv;
        r.m[1][j] = (j == 0 ? r1.x : j == 1 ? r1.y : r1.z) * inv;
        r.m[2][j] = (j == 0 ? r2.x : j == 1 ? r2.y : r2.z) * inv;
    }
    return true;
}
