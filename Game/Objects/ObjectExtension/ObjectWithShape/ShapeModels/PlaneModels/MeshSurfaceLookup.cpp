/*
 * Finds a mesh's surface by exact, case-sensitive name, scanning in index order; the first match
 * wins, and a null argument or no match gives null.
 */
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/PlaneModels/MeshSurfaceLookup.h"

#include "Platform/Vision/Resources/VisMesh.h"

#include <cstring>

VisSurface_cl* FindSurfaceByName(const VDynamicMesh* pMesh, const char* szName)
{
    if (pMesh == nullptr || szName == nullptr)
        return nullptr;
    const int iCount = pMesh->GetSurfaceCount();
    for (int i = 0; i < iCount; ++i)
    {
        VisSurface_cl* pSurface = pMesh->GetSurface(i);
        // Empty surface slots are skipped.
        if (pSurface != nullptr && std::strcmp(pSurface->GetName().c_str(), szName) == 0)
            return pSurface;
    }
    return nullptr;
}
