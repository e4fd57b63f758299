// A set of textures for the surfaces of a dynamic mesh, which an entity can draw with in
// place of the mesh's own (its custom texture set): per surface a diffuse and a second
// texture, by counted reference. A new set starts with the mesh's own textures. Main thread
// only.
#pragma once

#include "Platform/Vision/Resources/VisTextureManager.h"
#include "Platform/Vision/VRefCounter.h"

#include <vector>

class VDynamicMesh;

struct VisSurfaceTextures_cl
{
    VSmartPtr<VTextureObject> m_spDiffuseTexture;
    VSmartPtr<VTextureObject> m_spSecondTexture;
};

class VisSurfaceTextureSet_cl : public VRefCounter
{
public:
    // One entry per surface of the mesh, filled with the mesh's textures. bEmpty: left empty.
    VisSurfaceTextureSet_cl(VDynamicMesh* pMesh, bool bEmpty);
    ~VisSurfaceTextureSet_cl() override;

    int GetSurfaceCount() const { return static_cast<int>(m_Surfaces.size()); }
    // The textures of that surface, or null.
    VisSurfaceTextures_cl* GetTextures(int iSurface);
    const VisSurfaceTextures_cl* GetTextures(int iSurface) const;

    static int GetLiveSetCount();

private:
    std::vector<VisSurfaceTextures_cl> m_Surfaces;
};
