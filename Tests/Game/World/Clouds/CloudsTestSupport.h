// Layer descriptions and cloud systems for the cloud tests: a small cumulus layer whose fields
// a test changes one at a time, and a system made of such layers without engine resources.
#pragma once

#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/TerrainDesc.h"
#include "Game/World/Clouds/CloudsSystem.h"

#include <memory>

namespace CloudsTestSupport
{
// A cumulus layer of 60 clouds over a 10 km square between 1000 and 1400 m, in groups of 2 to 4.
inline STerrainCloudConfig CumulusLayer()
{
    STerrainCloudConfig layer;
    layer.m_DiffuseColor = OrvexColorRGBA(200, 150, 100, 0);
    layer.m_TopLightColor = OrvexColorRGBA(255, 51, 0, 0);
    layer.m_iCount = 60;
    layer.m_fDensity = 6.0f;
    layer.m_fMinAltitude = 1000.0f;
    layer.m_fMaxAltitude = 1400.0f;
    layer.m_fLod1Distance = 1.0e6f;
    layer.m_fLod2Distance = 4.0e6f;
    layer.m_fParticleCloudScale = 1.0f;
    layer.m_fCloudScale = 150.0f;
    layer.m_fCloudsAlphaAdd = 0.2f;
    layer.m_fCloudsPOW = 3.0f;
    layer.m_sType = "cumulus";
    const float afPoints[8] = {-5000.0f, -5000.0f, 5000.0f, -5000.0f, 5000.0f, 5000.0f, -5000.0f, 5000.0f};
    for (int i = 0; i < 8; ++i)
        layer.m_afPoints[i] = afPoints[i];
    layer.m_vLightDir = OrvexVector3f(0.0f, 0.6f, -0.8f);
    layer.m_fCloudHeight = 1.0f;
    layer.m_iCloudsInGroupMin = 2;
    layer.m_iCloudsInGroupMax = 4;
    layer.m_fGroupScale = 200.0f;
    layer.m_iPositionSeed = 17;
    layer.m_iShapeSeed = 41;
    return layer;
}

// The same layer as fog lying on sea level (0 to 100 m).
inline STerrainCloudConfig FogLayer(const char* szType = "fog")
{
    STerrainCloudConfig layer = CumulusLayer();
    layer.m_sType = szType;
    layer.m_fMinAltitude = 0.0f;
    layer.m_fMaxAltitude = 100.0f;
    return layer;
}

inline std::unique_ptr<CCloudsSystem> MakeSystem(std::initializer_list<STerrainCloudConfig> layers,
                                                 int32_t iGameType = GAME_TYPE_SINGLE_SCREEN, bool bDrawing = false)
{
    CVectorSimple<STerrainCloudConfig> list(5, 1.5f);
    for (const STerrainCloudConfig& layer : layers)
        list.PushBack(layer);
    return std::make_unique<CCloudsSystem>(list, iGameType, CloudGroundHeightFn(), bDrawing);
}
} // namespace CloudsTestSupport
