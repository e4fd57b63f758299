#include "Platform/Vision/Scene/VisLightSource.h"

#include <vector>

namespace
{
std::vector<std::unique_ptr<VisLightSource_cl>>& LightSourceList()
{
    static std::vector<std::unique_ptr<VisLightSource_cl>> s_Lights;
    return s_Lights;
}
} // namespace

VisLightSource_cl::VisLightSource_cl(int iType, const float afDirection[3]) : m_iType(iType)
{
    SetDirection(afDirection);
}

void VisLightSource_cl::SetDirection(const float afDirection[3])
{
    for (int i = 0; i < 3; ++i)
        m_afDirection[i] = afDirection[i];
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
    for (const std::unique_ptr<VisLightSource_cl>& pLight : LightSourceList())
        if (pLight->m_sKey == szKey)
            return pLight.get();
    return nullptr;
}

void VisLightSource_cl::RemoveAllLights() { LightSourceList().clear(); }
