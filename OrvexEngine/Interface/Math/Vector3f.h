// A point or a direction in 3D space: x, y, z and a fourth component w, four floats in
// this order. Every constructor sets w to 1; sums, differences, negations and scalings
// give w = 1 whatever the operands' w; the in-place operations keep w; the vector
// product is the one operation that gives w = 0.
#pragma once

#include <cmath>

class OrvexMatrix3x3;

class OrvexVector3f
{
public:
    OrvexVector3f() : x(0.0f), y(0.0f), z(0.0f), w(1.0f) {}
    OrvexVector3f(float fX, float fY, float fZ) : x(fX), y(fY), z(fZ), w(1.0f) {}

    OrvexVector3f operator+(const OrvexVector3f& v) const { return OrvexVector3f(x + v.x, y + v.y, z + v.z); }
    OrvexVector3f operator-(const OrvexVector3f& v) const { return OrvexVector3f(x - v.x, y - v.y, z - v.z); }
    OrvexVector3f operator-() const { return OrvexVector3f(-x, -y, -z); }
    OrvexVector3f operator*(float s) const { return OrvexVector3f(s * x, s * y, s * z); }

    // Multiplies by the reciprocal, computed once.
    OrvexVector3f Divide(float s) const
    {
        const float r = 1.0f / s;
        return OrvexVector3f(r * x, r * y, r * z);
    }

    // In place: x, y and z change, w keeps its value.
    OrvexVector3f& operator+=(const OrvexVector3f& v)
    {
        x += v.x;
        y += v.y;
        z += v.z;
        return *this;
    }
    OrvexVector3f& operator-=(const OrvexVector3f& v)
    {
        x -= v.x;
        y -= v.y;
        z -= v.z;
        return *this;
    }
    OrvexVector3f& operator*=(float s)
    {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    // Multiplies by 1/s.
    OrvexVector3f& operator/=(float s)
    {
        const float r = 1.0f / s;
        x *= r;
        y *= r;
        z *= r;
        return *this;
    }

    // Changes x, y and z only.
    void Set(float fX, float fY, float fZ)
    {
        x = fX;
        y = fY;
        z = fZ;
    }

    // Dot product of x, y and z; w is ignored.
    float Dot(const OrvexVector3f& v) const { return x * v.x + y * v.y + z * v.z; }
    float LengthSquared() const { return Dot(*this); }
    float Length() const { return std::sqrt(LengthSquared()); }

    // Vector product this x v, with w = 0.
    OrvexVector3f Cross(const OrvexVector3f& v) const
    {
        OrvexVector3f r(y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x);
        r.w = 0.0f;
        return r;
    }
    // Vector product a x b, with w = 0.
    static OrvexVector3f Cross(const OrvexVector3f& a, const OrvexVector3f& b) { return a.Cross(b); }

    // M v: component i is row i of M dotted with (x, y, z); w = 1.
    OrvexVector3f Transform(const OrvexMatrix3x3& m) const;

    float x;
    float y;
    float z;
    float w;
};

// Times a scalar on the left, as on the right.
inline OrvexVector3f operator*(float s, const OrvexVector3f& v) { return v * s; }
