#include "Game/World/StreamedTerrain/TerrainEffectSet.h"

#include "Platform/Vision/Resources/VisMesh.h"
#include "Platform/Vision/Resources/VisShaderLibrary.h"

CTerrainEffectSet::CTerrainEffectSet()
{
    m_Surfaces.reserve(5);
    m_FullDetail.reserve(5);
    m_LowDetail.reserve(5);
    // The library stays loaded in the engine.
    Vision::Shaders.LoadShaderLibrary(SHADER_LIBRARY);
}

CTerrainEffectSet::~CTerrainEffectSet() = default;

void CTerrainEffectSet::AddSurface(VisSurface_cl* pSurface)
{
    if (!pSurface)
        return;
    m_Surfaces.push_back(pSurface);
    const std::string sParams = pSurface->GetTechnique() ? pSurface->GetEffectParams() : std::string();
    m_FullDetail.emplace_back(Vision::Shaders.CreateEffect("TerrainEffect", sParams.c_str()));
    m_LowDetail.emplace_back(Vision::Shaders.CreateEffect("TerrainEffectLoDetail", sParams.c_str()));
}

void CTerrainEffectSet::SetEffects(const std::vector<VSmartPtr<VCompiledEffect>>& effects)
{
    for (size_t i = 0; i < m_Surfaces.size(); ++i)
        m_Surfaces[i]->SetEffect(effects[i]);
}

void CTerrainEffectSet::UpdateDetail(float fDistance)
{
    if (fDistance >= LOW_DETAIL_DISTANCE && !m_bLowDetail)
    {
        SetEffects(m_LowDetail);
        m_bLowDetail = true;
    }
    else if (fDistance < LOW_DETAIL_DISTANCE && m_bLowDetail)
    {
        SetEffects(m_FullDetail);
        m_bLowDetail = false;
    }
}
