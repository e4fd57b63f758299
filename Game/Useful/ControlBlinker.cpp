/*
 * Drives the alpha of several image boxes from one shared phase, so the blinking ones pulse in
 * step. AddControl extends the box list and the flag list together, which keeps one index valid
 * for both. Update advances the phase and writes the alpha through the stored pointers, so a box
 * must outlive its use here.
 */
#include "Game/Useful/ControlBlinker.h"

#include "OrvexEngine/Interface/Managers/InterfaceManager/Simple/SimpleImageBox.h"
#include "OrvexEngine/Interface/Useful/Report.h"

#include <cmath>

namespace
{
// First capacity and growth of the control lists.
constexpr int kBlinkerFirstCapacity = 5;
constexpr float kBlinkerGrowth = 1.5f;
} // namespace

CControlBlinker::CControlBlinker()
    : m_vControls(kBlinkerFirstCapacity, kBlinkerGrowth), m_vBlinking(kBlinkerFirstCapacity, kBlinkerGrowth)
{
}

void CControlBlinker::AddControl(CSimpleImageBox* pBox)
{
    if (!pBox)
    {
        ORVEX_REPORT("CControlBlinker::AddControl", "No image box to blink");
        return;
    }
    pBox->SetAlpha(0.0f);
    m_vControls.PushBack(pBox);
    m_vBlinking.PushBack(1);
}

bool CControlBlinker::IsBlinking(int32_t iIndex) const
{
    return iIndex >= 0 && iIndex < m_vBlinking.GetCount() && m_vBlinking[iIndex] != 0;
}

void CControlBlinker::SetBlinking(bool bOn, int32_t iIndex)
{
    if (iIndex < 0 || iIndex >= m_vBlinking.GetCount())
    {
        ORVEX_REPORT("CControlBlinker::SetBlinking", "No control %d of %d", iIndex, m_vBlinking.GetCount());
        return;
    }
    if ((m_vBlinking[iIndex] != 0) == bOn)
        return;
    m_vBlinking[iIndex] = bOn ? 1 : 0;
    // The phase is shared, so the other blinking boxes jump to full alpha too.
    m_fPhase = RESTART_PHASE;
}

void CControlBlinker::Update(float fDt)
{
    // The test comes before the step: at speed 2 and steps of 0.05 s, 3.0 grows to 3.1 and the
    // next update sets 0.
    if (m_fPhase < WRAP_PHASE)
        m_fPhase += m_fSpeed * fDt;
    else
        m_fPhase = 0.0f;
    const float fAlpha = static_cast<float>(std::sin(static_cast<double>(m_fPhase)));
    for (int i = 0; i < m_vControls.GetCount(); ++i)
        if (m_vBlinking[i] != 0 && m_vControls[i])
            m_vControls[i]->SetAlpha(fAlpha);
}
