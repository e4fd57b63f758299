/*
 * Holds a pair of textures per mesh surface in a table sized once, at construction.
 */
#include "Platform/Vision/Resources/VisSurfaceTextureSet.h"

#include "Platform/Vision/Resources/VisMesh.h"

#include <atomic>

namespace
{
std::atomic<int> g_iLiveSets{0};
}

// A null mesh gives a set without surfaces. With bEmpty the entries exist but stay unset. The mesh
// is only read, not kept, and replacing a texture in the set leaves the mesh's surface as it was.
VisSurfaceTextureSet_cl::VisSurfaceTextureSet_cl(VDynamicMesh* pMesh, bool bEmpty)
{
    ++g_iLiveSets;
    const int iCount = pMesh ? pMesh->GetSurfaceCount() : 0;
    m_Surfaces.resize(static_cast<size_t>(iCount));
    for (int i = 0; i < iCount && !bEmpty; ++i)
    {
        m_Surfaces[static_cast<size_t>(i)].m_spDiffuseTexture = pMesh->GetSurface(i)->GetBaseTexture();
        m_Surfaces[static_cast<size_t>(i)].m_spSecondTexture = pMesh->GetSurface(i)->GetSecondTexture();
    }
}

VisSurfaceTextureSet_cl::~VisSurfaceTextureSet_cl() { --g_iLiveSets; }

VisSurfaceTextures_cl* VisSurfaceTextureSet_cl::GetTextures(int iSurface)
{
    if (iSurface < 0 || iSurface >= GetSurfaceCount())
        return nullptr;
    // The pointer stays valid while the set lives, as the table is not resized after construction.
    return &m_Surfaces[static_cast<size_t>(iSurface)];
}

const VisSurfaceTextures_cl* VisSurfaceTextureSet_cl::GetTextures(int iSurface) const
{
    if (iSurface < 0 || iSurface >= GetSurfaceCount())
        return nullptr;
    return &m_Surfaces[static_cast<size_t>(iSurface)];
}

int VisSurfaceTextureSet_cl::GetLiveSetCount() { return g_iLiveSets.load(); }
