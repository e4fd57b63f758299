/*
 * Extends the plain control by setting its enabled flag at construction.
 */
#include "OrvexEngine/Interface/Managers/InterfaceManager/BaseButton.h"

CBaseButton::CBaseButton(float fWidth, float fHeight) : CControl(fWidth, fHeight)
{
    m_bEnabled = true;
}
