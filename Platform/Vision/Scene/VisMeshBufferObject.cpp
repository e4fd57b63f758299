/*
 * Keeps a list of the mesh buffer objects now in the scene. Construction adds an object;
 * DisposeObject or the destructor takes it out, whichever comes first. The list holds plain
 * pointers and keeps nothing alive, so an object must leave it before its memory goes.
 */
#include "Platform/Vision/Scene/VisMeshBufferObject.h"

#include <algorithm>
#include <vector>

namespace
{
std::vector<VisMeshBufferObject_cl*>& Objects()
{
    static std::vector<VisMeshBufferObject_cl*> s_Objects;
    return s_Objects;
}

void TakeOut(VisMeshBufferObject_cl* pObject)
{
    std::vector<VisMeshBufferObject_cl*>& objects = Objects();
    // Closes the gap without reordering, which keeps the indices in creation order.
    objects.erase(std::remove(objects.begin(), objects.end(), pObject), objects.end());
}
} // namespace

VisMeshBufferObject_cl::VisMeshBufferObject_cl(VisMeshBuffer_cl* pMeshBuffer) : m_spMeshBuffer(pMeshBuffer)
{
    SetUseEulerAngles(false);
    Objects().push_back(this);
}

VisMeshBufferObject_cl::~VisMeshBufferObject_cl()
{
    if (!m_bDisposed)
        TakeOut(this);
}

void VisMeshBufferObject_cl::DisposeObject()
{
    if (m_bDisposed)
        return;
    m_bDisposed = true;
    TakeOut(this);
}

int VisMeshBufferObject_cl::GetObjectCount() { return static_cast<int>(Objects().size()); }

VisMeshBufferObject_cl* VisMeshBufferObject_cl::GetObject(int iIndex)
{
    if (iIndex < 0 || iIndex >= GetObjectCount())
        return nullptr;
    return Objects()[static_cast<size_t>(iIndex)];
}
