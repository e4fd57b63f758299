/*
 * Prepares two effects for each added surface and swaps all surfaces between them as the distance
 * changes. AddSurface fills three vectors in step, so one index names a surface and both its
 * effects, and SetEffects relies on that. UpdateDetail remembers the side it is on and calls
 * SetEffects only on a crossing.
 */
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

CTerrainEffectSet::~CTerrainEffectSet()
{
    for (std::vector<VCompiledEffect*>* pEffects : {&m_FullDetail, &m_LowDetail})
        for (VCompiledEffect* pEffect : *pEffects)
            if (pEffect)
                pEffect->Release();
}

void CTerrainEffectSet::AddSurface(VisSurface_cl* pSurface)
{
    if (!pSurface)
        return;
    m_Surfaces.push_back(pSurface);
    // Only a surface with a technique is asked for its effect's parameters.
    const std::string sParams = pSurface->GetTechnique() ? pSurface->GetEffectParams() : std::string();
    for (std::vector<VCompiledEffect*>* pEffects : {&m_FullDetail, &m_LowDetail})
    {
        VCompiledEffect* pEffect = Vision::Shaders.CreateEffect(
            pEffects == &m_FullDetail ? "TerrainEffect" : "TerrainEffectLoDetail", sParams.c_str());
        // An effect that could not be created is still stored, as null, to keep the vectors
        // aligned.
        if (pEffect)
            pEffect->AddRef();
        pEffects->push_back(pEffect);
    }
}

void CTerrainEffectSet::SetEffects(const std::vector<VCompiledEffect*>& effects)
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
