/*
 * Owns the scene's lights in one process-wide list and hands out raw pointers to them. CreateLight
 * appends, GetLight and SearchLight look up, and RemoveAllLights destroys them all, after which no
 * pointer obtained earlier may be used. The cascade setters and getters check the index before
 * they touch the component's fixed arrays.
 */
#include "Platform/Vision/Scene/VisLightSource.h"

#include "Platform/Vision/Resources/VisTextureManager.h"

#include <vector>

namespace
{
std::vector<std::unique_ptr<VisLightSource_cl>>& LightSourceList()
{
    // The list holds pointers to separately allocated lights, so a light keeps its address when
    // the vector grows.
    static std::vector<std::unique_ptr<VisLightSource_cl>> s_Lights;
    return s_Lights;
}
} // namespace

bool VShadowMapComponentSpotDirectional::SetCascadeBias(int iCascade, float fBias)
{
    if (iCascade < 0 || iCascade >= MAX_CASCADES)
        return false;
    m_afBias[iCascade] = fBias;
    return true;
}

float VShadowMapComponentSpotDirectional::GetCascadeBias(int iCascade) const
{
    // An index out of range reads as 0, the same as a cascade that was never set.
    return (iCascade >= 0 && iCascade < MAX_CASCADES) ? m_afBias[iCascade] : 0.0f;
}

bool VShadowMapComponentSpotDirectional::SetCascadeRange(int iCascade, float fRange)
{
    if (iCascade < 0 || iCascade >= MAX_CASCADES)
        return false;
    m_afRange[iCascade] = fRange;
    return true;
}

float VShadowMapComponentSpotDirectional::GetCascadeRange(int iCascade) const
{
    return (iCascade >= 0 && iCascade < MAX_CASCADES) ? m_afRange[iCascade] : 0.0f;
}

VTextureObject* VShadowMapComponentSpotDirectional::GetShadowTexture() const
{
    constexpr int32_t SHADOW_MAP_SIZE = 1024;
    // Each component asks with the same name and size and stores nothing itself, so the texture is
    // not tied to one light.
    return Vision::TextureManager.CreateRenderableTexture("<Shadow map>", SHADOW_MAP_SIZE, SHADOW_MAP_SIZE);
}

VisLightSource_cl::VisLightSource_cl(int iType, const float afDirection[3]) : m_iType(iType)
{
    SetDirection(afDirection);
}

void VisLightSource_cl::SetDirection(const float afDirection[3])
{
    for (int i = 0; i < 3; ++i)
        m_afDirection[i] = afDirection[i];
}

void VisLightSource_cl::SetShadowComponent(bool bPresent)
{
    // Asking for a component the light already has keeps it with its biases and ranges; to reset
    // them, remove it and add it again.
    if (!bPresent)
        m_pShadowComponent.reset();
    else if (!m_pShadowComponent)
        m_pShadowComponent = std::make_unique<VShadowMapComponentSpotDirectional>();
}

VisLightSource_cl* VisLightSource_cl::CreateLight(int iType, const float afDirection[3])
{
    LightSourceList().push_back(std::make_unique<VisLightSource_cl>(iType, afDirection));
    return LightSourceList().back().get();
}

int VisLightSource_cl::GetLightCount() { return static_cast<int>(LightSourceList().size()); }

VisLightSource_cl* VisLightSource_cl::GetLight(int iIndex)
{
    if (iIndex < 0 || iIndex >= GetLightCount())
        return nullptr;
    return LightSourceList()[static_cast<size_t>(iIndex)].get();
}

VisLightSource_cl* VisLightSource_cl::SearchLight(const char* szKey)
{
    if (!szKey)
        return nullptr;
    // The search runs in creation order, so of several lights sharing a key the oldest is found.
    for (const std::unique_ptr<VisLightSource_cl>& pLight : LightSourceList())
        if (pLight->m_sKey == szKey)
            return pLight.get();
    return nullptr;
}

void VisLightSource_cl::RemoveAllLights() { LightSourceList().clear(); }
