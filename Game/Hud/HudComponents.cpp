/*
 * Builds the speedometer, keeps its number and place current, and stores weapon reload times. The
 * speedometer makes its elements in the constructor, and a viewport change re-places them through
 * OnViewportChanged; SetTargetSpeed rewrites the text only when the whole number shown would
 * change.
 */
#include "Game/Hud/HudComponents.h"

#include "Game/Hud/InteractiveCrosshair.h"
#include "Game/Hud/LabelEffects.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/InterfaceManager/Simple/SimpleLabel.h"
#include "OrvexEngine/Interface/Managers/TextManager/TextManager.h"
#include "OrvexEngine/Interface/Math/Vector2f.h"
#include "OrvexEngine/Interface/Objects/2D/Sprite2D.h"

#include <cstdio>


namespace
{
constexpr const char* SPEEDOMETER_TEXTURE = "VorennaProject/UI/NewHUD/Speedmeter_base.dds";
constexpr int32_t SPEEDOMETER_PRIORITY = 20;
} // namespace

CSpeedometer::CSpeedometer(int32_t iViewport) : CBaseHudComponent(iViewport)
{
    m_pBase = HudTextures::MakeSprite(SPEEDOMETER_TEXTURE, 128.0f, 128.0f, 0.0f, 0.0f, SPEEDOMETER_PRIORITY);
    m_pSpeed = HudTextures::MakeLabel(0, 128.0f, 30.0f, 0.0f, 0.0f, SPEEDOMETER_PRIORITY - 1);
    AddSprite(m_pBase, true);
    AddLabel(m_pSpeed, true);
    // Both elements must be listed by now, since this puts them on the screen and then reaches
    // Place, which dereferences them.
    CBaseHudComponent::SetViewport(iViewport);
}

CSpeedometer::~CSpeedometer()
{
    delete m_pSpeed;
    delete m_pBase;
}

void CSpeedometer::Place()
{
    // The lower right corner of the viewport (its reference half sizes are those of a whole
    // window, 640 x 360, until the component takes its viewport's).
    const float fX = m_bSplitScreen ? 420.0f : 540.0f;
    const float fY = -260.0f;
    m_pBase->SetPosition(fX, fY);
    // The label is moved by half its 128 x 30 size: with the base at (540, -260) it goes to (476,
    // -275).
    m_pSpeed->SetPosition(OrvexVector2f(fX - 64.0f, fY - 15.0f));
}

void CSpeedometer::OnViewportChanged() { Place(); }

void CSpeedometer::SetTargetSpeed(float fSpeed)
{
    const int iOld = static_cast<int>(m_fTargetSpeed);
    m_fTargetSpeed = fSpeed;
    const int iNew = static_cast<int>(fSpeed);
    // Going from 100.2 to 100.9 leaves the text alone, as both cut to 100; the exact speed is
    // stored all the same.
    if (iNew == iOld)
        return;
    char szSpeed[16];
    std::snprintf(szSpeed, sizeof(szSpeed), "%d", iNew);
    char16_t szText[16] = {};
    // Stopping at 15 keeps the last zero of the array as the terminator.
    for (int i = 0; szSpeed[i] && i < 15; ++i)
        szText[i] = static_cast<char16_t>(szSpeed[i]);
    m_pSpeed->SetText(szText);
}

void CWeaponIcon::SetWeaponReloadTime(int32_t iKind, float fTime)
{
    // The kind is the array index itself; kinds outside 1 to 3 are dropped here and read back as
    // 0.
    if (iKind >= 1 && iKind <= 3)
        m_afReloadTimes[iKind] = fTime;
}

float CWeaponIcon::GetWeaponReloadTime(int32_t iKind) const { return iKind >= 1 && iKind <= 3 ? m_afReloadTimes[iKind] : 0.0f; }

CInteractiveCrosshair::CInteractiveCrosshair(int32_t iViewport) : CBaseHudComponent(iViewport)
{
    m_pMark = HudTextures::MakeSprite(TEXTURE, SIZE, SIZE, 0.0f, 0.0f, PRIORITY, CELLS, 1, 0);
    m_pMark->SetScreen(iViewport);
    AddSprite(m_pMark, true);
}

CInteractiveCrosshair::~CInteractiveCrosshair() { delete m_pMark; }

void CInteractiveCrosshair::UpdateFade(float fDt)
{
    CBaseHudComponent::UpdateFade(fDt);
    // Switched off or hidden, the mark is not drawn whatever the fade.
    if ((!m_bActive || m_bHidden) && m_pMark->IsVisible())
        m_pMark->SetVisible(false);
    else if (m_bActive && !m_bHidden && IsShown() && !m_pMark->IsVisible())
        m_pMark->SetVisible(true);
}
