// The 3D engine's small math records: a vector, a four-component vector and an axis-aligned box.
#pragma once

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
