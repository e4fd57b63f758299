// The implementation of CVertexBuffer
// (OrvexEngine/Interface/Managers/RenderManager/VertexBuffer.h): an array of vertices from the
// engine's pooled array allocator.
#pragma once

#include "OrvexEngine/Interface/Managers/RenderManager/VertexBuffer.h"

class CVertexBufferImpl : public IVertexBufferInterface, public TImplementation<CVertexBuffer, CBaseImpl>
{
public:
    CVertexBufferImpl(CVertexBuffer* pFace, CBaseFace::SFaceData* pFaceData);
    ~CVertexBufferImpl() override;
    CVertexBufferImpl(const CVertexBufferImpl&) = delete;
    CVertexBufferImpl& operator=(const CVertexBufferImpl&) = delete;

    void SetVertexCount(int32_t iCount) override;
    int32_t GetVertexCount() const override { return m_iCount; }
    const SVertex& GetVertex(int32_t iIndex) const override { return m_pVertices[iIndex]; }
    SVertex& GetVertexForWrite(int32_t iIndex) override { return m_pVertices[iIndex]; }
    void Commit() override {}

private:
    void Free();

    SVertex* m_pVertices = nullptr; // owned, from the pooled allocator
    int32_t m_iCount = 0;
};
