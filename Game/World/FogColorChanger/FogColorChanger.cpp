/*
 * Turns the direction of a view into a fog colour and sets it in the engine. Update takes the main
 * camera's forward direction and passes it to UpdateForView, which measures its horizontal angle
 * to the terrain's light direction, has GetColorForAngle pick or blend a colour from the terrain's
 * samples and sets it with the fog distances read at creation. The constructor decides once
 * whether there are samples to use; without them both update methods return at once.
 */
#include "Game/World/FogColorChanger/FogColorChanger.h"

#include "Game/GlobalData/TerrainDesc.h"
#include "Game/World/VorennaWorld.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "Platform/Vision/Scene/VisContextCamera.h"
#include "Platform/Vision/Scene/VisWorld.h"
#include "Platform/Vision/VisRenderer.h"

#include <algorithm>
#include <cmath>

namespace
{
// Keys below and above every angle a view can make (0 to pi): the starting bounds of the search.
constexpr float FOG_CHANGER_LOWEST_KEY = -0.5f;
constexpr float FOG_CHANGER_HIGHEST_KEY = 3.6415927f; // pi + 0.5

// Red 128, green 64, blue 32 and alpha 255 give 0xFF804020.
uint32_t FogChangerPack(const OrvexColorRGBA& c)
{
    return (static_cast<uint32_t>(c.a) << 24) | (static_cast<uint32_t>(c.r) << 16) | (static_cast<uint32_t>(c.g) << 8) |
           static_cast<uint32_t>(c.b);
}

// truncate(a x (1 - t)) + truncate(b x t), each part and the sum at most 255.
uint8_t FogChangerBlend(uint8_t byLower, uint8_t byHigher, float fT)
{
    // Bytes of 100 and 200 at 0.25 give 75 + 50 = 125. Truncating each part can lose one: 101 and
    // 101 at 0.5 give 50 + 50 = 100.
    const int iLower = std::min(255, static_cast<int>(static_cast<float>(byLower) * (1.0f - fT)));
    const int iHigher = std::min(255, static_cast<int>(static_cast<float>(byHigher) * fT));
    return static_cast<uint8_t>(std::min(255, iLower + iHigher));
}
} // namespace

CFogColorChanger::CFogColorChanger() : CFogColorChanger(WorldTerrainDesc()) {}

CFogColorChanger::CFogColorChanger(const STerrainDesc* pTerrain) : m_pTerrain(pTerrain)
{
    m_fFogStart = Vision::World.GetFogStart();
    m_fFogEnd = Vision::World.GetFogEnd();
    m_bActive = pTerrain && pTerrain->m_FogColors.GetCount() > 0;
}

float CFogColorChanger::HorizontalAngle(float fViewX, float fViewY, float fSunX, float fSunY)
{
    const float fViewLength = std::sqrt(fViewX * fViewX + fViewY * fViewY);
    const float fSunLength = std::sqrt(fSunX * fSunX + fSunY * fSunY);
    // A view or sun without a horizontal part (0 / 0): as when looking toward the sun.
    if (!(fViewLength > 0.0f) || !(fSunLength > 0.0f))
        return 0.0f;
    // Dividing by both lengths spares callers from normalising. Rounding can push the cosine just
    // past 1, where acos gives NaN, hence the clamp below. Left and right of the sun give the same
    // angle.
    const float fCos = (fViewX * fSunX + fViewY * fSunY) / (fViewLength * fSunLength);
    const float fAngle = std::acos(std::min(1.0f, std::max(-1.0f, fCos)));
    return std::isnan(fAngle) ? 0.0f : fAngle;
}

// One pass finds the nearest key on each side, so the samples need no order; of equal keys the
// first holds. Needs a terrain with at least one sample whose key lies between the starting
// bounds.
uint32_t CFogColorChanger::GetColorForAngle(float fAngle)
{
    const CVectorSimple<STerrainFogColorSample>& samples = m_pTerrain->m_FogColors;
    float fLowerKey = FOG_CHANGER_LOWEST_KEY;
    float fHigherKey = FOG_CHANGER_HIGHEST_KEY;
    int iLower = -1;
    int iHigher = -1;
    for (int i = 0; i < samples.GetCount(); ++i)
    {
        const float fKey = samples[i].m_fAngle;
        if (fKey < fAngle && fKey > fLowerKey)
        {
            fLowerKey = fKey;
            iLower = i;
        }
        if (fKey > fAngle && fKey < fHigherKey)
        {
            fHigherKey = fKey;
            iHigher = i;
        }
        if (fKey == fAngle)
            return FogChangerPack(samples[i].m_Color);
    }
    // With samples at 1.0 and 2.0, an angle of 0.3 has no lower key and takes the colour at 1.0.
    if (iLower < 0 || iHigher < 0)
    {
        // Samples that do not reach round the angle: the nearest one holds.
        if (m_iUnbracketed++ == 0)
            ORVEX_REPORT("CFogColorChanger::Update", "CFogColorChanger::Update() - iLowerSampleIdx or iHigherSampleIdx = -1 \n");
        return FogChangerPack(samples[iLower < 0 ? iHigher : iLower].m_Color);
    }
    // Keys of 0.5 and 1.5 and an angle of 0.75 give 0.25, a quarter of the way to the higher
    // sample.
    const float fT = (fAngle - fLowerKey) / (fHigherKey - fLowerKey);
    const OrvexColorRGBA& lower = samples[iLower].m_Color;
    const OrvexColorRGBA& higher = samples[iHigher].m_Color;
    if (fT <= 0.0f)
        return FogChangerPack(lower);
    if (fT >= 1.0f)
        return FogChangerPack(higher);
    return FogChangerPack(OrvexColorRGBA(FogChangerBlend(lower.r, higher.r, fT), FogChangerBlend(lower.g, higher.g, fT),
                                         FogChangerBlend(lower.b, higher.b, fT), FogChangerBlend(lower.a, higher.a, fT)));
}

void CFogColorChanger::UpdateForView(float fViewX, float fViewY)
{
    if (!m_bActive)
        return;
    const float fAngle = HorizontalAngle(fViewX, fViewY, m_pTerrain->m_vLightDir.x, m_pTerrain->m_vLightDir.y);
    Vision::World.SetLinearDepthFog(m_fFogStart, m_fFogEnd, GetColorForAngle(fAngle));
}

void CFogColorChanger::Update()
{
    if (!m_bActive)
        return;
    const VisContextCamera_cl* pCamera = VisRenderContext_cl::GetMainRenderContext()->GetCamera();
    if (!pCamera)
        return;
    const VisVector_cl vForward = pCamera->GetRotationMatrix().GetColumn(0);
    UpdateForView(vForward.x, vForward.y);
}
