/*
 * Puts the wanted effect on a shared surface when another one is there, and hands out its first
 * pass with a reference added.
 */
#include "Game/World/SurfaceEffect.h"

#include "Platform/Vision/Resources/VisMesh.h"
#include "Platform/Vision/Resources/VisShaderLibrary.h"
#include "Platform/Vision/VRefCounter.h"

VCompiledShaderPass* UseSharedSurfaceEffect(VisSurface_cl* pSurface, const char* szShaderLibrary, const char* szEffectName)
{
    if (!pSurface)
        return nullptr;
    VCompiledTechnique* pShared = pSurface->GetTechnique();
    VCompiledShaderPass* pSharedPass = pShared ? pShared->GetShader(0) : nullptr;
    if (!pSharedPass || pSharedPass->GetEffectName() != szEffectName)
    {
        Vision::Shaders.LoadShaderLibrary(szShaderLibrary);
        if (VCompiledEffect* pEffect = Vision::Shaders.CreateEffect(szEffectName, ""))
        {
            // Holds the effect until the surface has its default technique, then lets go.
            VSmartPtr<VCompiledEffect> spEffect(pEffect);
            pSurface->m_spTechnique = pEffect->GetDefaultTechnique();
        }
    }
    VCompiledTechnique* pTechnique = pSurface->GetTechnique();
    VCompiledShaderPass* pPass = pTechnique ? pTechnique->GetShader(0) : nullptr;
    // Asked again because creation may have failed: the surface can still carry another effect's
    // pass, which must not be given out.
    if (!pPass || pPass->GetEffectName() != szEffectName)
        return nullptr;
    pPass->AddRef();
    return pPass;
}
