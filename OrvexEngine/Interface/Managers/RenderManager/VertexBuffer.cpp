/*
 * Passes every vertex operation on to the implementation object, which is built in the face's own
 * storage by the constructor and must be destroyed before that storage goes.
 */
#include "OrvexEngine/Interface/Managers/RenderManager/VertexBuffer.h"

#include "OrvexEngine/Implementation/Managers/RenderManager/VertexBufferImpl.h"

const char* const CVertexBuffer::kInterfaceSource = "OrvexEngine/Interface/Managers/RenderManager/VertexBuffer";

CVertexBuffer::CVertexBuffer() : CBaseFace(kInterfaceSource) { ConstructImplementation(this, GetFaceData()); }

CVertexBuffer::~CVertexBuffer() { DestroyImplementation(); }

void CVertexBuffer::SetVertexCount(int32_t iCount) { GetImplementation()->SetVertexCount(iCount); }

int32_t CVertexBuffer::GetVertexCount() const { return GetImplementation()->GetVertexCount(); }

const SVertex& CVertexBuffer::GetVertex(int32_t iIndex) const { return GetImplementation()->GetVertex(iIndex); }

// The reference must not be kept across SetVertexCount, which replaces the vertices.
SVertex& CVertexBuffer::GetVertexForWrite(int32_t iIndex) { return GetImplementation()->GetVertexForWrite(iIndex); }

void CVertexBuffer::Commit() { GetImplementation()->Commit(); }
