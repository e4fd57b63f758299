// Terrain surfaces with two shading effects each, "TerrainEffect" up close and
// "TerrainEffectLoDetail" far away (both from "Shaders/VorennaShaders.ShaderLib", with the
// parameters of the surface's own effect), switched all together when the distance crosses
// 1100. Nothing in the game makes one. Render thread only.
#pragma once

#include <cstddef>
#include <vector>

class VCompiledEffect;
class VisSurface_cl;

class CTerrainEffectSet
{
public:
    static constexpr float LOW_DETAIL_DISTANCE = 1100.0f;
    static constexpr const char* SHADER_LIBRARY = "Shaders/VorennaShaders.ShaderLib";

    CTerrainEffectSet();
    ~CTerrainEffectSet();
    CTerrainEffectSet(const CTerrainEffectSet&) = delete;
    CTerrainEffectSet& operator=(const CTerrainEffectSet&) = delete;

    // The surface is not owned and must outlive the set.
    void AddSurface(VisSurface_cl* pSurface);
    // From 1100 on every surface gets its low-detail effect, below it its full-detail one; only
    // when the side changes (the first call below 1100 changes nothing).
    void UpdateDetail(float fDistance);

    bool IsLowDetail() const { return m_bLowDetail; }
    int GetSurfaceCount() const { return static_cast<int>(m_Surfaces.size()); }
    VCompiledEffect* GetFullDetailEffect(int iIndex) const { return m_FullDetail[static_cast<size_t>(iIndex)]; }
    VCompiledEffect* GetLowDetailEffect(int iIndex) const { return m_LowDetail[static_cast<size_t>(iIndex)]; }

private:
    void SetEffects(const std::vector<VCompiledEffect*>& effects);

    bool m_bLowDetail = false;
    std::vector<VisSurface_cl*> m_Surfaces;
    std::vector<VCompiledEffect*> m_FullDetail; // one reference each (null kept)
    std::vector<VCompiledEffect*> m_LowDetail;  // one reference each (null kept)
};
