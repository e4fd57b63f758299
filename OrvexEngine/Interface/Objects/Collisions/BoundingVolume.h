// The simple convex volumes on which collision is decided: spheres, axis-aligned boxes,
// oriented boxes, frustums and triangles. Every volume stores its kind first; the pairwise test
// (OrvexCollision.h) picks the test that fits the kinds of a pair. A volume belongs to whoever
// created it; bounding-volume sets only refer to their volumes.
#pragma once

#include "OrvexEngine/Interface/Math/Aabb3d.h"
#include "OrvexEngine/Interface/Math/Frustum.h"
#include "OrvexEngine/Interface/Math/Obb3d.h"

#include <cstdint>

// The kind of a volume, stored in every volume as a 32-bit integer.
enum EBoundingVolumeType : int32_t
{
    BV_SPHERE = 0,
    BV_AABB = 1,
    BV_OBB = 2,
    BV_FRUSTUM = 3,
    BV_TRIANGLE = 4
};

// The base of all volumes (the name is spelled so). The kind names the derived class that
// holds the volume's data.
class CBoundigVolume
{
public:
    CBoundigVolume(const CBoundigVolume&) = delete;
    CBoundigVolume& operator=(const CBoundigVolume&) = delete;
    virtual ~CBoundigVolume() = default;

    // The stored kind; normally one of EBoundingVolumeType.
    int32_t GetType() const { return m_iType; }

protected:
    explicit CBoundigVolume(int32_t iType) : m_iType(iType) {}

private:
    int32_t m_iType;
};

// Kind 0: a sphere.
class CSphereBoundingVolume : public CBoundigVolume
{
public:
    CSphereBoundingVolume(const OrvexVector3f& vCentre, float fRadius) : CBoundigVolume(BV_SPHERE), m_vCentre(vCentre), m_fRadius(fRadius) {}

    OrvexVector3f m_vCentre;
    float m_fRadius;
};

// Kind 1: an axis-aligned box.
class CAabb3dBoundingVolume : public CBoundigVolume
{
public:
    // The box is first made empty, then given the corners.
    explicit CAabb3dBoundingVolume(const OrvexAabb3d& box) : CBoundigVolume(BV_AABB)
    {
        m_Box.SetEmpty();
        m_Box.m_vMin = box.m_vMin;
        m_Box.m_vMax = box.m_vMax;
    }

    OrvexAabb3d& GetBox() { return m_Box; }
    const OrvexAabb3d& GetBox() const { return m_Box; }

private:
    OrvexAabb3d m_Box;
};

// Kind 2: an oriented box.
class CObb3dBoundingVolume : public CBoundigVolume
{
public:
    // The default box: corners and position at the origin, identity orientation.
    CObb3dBoundingVolume() : CBoundigVolume(BV_OBB) {}
    // Every field of the box is copied, the spare vector included.
    explicit CObb3dBoundingVolume(const OrvexObb3d& box) : CBoundigVolume(BV_OBB), m_Box(box) {}

    OrvexObb3d& GetBox() { return m_Box; }
    const OrvexObb3d& GetBox() const { return m_Box; }

private:
    OrvexObb3d m_Box;
};

// Kind 3: a frustum, the whole record copied.
class CFrustumBoundingVolume : public CBoundigVolume
{
public:
    explicit CFrustumBoundingVolume(const OrvexFrustum& frustum) : CBoundigVolume(BV_FRUSTUM), m_Frustum(frustum) {}

    OrvexFrustum& GetFrustum() { return m_Frustum; }
    const OrvexFrustum& GetFrustum() const { return m_Frustum; }

private:
    OrvexFrustum m_Frustum;
};

// Kind 4: a triangle.
class CTriangleBoundingVolume : public CBoundigVolume
{
public:
    CTriangleBoundingVolume(const OrvexVector3f& v0, const OrvexVector3f& v1, const OrvexVector3f& v2)
        : CBoundigVolume(BV_TRIANGLE), m_avVertices{v0, v1, v2}
    {
    }

    OrvexVector3f m_avVertices[3];
};
