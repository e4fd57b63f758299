#include "OrvexEngine/Interface/Managers/RenderManager/Postprocessing/Shader.h"

#include <algorithm>
#include <cmath>

namespace
{
// The share of red, green and blue in a colour's luminance, in 1/255.
const float LUMINANCE_WEIGHTS[3] = {76.0f / 255.0f, 150.0f / 255.0f, 29.0f / 255.0f};
// The colour stage's channel range.
constexpr float CHANNEL_RANGE = 255.0f;
// Elements above these need the matrix halved or quartered to fit the colour stage.
constexpr float HALVE_ABOVE = 255.0f;
constexpr float QUARTER_ABOVE = 512.0f;
constexpr float MAX_CONTRAST = 3.0f;

float Clamped(float fValue, float fMax) { return std::min(std::max(fValue, 0.0f), fMax); }
} // namespace

CShaderColorMtx::CShaderColorMtx() { Rebuild(); }

void CShaderColorMtx::SetBrightness(float fBrightness)
{
    if (fBrightness == m_fBrightness)
        return;
    m_fBrightness = Clamped(fBrightness, 1.0f);
    Rebuild();
}

void CShaderColorMtx::SetSaturation(float fSaturation)
{
    if (fSaturation == m_fSaturation)
        return;
    m_fSaturation = Clamped(fSaturation, 1.0f);
    Rebuild();
}

void CShaderColorMtx::SetContrast(float fContrast)
{
    if (fContrast == m_fContrast)
        return;
    m_fContrast = Clamped(fContrast, MAX_CONTRAST);
    Rebuild();
}

void CShaderColorMtx::Rebuild()
{
    const float fS = m_fSaturation;
    const float fScale = m_fContrast * m_fBrightness * CHANNEL_RANGE;
    // Each channel keeps its share s and takes (1 - s) of the weighted luminance.
    for (int iRow = 0; iRow < 3; ++iRow)
        for (int iColumn = 0; iColumn < 3; ++iColumn)
            m_mMatrix(iRow, iColumn) = (LUMINANCE_WEIGHTS[iRow] * (1.0f - fS) + (iRow == iColumn ? fS : 0.0f)) * fScale;

    const float fOffset = (1.0f - m_fContrast) * 0.5f * CHANNEL_RANGE;

    m_iDivisor = 1;
    for (int iRow = 0; iRow < 3; ++iRow)
        for (int iColumn = 0; iColumn < 3; ++iColumn)
        {
            const float fElement = m_mMatrix(iRow, iColumn);
            if (fElement > HALVE_ABOVE && m_iDivisor == 1)
                m_iDivisor = 2;
            if (fElement > QUARTER_ABOVE)
                m_iDivisor = 4;
        }
    for (int iRow = 0; iRow < 3; ++iRow)
        for (int iColumn = 0; iColumn < 3; ++iColumn)
            m_mMatrix(iRow, iColumn) /= static_cast<float>(m_iDivisor);

    m_bNegativeOffset = fOffset < 0.0f;
    for (float& fChannel : m_afOffset)
        fChannel = std::fabs(fOffset);
}
