// A node of a 3D path (CPath3D): its position and its two control vertices (the first on the
// side it is reached from, the second on the side it is left by), with the node type of each
// side: 0 for a straight side, 1 for a smooth (curved) one. The scene's path editor object
// owns its nodes; a path only points at them.
#pragma once

#include "OrvexEngine/Interface/Math/Vector3f.h"

#include <cstdint>

// The node operations, in slot order, over the vector type of the path.
template <class TVector>
class IPathNodeInteface
{
public:
    virtual ~IPathNodeInteface() = default;
    virtual void SetPosition(const TVector& vPosition) = 0;
    virtual TVector GetPosition() const = 0;
    virtual void SetControlVertices(const TVector& vFirst, const TVector& vSecond) = 0;
    virtual TVector GetFirstControlVertex() const = 0;
    virtual TVector GetSecondControlVertex() const = 0;
};

class PathNode3D : public IPathNodeInteface<OrvexVector3f>
{
public:
    // The node types of a side.
    static constexpr int32_t TYPE_LINEAR = 0;
    static constexpr int32_t TYPE_SMOOTH = 1;

    PathNode3D() = default;
    PathNode3D(const OrvexVector3f& vPosition, const OrvexVector3f& vFirst, const OrvexVector3f& vSecond)
        : m_vPosition(vPosition), m_vFirstControlVertex(vFirst), m_vSecondControlVertex(vSecond)
    {
    }

    void SetPosition(const OrvexVector3f& vPosition) override { m_vPosition = vPosition; }
    OrvexVector3f GetPosition() const override { return m_vPosition; }
    void SetControlVertices(const OrvexVector3f& vFirst, const OrvexVector3f& vSecond) override
    {
        m_vFirstControlVertex = vFirst;
        m_vSecondControlVertex = vSecond;
    }
    OrvexVector3f GetFirstControlVertex() const override { return m_vFirstControlVertex; }
    OrvexVector3f GetSecondControlVertex() const override { return m_vSecondControlVertex; }
    virtual void SetTypeIn(int32_t iType) { m_iTypeIn = iType; }
    virtual void SetTypeOut(int32_t iType) { m_iTypeOut = iType; }

    int32_t GetTypeIn() const { return m_iTypeIn; }
    int32_t GetTypeOut() const { return m_iTypeOut; }

private:
    OrvexVector3f m_vPosition;
    OrvexVector3f m_vFirstControlVertex;
    OrvexVector3f m_vSecondControlVertex;
    int32_t m_iTypeIn = TYPE_LINEAR;
    int32_t m_iTypeOut = TYPE_LINEAR;
};
