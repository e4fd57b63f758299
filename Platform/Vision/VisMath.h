// The 3D engine's small math records: a vector, a four-component vector, a quaternion and an
// axis-aligned box.
#pragma once

#include <cmath>
#include <cstdint>

class VisVector_cl
{
public:
    VisVector_cl() = default;
    VisVector_cl(float fX, float fY, float fZ) : x(fX), y(fY), z(fZ) {}

    bool operator==(const VisVector_cl& other) const { return x == other.x && y == other.y && z == other.z; }
    bool operator!=(const VisVector_cl& other) const { return !(*this == other); }

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// Four floats (a direction with a fourth value, a plane).
struct VisVector4_t
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;
};

// The engine's colour of four bytes: red, green, blue and alpha, 0 to 255.
struct VColorRef
{
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;
    bool operator==(const VColorRef& other) const { return r == other.r && g == other.g && b == other.b && a == other.a; }
};

class VisBoundingBox_cl
{
public:
    VisBoundingBox_cl() = default;
    VisBoundingBox_cl(const VisVector_cl& vMin, const VisVector_cl& vMax) : m_vMin(vMin), m_vMax(vMax) {}

    // True when the point lies inside or on the box.
    bool IsInside(const VisVector_cl& vPoint) const
    {
        return vPoint.x >= m_vMin.x && vPoint.x <= m_vMax.x && vPoint.y >= m_vMin.y && vPoint.y <= m_vMax.y &&
               vPoint.z >= m_vMin.z && vPoint.z <= m_vMax.z;
    }

    VisVector_cl m_vMin;
    VisVector_cl m_vMax;
};

// A rotation as a quaternion x, y, z, w (w the scalar part); the identity at first. The engine
// composes rotations with row vectors, so its quaternion of a counter-clockwise turn by a about
// a unit axis is (-axis sin(a/2), cos(a/2)); the engine layer's quaternions share that layout.
class VisQuaternion_cl
{
public:
    void SetIdentity()
    {
        x = y = z = 0.0f;
        w = 1.0f;
    }

    // The rotation by yaw about z, then pitch about y, then roll about x (each in degrees, a
    // positive angle turning counter-clockwise seen from the axis' tip), composed in the
    // object's own axes: yaw . pitch . roll.
    void SetEuler(float fYaw, float fPitch, float fRoll)
    {
        const double dToHalfRadians = 3.14159265358979323846 / 360.0;
        const double dYaw = fYaw * dToHalfRadians;
        const double dPitch = fPitch * dToHalfRadians;
        const double dRoll = fRoll * dToHalfRadians;
        const double cy = std::cos(dYaw), sy = std::sin(dYaw);
        const double cp = std::cos(dPitch), sp = std::sin(dPitch);
        const double cr = std::cos(dRoll), sr = std::sin(dRoll);
        w = static_cast<float>(cy * cp * cr + sy * sp * sr);
        x = -static_cast<float>(cy * cp * sr - sy * sp * cr);
        y = -static_cast<float>(cy * sp * cr + sy * cp * sr);
        z = -static_cast<float>(sy * cp * cr - cy * sp * sr);
    }

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;
};

class VisMath_cl
{
public:
    // The rotation matrix of the Euler angles as VisQuaternion_cl::SetEuler takes them (degrees;
    // yaw about z, then pitch about y, then roll about x, in the object's own axes), row by row
    // (element (r, c) at 3r + c): its columns are the object's forward, left and up axes.
    static void EulerToMatrix(float (&afRows)[9], float fYaw, float fPitch, float fRoll)
    {
        const double dToRadians = 3.14159265358979323846 / 180.0;
        const double cy = std::cos(fYaw * dToRadians), sy = std::sin(fYaw * dToRadians);
        const double cp = std::cos(fPitch * dToRadians), sp = std::sin(fPitch * dToRadians);
        const double cr = std::cos(fRoll * dToRadians), sr = std::sin(fRoll * dToRadians);
        const double adRows[9] = {cy * cp, cy * sp * sr - sy * cr, cy * sp * cr + sy * sr,
                                  sy * cp, sy * sp * sr + cy * cr, sy * sp * cr - cy * sr,
                                  -sp,     cp * sr,                cp * cr};
        for (int i = 0; i < 9; ++i)
            afRows[i] = static_cast<float>(adRows[i]);
    }
};
