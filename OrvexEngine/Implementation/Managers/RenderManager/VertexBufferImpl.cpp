/*
 * Holds a vertex array that is replaced as a whole whenever its count is set. SetVertexCount frees
 * the old block, checks the count, then allocates and constructs the new vertices, while the
 * destructor relies on the same Free.
 */
#include "OrvexEngine/Implementation/Managers/RenderManager/VertexBufferImpl.h"

#include "OrvexEngine/Interface/Useful/DynArrayMemPool.h"
#include "OrvexEngine/Interface/Useful/Report.h"

#include <new>
#include <type_traits>

static_assert(sizeof(CVertexBufferImpl) <= TFaceStorage<CVertexBufferImpl>::kSize, "CVertexBufferImpl does not fit its face");
static_assert(std::is_trivially_destructible<SVertex>::value, "vertices are freed without destruction");

namespace
{
// The most vertices one buffer takes: far beyond any quad or text, and within 32-bit sizes.
constexpr int32_t MAX_VERTICES = 1 << 24;
} // namespace

CVertexBufferImpl::CVertexBufferImpl(CVertexBuffer* pFace, CBaseFace::SFaceData* pFaceData)
    : TImplementation<CVertexBuffer, CBaseImpl>(pFace, FaceDataAsBase(pFaceData))
{
}

CVertexBufferImpl::~CVertexBufferImpl() { Free(); }

// Pointer and count are reset together, so the buffer reads as empty after every early return in
// SetVertexCount.
void CVertexBufferImpl::Free()
{
    CDynArrayMemPool::Get()->Dealloc(m_pVertices);
    m_pVertices = nullptr;
    m_iCount = 0;
}

// Old contents are not carried over, even for an equal count, and references taken from GetVertex
// or GetVertexForWrite end here.
void CVertexBufferImpl::SetVertexCount(int32_t iCount)
{
    Free();
    // 1 << 24 is 16777216, and that count itself is still accepted.
    if (iCount < 0 || iCount > MAX_VERTICES)
    {
        ORVEX_REPORT("CVertexBufferImpl::SetVertexCount", "%d vertices are not a buffer's count; the buffer is left empty",
                     iCount);
        return;
    }
    if (iCount == 0)
        return;
    void* pBlock = CDynArrayMemPool::Get()->Alloc(static_cast<size_t>(iCount) * sizeof(SVertex));
    if (!pBlock)
    {
        ORVEX_REPORT("CVertexBufferImpl::SetVertexCount", "No memory for %d vertices; the buffer is left empty", iCount);
        return;
    }
    m_pVertices = static_cast<SVertex*>(pBlock);
    // The pool hands out raw memory, so each vertex is constructed in place before the count makes
    // it reachable.
    for (int32_t i = 0; i < iCount; ++i)
        new (m_pVertices + i) SVertex();
    m_iCount = iCount;
}
