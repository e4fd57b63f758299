// A small container of vertices: the model quad of a sprite, the corners of an overlay quad.
// Vertices are used where they are: Commit does nothing. Indices are not checked (the caller
// keeps them below the count). The face of CVertexBufferImpl
// (OrvexEngine/Implementation/Managers/RenderManager/VertexBufferImpl.h), built inside it.
#pragma once

#include "OrvexEngine/Interface/Math/Vector3f.h"
#include "OrvexEngine/Interface/Useful/BaseFace.h"

#include <cstdint>

class CVertexBufferImpl;

template <>
struct TFaceStorage<CVertexBufferImpl>
{
    static constexpr size_t kSize = 48;
};

// One vertex; a new one is all zero but both w, which are 1.
struct SVertex
{
    OrvexVector3f m_vPosition;    // x, y, z, w
    uint32_t m_uColor = 0;        // 0xAARRGGBB
    float m_fU = 0.0f;            // texture coordinates
    float m_fV = 0.0f;
    OrvexVector3f m_vSecond;      // not read by 2D drawing

    SVertex() : m_vPosition(0.0f, 0.0f, 0.0f), m_vSecond(0.0f, 0.0f, 0.0f) {}
};

// The vertex-buffer operations, in slot order.
class IVertexBufferInterface
{
public:
    virtual ~IVertexBufferInterface() = default;
    // Replaces the vertices by iCount new ones. A negative count, or no memory for them, leaves
    // none (reported).
    virtual void SetVertexCount(int32_t iCount) = 0;
    virtual int32_t GetVertexCount() const = 0;
    virtual const SVertex& GetVertex(int32_t iIndex) const = 0;
    virtual SVertex& GetVertexForWrite(int32_t iIndex) = 0;
    virtual void Commit() = 0;
};

class CVertexBuffer : public IVertexBufferInterface, public CBaseFace, public TFace<CVertexBufferImpl>
{
public:
    // No vertices.
    CVertexBuffer();
    ~CVertexBuffer() override;

    void SetVertexCount(int32_t iCount) override;
    int32_t GetVertexCount() const override;
    const SVertex& GetVertex(int32_t iIndex) const override;
    SVertex& GetVertexForWrite(int32_t iIndex) override;
    void Commit() override;

    static const char* const kInterfaceSource;
};
