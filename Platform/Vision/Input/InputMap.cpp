/*
 * Translates device controls into the program's control indices through a flat table, one row per
 * index and one cell per alternative. MapInputDeviceControlValue fills cells; GetValue polls the
 * devices of a row at each call and stores nothing. The cells hold plain pointers, so a device
 * must outlive its bindings.
 */
#include "Platform/Vision/Input/InputMap.h"

#include "Platform/Vision/Input/InputDevice.h"

VInputMap::VInputMap(int iNumControls, int iNumAlternatives)
    : m_iNumControls(iNumControls > 0 ? iNumControls : 0)
    , m_iNumAlternatives(iNumAlternatives > 0 ? iNumAlternatives : 0)
    , m_Bindings(static_cast<size_t>(m_iNumControls) * static_cast<size_t>(m_iNumAlternatives))
{
}

int VInputMap::MapInputDeviceControlValue(int iControlIndex, int iAlternative, IVInputDevice& device, int iDeviceControl,
                                          float fDeadZone, int* piAlternativeResult, bool bInvert)
{
    int iUsed = -1;
    if (iControlIndex >= 0 && iControlIndex < m_iNumControls && iAlternative < m_iNumAlternatives)
    {
        // Start of the index's row: with 3 alternatives, index 2 owns cells 6 to 8.
        SBinding* pRow = &m_Bindings[static_cast<size_t>(iControlIndex) * m_iNumAlternatives];
        // An alternative below -1 matches neither branch, so iUsed stays -1 and nothing is bound.
        if (iAlternative >= 0)
        {
            iUsed = iAlternative;
        }
        else if (iAlternative == -1)
        {
            for (int i = 0; i < m_iNumAlternatives; ++i)
            {
                if (!pRow[i].m_pDevice)
                {
                    iUsed = i;
                    break;
                }
            }
        }
        if (iUsed >= 0)
            pRow[iUsed] = {&device, iDeviceControl, fDeadZone, bInvert};
    }
    if (piAlternativeResult)
        *piAlternativeResult = iUsed;
    return iUsed;
}

void VInputMap::UnmapControl(int iControlIndex)
{
    if (iControlIndex < 0 || iControlIndex >= m_iNumControls)
        return;
    for (int i = 0; i < m_iNumAlternatives; ++i)
        m_Bindings[static_cast<size_t>(iControlIndex) * m_iNumAlternatives + i] = SBinding();
}

float VInputMap::GetValue(int iControlIndex) const
{
    if (iControlIndex < 0 || iControlIndex >= m_iNumControls)
        return 0.0f;
    float fResult = 0.0f;
    const SBinding* pRow = &m_Bindings[static_cast<size_t>(iControlIndex) * m_iNumAlternatives];
    for (int i = 0; i < m_iNumAlternatives; ++i)
    {
        const SBinding& binding = pRow[i];
        if (!binding.m_pDevice)
            continue;
        float fValue = binding.m_pDevice->GetControlValue(binding.m_iDeviceControl);
        // Inverting comes first, so the dead zone judges the inverted value: 0.95 becomes 0.05,
        // which a dead zone of 0.1 turns into 0.
        if (binding.m_bInvert)
            fValue = 1.0f - fValue;
        // Values from the dead zone up pass unscaled: 0.3 with a dead zone of 0.2 stays 0.3.
        if (fValue < binding.m_fDeadZone)
            fValue = 0.0f;
        if (fValue > fResult)
            fResult = fValue;
    }
    return fResult;
}
