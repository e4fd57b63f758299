/*
 * Carries events of one player's plane, calls of the script and changes of game state to the
 * components of that player's HUD. SetPlane hooks the handlers to a plane's events and
 * ReleasePlane unhooks them; between the two, Update polls the plane for what no event reports,
 * such as speed, gun heat and the predicted drop impact. A component getter of the HUD may give
 * null, so handlers look their component up at each call and do nothing without it. Pause,
 * turn-back and hiding all replace the visibility mask and share m_uSavedMask for the way back, so
 * their flags decide who may write it.
 */
#include "Game/Hud/PlayerHudManager.h"

#include "Game/Controllers/AI/AIPlaneController.h"
#include "Game/Controllers/PlaneControllerManager.h"
#include "Game/Controllers/PlaneEngines/PlaneEngine.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/Hud/AutoTargetHighlighter.h"
#include "Game/Hud/CommonHud.h"
#include "Game/Hud/InteractiveCrosshair.h"
#include "Game/Hud/Markers.h"
#include "Game/Hud/PlayerHud.h"
#include "Game/VNLuaInterface/LuaCall.h"
#include "Game/Objects/InteractiveObjectsGroup.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/Weapons/BaseBullet.h"
#include "Game/Objects/Weapons/HeavyWeapon.h"
#include "Game/Objects/Weapons/MachinegunWeapon.h"
#include "Game/Scenes/BaseScene/ObjectAccess.h"
#include "Game/VNLuaInterface/VNLuaInterface.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Objects/Camera.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"

#include <cmath>
#include <string>

// pHud may be null only here, where the crosshair lookup checks it; the other methods use m_pHud
// unchecked. None of the pointers passed in is owned.
CPlayerHudManager::CPlayerHudManager(IObjectAccess* pObjects, CPlayerHud* pHud, int32_t iPlayerIndex)
    : m_pHud(pHud), m_pObjectAccess(pObjects), m_iPlayerIndex(iPlayerIndex)
{
    CVNLuaInterface::GetInstance()->AddHUDListener(this);
    // In split screen the one-off first-pause mask is skipped, so the first pause there already
    // uses the regular pause masks.
    if (CBaseHudComponent::IsSplitScreenGame())
        m_bFirstPause = false;
    // The crosshair asks this player's cameras and plane whether it is aimed through.
    if (CInteractiveCrosshair* pCrosshair = pHud ? pHud->GetCrosshair() : nullptr)
        pCrosshair->SetPlayerOptions(pCrosshair->IsEdgeClamped(), iPlayerIndex);
    // Without the global data the squared range stays 0. No squared distance is below 0, so the
    // highlight proximity is then 0 for every target until SetMachineGunRangeSq is called.
    if (const CGlobalData* pGlobalData = CGlobalData::GetInstance())
    {
        // Range is speed times lifetime, kept squared so that OnHighlight can compare it with a
        // squared distance and needs no root. A speed of 800 and a lifetime of 2 give 1600, stored
        // as 2560000.
        const float fRange = pGlobalData->m_physicsData.GetBulletSpeed(EWT_MACHINEGUN, true) *
                             pGlobalData->m_physicsData.GetBulletTTL(EWT_MACHINEGUN);
        m_fMachineGunRangeSq = fRange * fRange;
    }
}

// Both the script interface and the plane's events hold this object's address, so both must let go
// of it here. A plane still bound has to be alive at this point, because ReleasePlane calls into
// it.
CPlayerHudManager::~CPlayerHudManager()
{
    if (CVNLuaInterface* pInterface = CVNLuaInterface::GetExisting())
        pInterface->RemoveHUDListener(this);
    ReleasePlane();
}

// --- Script calls -----------------------------------------------------------------------------

void CPlayerHudManager::ToggleVisibility(int32_t iFlags, float fTime) { m_pHud->SetVisibility(static_cast<uint32_t>(iFlags), fTime); }

// Does nothing on a HUD without a timer. A negative iBarSeconds is logged as a timer without a
// bar.
void CPlayerHudManager::EnableTimer(const char* szName, int32_t iSeconds, int32_t iBarSeconds)
{
    CTimer* pTimer = m_pHud->GetTimer();
    if (!pTimer)
        return;
    // The bar is linked before Start, so the timer already knows it when it begins to run.
    if (CHealthBar* pBar = m_pHud->GetHealthBar())
        pTimer->SetLinkedHealthBar(pBar);
    pTimer->Start(szName, iSeconds, iBarSeconds);
    // Start can leave the timer stopped; the log line is written only for a timer that really
    // runs.
    if (!pTimer->IsRunning())
        return;
    const std::string sBar = iBarSeconds >= 0 ? "its bar from " + std::to_string(iBarSeconds) + " s" : "no bar";
    OrvexRunLog("hud timer of player %d: %s from %d s, %s", static_cast<int>(m_iPlayerIndex),
                szName ? szName : "(no caption)", static_cast<int>(iSeconds), sBar.c_str());
}

void CPlayerHudManager::DisableTimer()
{
    CTimer* pTimer = m_pHud->GetTimer();
    if (!pTimer)
        return;
    // Logged before Stop, while the remaining time can still be read; a timer that is not running
    // leaves no line.
    if (pTimer->IsRunning())
        OrvexRunLog("hud timer of player %d: stopped with %.1f s left", static_cast<int>(m_iPlayerIndex),
                    static_cast<double>(pTimer->GetRemaining()));
    pTimer->Stop();
}

// Chooses what the bar follows by name, then sets its text and count mode. An unknown or null name
// is reported to the script, but the text and the count mode are applied all the same.
void CPlayerHudManager::SetHealthBar(const char* szName, const char* szText, bool bCount, int32_t iValue)
{
    CHealthBar* pBar = m_pHud->GetHealthBar();
    if (!pBar)
        return;
    // Groups come first: an object is looked up only when no group has the name, so a group hides
    // an object of the same name.
    IInteractiveObjectsGroup* pGroup = m_pObjectAccess && szName ? m_pObjectAccess->GetGroup(szName) : nullptr;
    CInteractiveObject* pObject = !pGroup && m_pObjectAccess && szName ? m_pObjectAccess->GetInteractiveObject(szName) : nullptr;
    if (pGroup)
        pBar->SetGroup(pGroup);
    else if (pObject)
        pBar->SetObject(pObject);
    else
        CLuaCall::ReportUnknownName("HUD_SetHealthBar", 1, szName, "group or object of the mission",
                                    "the bar follows what it followed");
    pBar->SetText(szText);
    pBar->SetCountMode(bCount, iValue);
}

void CPlayerHudManager::DisableHealthBar()
{
    if (CHealthBar* pBar = m_pHud->GetHealthBar())
        pBar->Disable();
}

void CPlayerHudManager::DisableObjectMarkerHealthBar(const char* szName)
{
    if (CMarkers* pMarkers = m_pHud->GetMarkers())
        pMarkers->DisableHealthBarFor(szName);
}

void CPlayerHudManager::EnableVariableLable(const char* szText)
{
    CVariableLable* pLabel = m_pHud->GetVariableLabel();
    if (!pLabel)
        return;
    if (CHealthBar* pBar = m_pHud->GetHealthBar())
        pLabel->SetLinkedHealthBar(pBar);
    pLabel->Enable(szText);
}

namespace
{
// A named object of an indicator; a missing one reported with its name.
CInteractiveObject* FindIndicatorObject(IObjectAccess* pObjects, const char* szName, const char* szMethod)
{
    CInteractiveObject* pObject = pObjects && szName ? pObjects->GetInteractiveObject(szName) : nullptr;
    if (!pObject)
        ORVEX_REPORT(szMethod, "%s: No such object name %s", szMethod, szName ? szName : "");
    return pObject;
}

// The detection or signal indicator (when the HUD has it) enabled with the first name and the
// objects of the second and third (the third looked up first; null for a missing one).
template <class TIndicator>
void EnableIndicator(TIndicator* pIndicator, IObjectAccess* pObjects, const char* szMethod, const char* szA,
                     const char* szB, const char* szC, int32_t iNear, int32_t iFar)
{
    // Checked before the lookups, so a HUD without the indicator reports no missing names.
    if (!pIndicator)
        return;
    CInteractiveObject* pThird = FindIndicatorObject(pObjects, szC, szMethod);
    CInteractiveObject* pSecond = FindIndicatorObject(pObjects, szB, szMethod);
    pIndicator->Enable(szA, pSecond, pThird, iNear, iFar);
}
} // namespace

void CPlayerHudManager::SetEnableDetectionIndicator(const char* szA, const char* szB, const char* szC, int32_t iNear, int32_t iFar)
{
    EnableIndicator(m_pHud->GetDetectionIndicator(), m_pObjectAccess, "CBaseHud::SetEnableDetectionIndicator", szA, szB, szC,
                    iNear, iFar);
}

void CPlayerHudManager::DisableDetectionIndicator()
{
    if (CDetectionIndicator* pIndicator = m_pHud->GetDetectionIndicator())
        pIndicator->Disable();
}

void CPlayerHudManager::EnableDataPlace(const char* szA, const char* szB, int32_t iValue)
{
    if (CDataPlace* pPlace = m_pHud->GetDataPlace())
        pPlace->Enable(szA, szB, iValue);
}

void CPlayerHudManager::SetVariableLableValue(int32_t iValue)
{
    if (CVariableLable* pLabel = m_pHud->GetVariableLabel())
        pLabel->SetValue(iValue);
}

void CPlayerHudManager::DisableVariableLable()
{
    if (CVariableLable* pLabel = m_pHud->GetVariableLabel())
        pLabel->Disable();
}

void CPlayerHudManager::SetEnableSignalIndicator(const char* szA, const char* szB, const char* szC, int32_t iNear, int32_t iFar)
{
    EnableIndicator(m_pHud->GetSignalIndicator(), m_pObjectAccess, "CBaseHud::SetEnableSignalIndicator", szA, szB, szC, iNear,
                    iFar);
}

void CPlayerHudManager::DisableSignalIndicator()
{
    if (CSignalIndicator* pIndicator = m_pHud->GetSignalIndicator())
        pIndicator->Disable();
}

// --- Reductions -------------------------------------------------------------------------------

void CPlayerHudManager::Restore() { m_pHud->SetVisibility(m_uSavedMask, 1.0f); }

// The crosshair and the bloodstains have a pause state of their own besides the visibility mask,
// so each path that pauses or hides the HUD calls this next to its mask change.
void CPlayerHudManager::SetHudPaused(bool bPaused)
{
    if (CInteractiveCrosshair* pCrosshair = m_pHud->GetCrosshair())
        pCrosshair->SetHidden(bPaused);
    if (CBloodstains* pBloodstains = m_pHud->GetBloodstains())
        pBloodstains->SetPaused(bPaused);
}

// Walks from the plane to its controller manager to the AI pilot, and gives null where the chain
// breaks. It reads m_pPlane, so SetPlane must store the plane before calling it.
CAIPlaneControllerTurnBack* CPlayerHudManager::GetTurnBackController() const
{
    CPlaneControllerManager* pControllers = m_pPlane ? m_pPlane->GetControllerManager() : nullptr;
    return pControllers ? pControllers->GetAIPilot() : nullptr;
}

int32_t CPlayerHudManager::GetAltitudeZone() const
{
    const CAIPlaneControllerTurnBack* pTurnBack = GetTurnBackController();
    return pTurnBack ? pTurnBack->GetAltitudeZone() : CAIPlaneControllerTurnBack::ZONE_NONE;
}

// The new state is recorded even while the HUD is hidden, but nothing is drawn differently then;
// SetHudVisible reads m_bPaused when the HUD comes back. Repeating the same state neither saves
// nor restores the mask again.
void CPlayerHudManager::SetPaused(bool bPaused)
{
    // During turn-back the saved mask already holds the view from before it, so this pause must
    // not overwrite it. The value is taken before m_bTurnBack may be cleared below, which keeps
    // that older mask for the resume.
    const bool bChanged = !m_bTurnBack && bPaused != m_bPaused;
    m_bPaused = bPaused;
    if (!m_bVisible)
        return;
    if (!bPaused)
    {
        if (bChanged)
            Restore();
        SetHudPaused(false);
        return;
    }
    // A pause ends turn-back unless the plane is in the zone above. With the flag cleared, the
    // later resume counts as a change and restores the mask that turn-back saved.
    if (m_bTurnBack)
    {
        const int32_t iZone = GetAltitudeZone();
        CDialogs* pDialogs = m_pHud->GetDialogs();
        if (iZone != CAIPlaneControllerTurnBack::ZONE_ABOVE)
        {
            m_bTurnBack = false;
            if (m_pCommonHudManager)
                m_pCommonHudManager->SetTurnBack(false);
            if (pDialogs)
            {
                pDialogs->SetLetterboxed(false);
                pDialogs->SetTurnBackZone(iZone);
            }
        }
        if (pDialogs)
            pDialogs->SetTurnBackZone(0);
    }
    // Must come before the SetVisibility calls below; after them the pause mask itself would be
    // saved and the resume would restore that.
    if (bChanged)
        m_uSavedMask = m_pHud->GetVisibility();
    const CGlobalData* pGlobalData = CGlobalData::GetInstance();
    const bool bCinematic = pGlobalData && pGlobalData->m_session.m_bCinematicMode;
    // Used once per manager: the first pause switches its mask with a fade time of 0, later ones
    // take 1.
    if (m_bFirstPause)
    {
        m_pHud->SetVisibility(MASK_FIRST_PAUSE, 0.0f);
        m_bFirstPause = false;
    }
    else if (CBaseHudComponent::IsSplitScreenGame() && !bCinematic)
        m_pHud->SetVisibility(MASK_PAUSE_SPLIT, 1.0f);
    else
        m_pHud->SetVisibility(MASK_PAUSE, 1.0f);
    SetHudPaused(true);
}

// Hides or shows the whole HUD without losing a pause or turn-back in progress. For example, pause
// saves the mask, hiding leaves it alone, a resume while hidden only clears m_bPaused, and showing
// then brings that first mask back.
void CPlayerHudManager::SetHudVisible(bool bVisible, float fFadeTime)
{
    if (bVisible == m_bVisible)
        return;
    m_bVisible = bVisible;
    CWingmanOrders* pOrders = m_pHud->GetWingmanOrders();
    // The saved mask is not applied here, because turn-back is still on; OnTurnBack restores it
    // when turn-back ends.
    if (bVisible && m_bTurnBack)
    {
        SetHudPaused(false);
        if (pOrders)
            pOrders->ClearOrder(1.0f);
        return;
    }
    if (bVisible)
    {
        // Still paused, so only m_bVisible changes; the coming SetPaused(false) finds the HUD
        // visible and restores the mask.
        if (m_bPaused)
            return;
        ToggleVisibility(static_cast<int32_t>(m_uSavedMask), fFadeTime);
        SetHudPaused(false);
        return;
    }
    // In a pause or turn-back the current mask is a reduced one, so saving it would lose the full
    // view.
    if (!m_bPaused && !m_bTurnBack)
        m_uSavedMask = m_pHud->GetVisibility();
    ToggleVisibility(1, fFadeTime);
    SetHudPaused(true);
    if (pOrders)
        pOrders->ClearOrder(1.0f);
}

// Handler of the controller's turn-back event, for both its start and its end. The flag is kept
// even while the HUD is hidden, but the letterbox and the common HUD are switched on only when it
// is visible.
void CPlayerHudManager::OnTurnBack(bool bActive)
{
    const int32_t iZone = GetAltitudeZone();
    if (iZone == CAIPlaneControllerTurnBack::ZONE_ABOVE)
        return;
    // A start during a pause is ignored, while an end still goes through and clears the flag.
    if (bActive && m_bPaused)
        return;
    m_bTurnBack = bActive;
    if (m_pCommonHudManager)
        m_pCommonHudManager->SetTurnBack(bActive && m_bVisible);
    if (CDialogs* pDialogs = m_pHud->GetDialogs())
    {
        pDialogs->SetLetterboxed(bActive && m_bVisible);
        pDialogs->SetTurnBackZone(iZone);
    }
    // An end that arrives during a pause leaves the pause mask in place; the resume restores the
    // saved one.
    if (!m_bVisible || m_bPaused)
        return;
    if (bActive)
    {
        m_uSavedMask = m_pHud->GetVisibility();
        m_pHud->SetVisibility(MASK_TURN_BACK, 1.0f);
    }
    else
        Restore();
}

// Uses m_uPauseMenuMask, not the shared saved mask, so the menu can open over a pause or
// turn-back. From 0xFFFFB7F2 opening leaves 0x80000600, and closing gives 0xFFFFB7F0: the two
// constants share no bit and neither covers the lowest four.
void CPlayerHudManager::OnPauseMenu(bool bShown, float fFadeTime)
{
    uint32_t uMask;
    if (bShown)
    {
        m_uPauseMenuMask = m_pHud->GetVisibility();
        // The mask must be stored first, since this reduction drops bits that only the stored copy
        // still has.
        uMask = m_pHud->GetVisibility() & MASK_PAUSE_MENU_KEEP;
    }
    else
        uMask = (m_uPauseMenuMask & MASK_PAUSE_MENU_BACK) | m_pHud->GetVisibility();
    // On closing, the current mask is added to the stored bits, so what was switched on under the
    // menu stays on. The bits of MASK_PAUSE_MENU_KEEP come from the current mask alone, so one
    // switched off meanwhile stays off.
    if (CRespawnInfo* pRespawn = m_pHud->GetRespawnInfo())
        pRespawn->SetDimmed(bShown);
    if (CDataPlace* pPlace = m_pHud->GetDataPlace())
        pPlace->SetPaused(bShown);
    m_pHud->SetVisibility(uMask, fFadeTime);
}

// The HUD follows either a plane or a paratrooper, so the plane is let go here just as SetPlane
// clears the paratrooper. The saved mask is replaced too, or a later restore would bring back the
// plane's view.
void CPlayerHudManager::SetParatrooper(CParatrooper* pParatrooper)
{
    m_uSavedMask = MASK_PARATROOPER;
    m_pHud->SetVisibility(MASK_PARATROOPER, 0.5f);
    ReleasePlane();
    m_pParatrooper = pParatrooper;
}

void CPlayerHudManager::SetTimerPaused(bool bPaused)
{
    if (CTimer* pTimer = m_pHud->GetTimer())
        pTimer->SetPaused(bPaused);
}

void CPlayerHudManager::SetCommonHudManager(CCommonHudManager* pManager)
{
    m_pCommonHudManager = pManager;
    // The common HUD and its objectives may each be absent; the wingman orders then keep the
    // objectives they had.
    CObjectives* pObjectives = pManager && pManager->GetHud() ? pManager->GetHud()->GetObjectives() : nullptr;
    if (CWingmanOrders* pOrders = pObjectives ? m_pHud->GetWingmanOrders() : nullptr)
        pOrders->SetObjectives(pObjectives);
}

// --- Plane binding ----------------------------------------------------------------------------

void CPlayerHudManager::SetPlane(CBasePlane* pPlane)
{
    // The saved mask is replaced even while the HUD is hidden, so showing it later gives the view
    // for a plane. It differs from the mask shown now only in the two lowest bits, 1 against 2.
    m_uSavedMask = MASK_PLANE_SAVED;
    if (m_bVisible)
        m_pHud->SetVisibility(MASK_PLANE, 0.5f);
    // Must precede the new bindings: given the same plane twice, this removes the first set of
    // handlers before the second is added. Null ends here with nothing bound.
    ReleasePlane();
    m_pParatrooper = nullptr;
    m_pPlane = pPlane;
    if (!pPlane)
        return;
    m_pMachineGun = pPlane->GetWeapon(EWT_MACHINEGUN);
    // The controller is remembered, so ReleasePlane removes the handler from the very one it was
    // added to instead of looking it up again.
    m_pTurnBack = GetTurnBackController();
    if (m_pTurnBack)
        m_pTurnBack->GetTurnBackEvent().Add(this, &CPlayerHudManager::OnTurnBack);
    pPlane->GetSecondaryWeaponEvent().Bind(this, &CPlayerHudManager::OnWeaponKind);
    pPlane->GetAmmoEvent().Add(this, &CPlayerHudManager::OnAmmoChanged);
    pPlane->GetDestroyedEvent().Add(this, &CPlayerHudManager::OnPlaneDestroyed);
    pPlane->GetBulletHitEvent().Add(this, &CPlayerHudManager::OnHit);
    pPlane->GetTreeDamageEvent().Add(this, &CPlayerHudManager::OnTreeDamage);

    const int32_t iSecondary = pPlane->GetSecondWeapon();
    if (CWeaponIcon* pIcon = m_pHud->GetWeaponIcon())
    {
        // The cast gives null both for a kind the plane lacks and for a weapon that is not a heavy
        // one, so only real heavy weapons get a reload time.
        for (int32_t iKind = EWT_BOMB; iKind <= EWT_ROCKET; ++iKind)
            if (const CHeavyWeapon* pHeavy = dynamic_cast<const CHeavyWeapon*>(pPlane->GetWeapon(iKind)))
                pIcon->SetWeaponReloadTime(iKind, pHeavy->GetReloadTime());
        pIcon->SelectWeapon(iSecondary);
        if (const IWeapon* pSelected = pPlane->GetWeapon(iSecondary))
            pIcon->SetAmmo(pSelected->GetAmmo(), pSelected->GetMountPoints().GetCount());
    }
    m_Targeting.m_iWeaponType = iSecondary;
    // Only bombs and torpedoes have a drop impact to predict; for other kinds the null makes
    // UpdateTargeting switch the indicator off.
    m_pTargetingWeapon = iSecondary == EWT_BOMB || iSecondary == EWT_TORPEDO ? pPlane->GetWeapon(iSecondary) : nullptr;
    if (CMarkers* pMarkers = m_pHud->GetMarkers())
        pMarkers->SetPlayerPlane(pPlane);
    if (CBloodstains* pBloodstains = m_pHud->GetBloodstains())
        pBloodstains->SetControlledObject(pPlane);
    if (CInteractiveCrosshair* pCrosshair = m_pHud->GetCrosshair())
    {
        pCrosshair->SetActive(true);
        pCrosshair->SetFixedCell(false);
    }
    // The mission's group of this name is optional; its members are added to this player's markers
    // each time a plane is bound.
    IInteractiveObjectsGroup* pWingmen = m_pObjectAccess ? m_pObjectAccess->GetGroup("Wingmen") : nullptr;
    if (CMarkers* pMarkers = pWingmen ? m_pHud->GetMarkers() : nullptr)
        for (int i = 0; i < pWingmen->GetObjectCount(); ++i)
            if (CInteractiveObject* pObject = pWingmen->GetObject(i))
                pMarkers->AddObject(m_iPlayerIndex, pObject, true);
    // These limits are read once per plane, while the current speed is fed each frame by
    // UpdateTargeting.
    const IPlaneEngine* pEngine = pPlane->GetEngine();
    if (CSpeedometer* pSpeedometer = pEngine ? m_pHud->GetSpeedometer() : nullptr)
    {
        pSpeedometer->SetBoostSpeed(pEngine->GetBoostSpeed());
        pSpeedometer->SetMinSpeed(pEngine->GetMinSpeed());
        pSpeedometer->SetCruiseSpeed(pEngine->GetCruiseSpeed());
    }
}

// Undoes the event bindings of SetPlane, so a handler added there needs its removal here. The
// plane and the bound controller must still be alive. Calling it with no plane bound only clears
// pointers.
void CPlayerHudManager::ReleasePlane()
{
    if (m_pPlane)
    {
        if (m_pTurnBack)
            m_pTurnBack->GetTurnBackEvent().Remove(this, &CPlayerHudManager::OnTurnBack);
        m_pPlane->GetAmmoEvent().Remove(this, &CPlayerHudManager::OnAmmoChanged);
        m_pPlane->GetDestroyedEvent().Remove(this, &CPlayerHudManager::OnPlaneDestroyed);
        m_pPlane->GetBulletHitEvent().Remove(this, &CPlayerHudManager::OnHit);
        m_pPlane->GetTreeDamageEvent().Remove(this, &CPlayerHudManager::OnTreeDamage);
        m_pPlane->GetSecondaryWeaponEvent().UnbindIf(this, &CPlayerHudManager::OnWeaponKind);
    }
    m_pTurnBack = nullptr;
    m_pPlane = nullptr;
    m_pMachineGun = nullptr;
    m_pTargetingWeapon = nullptr;
}

// --- Event handlers ---------------------------------------------------------------------------

void CPlayerHudManager::OnWeaponKind(EWeaponType eKind)
{
    const int32_t iKind = eKind;
    // Type and weapon pointer change together, as UpdateTargeting takes the impact from the
    // pointer and sends the type along with it.
    m_Targeting.m_iWeaponType = iKind;
    IWeapon* pWeapon = m_pPlane ? m_pPlane->GetWeapon(iKind) : nullptr;
    m_pTargetingWeapon = iKind == EWT_BOMB || iKind == EWT_TORPEDO ? pWeapon : nullptr;
    if (CWeaponIcon* pIcon = m_pHud->GetWeaponIcon())
    {
        // Weapons the plane took after it was assigned (a mission's script adds bombs or
        // rockets, and the plane then switches weapons) are registered as they come.
        for (int32_t iHeavy = EWT_BOMB; m_pPlane && iHeavy <= EWT_ROCKET; ++iHeavy)
            if (const CHeavyWeapon* pHeavy = dynamic_cast<const CHeavyWeapon*>(m_pPlane->GetWeapon(iHeavy)))
                if (!pIcon->IsRegistered(iHeavy))
                    pIcon->SetWeaponReloadTime(iHeavy, pHeavy->GetReloadTime());
        pIcon->SelectWeapon(iKind);
        if (pWeapon)
            pIcon->SetAmmo(pWeapon->GetAmmo(), pWeapon->GetMountPoints().GetCount());
    }
    // Sent at once so that the indicator learns the new type; the impact fields still hold the
    // last valid prediction until UpdateTargeting renews them.
    if (CTargetingIndicator* pIndicator = m_pHud->GetTargetingIndicator())
        pIndicator->SetTargetingInfo(m_Targeting);
}

void CPlayerHudManager::OnAmmoChanged(IWeapon::SWeaponAmmoChangeDesc* pDesc)
{
    // The count is read from the weapon named in the event, together with its number of mount
    // points, as when a weapon is selected.
    CWeaponIcon* pIcon = m_pHud->GetWeaponIcon();
    if (pIcon && pDesc && pDesc->m_pWeapon)
        pIcon->SetAmmo(pDesc->m_pWeapon->GetAmmo(), pDesc->m_pWeapon->GetMountPoints().GetCount());
}

void CPlayerHudManager::OnPlaneDestroyed(CInteractiveObject* /*pPlane*/) {}

void CPlayerHudManager::OnHit(IBullet* pBullet)
{
    // A bullet of another class reaches AddHit as null, because the cast fails.
    if (CBloodstains* pBloodstains = m_pHud->GetBloodstains())
        pBloodstains->AddHit(dynamic_cast<CBaseBullet*>(pBullet));
}

void CPlayerHudManager::OnTreeDamage(float fAmount)
{
    if (CBloodstains* pBloodstains = m_pHud->GetBloodstains())
        pBloodstains->AddTreeDamage(fAmount);
}

void CPlayerHudManager::OnWingmanOrder(int32_t iOrder)
{
    if (CWingmanOrders* pOrders = m_pHud->GetWingmanOrders())
        pOrders->SetWingmanOrder(iOrder);
}

void CPlayerHudManager::OnTarget(CInteractiveObject* pObject)
{
    if (CMarkers* pMarkers = m_pHud->GetMarkers())
        pMarkers->SetTarget(pObject);
}

// Perspective projection onto the viewport's reference size, with x growing to the right and y
// upwards. A point beside the view still gives true with coordinates beyond the half size; false
// means no camera or a depth of 0 or less, and vScreen is then untouched.
bool CPlayerHudManager::ProjectToScreen(const OrvexVector3f& vPoint, OrvexVector2f& vScreen) const
{
    COrvexEngine* pEngine = GetOrvexEngine();
    CRenderManager* pRender = pEngine ? pEngine->GetRenderManager() : nullptr;
    const SScreenViewport* pViewport = pRender ? pRender->GetScreenViewport(m_iViewport) : nullptr;
    const CCamera* pCamera = pViewport ? pViewport->m_pCamera.Get() : nullptr;
    if (!pCamera)
        return false;
    // Camera space: x forward, y left, z up.
    const OrvexVector3f vForward = pCamera->GetGlobalDirection();
    const OrvexVector3f vUp = pCamera->GetUpDirection();
    const OrvexVector3f vLeft = vUp.Cross(vForward);
    const OrvexVector3f vTo = vPoint - pCamera->GetGlobalPosition();
    const float fDepth = vTo.Dot(vForward);
    // Also guards the divisions below, which need a depth above 0.
    if (fDepth <= 0.0f)
        return false;
    // A camera without a horizontal angle is taken as 60 degrees, given in radians.
    const float fFovX = pCamera->GetFieldOfView().x > 0.0f ? pCamera->GetFieldOfView().x : 1.0471976f;
    const float fHalfWidth = pViewport->m_fReferenceWidth * 0.5f;
    const float fHalfHeight = pViewport->m_fReferenceHeight * 0.5f;
    const float fTanX = std::tan(fFovX * 0.5f);
    // Without a vertical angle the tangent follows from the viewport's proportions, so both axes
    // get the same scale; a zero width counts as square.
    const float fTanY = pCamera->GetFieldOfView().y > 0.0f ? std::tan(pCamera->GetFieldOfView().y * 0.5f)
                                                           : fTanX * (fHalfWidth > 0.0f ? fHalfHeight / fHalfWidth : 1.0f);
    // The sign turns left into right. A point 10 ahead and 1 to the left, at 60 degrees and a half
    // width of 640, lands at -0.1 / 0.577 * 640, about -111.
    vScreen.x = -vTo.Dot(vLeft) / fDepth / fTanX * fHalfWidth;
    vScreen.y = vTo.Dot(vUp) / fDepth / fTanY * fHalfHeight;
    return true;
}

// Answers through pInfo as well as on the crosshair: m_bInRange is written back for the sender,
// even on a HUD without a crosshair, where the screen centre takes its place.
void CPlayerHudManager::OnHighlight(SHighlightInfo* pInfo)
{
    CInteractiveCrosshair* pCrosshair = m_pHud->GetCrosshair();
    if (!pInfo)
        return;
    // The flag is consumed here, so the sender has to set it again for each loss of a target.
    if (pInfo->m_bNoTarget)
    {
        if (pCrosshair)
            pCrosshair->SetTargetProximity(0);
        pInfo->m_bInRange = false;
        pInfo->m_bNoTarget = false;
        return;
    }
    OrvexVector2f vScreen(0.0f, 0.0f);
    const bool bOnScreen = ProjectToScreen(pInfo->m_vPoint, vScreen);
    const OrvexVector2f vCross = pCrosshair ? pCrosshair->GetScreenPosition() : OrvexVector2f(0.0f, 0.0f);
    const float fDx = vScreen.x - vCross.x;
    const float fDy = vScreen.y - vCross.y;
    // A point that cannot be projected gets the limit itself, which fails the strict comparison
    // and so gives proximity 0.
    const float fD2 = bOnScreen ? fDx * fDx + fDy * fDy : HIGHLIGHT_NEAR_SQ;
    // With no plane bound, the distance is measured from the world origin.
    const OrvexVector3f vFrom = m_pPlane ? m_pPlane->GetGlobalPosition() : OrvexVector3f(0.0f, 0.0f, 0.0f);
    const float fR2 = (pInfo->m_vPoint - vFrom).LengthSquared();
    const int32_t iProximity = GetTargetProximity(fD2, fR2, m_fMachineGunRangeSq);
    if (pCrosshair)
        pCrosshair->SetTargetProximity(iProximity);
    pInfo->m_bInRange = iProximity != 0;
}

int32_t CPlayerHudManager::GetTargetProximity(float fD2, float fR2, float fRangeSq)
{
    // Both limits are strict, and the negated form also turns a NaN distance into 0. Within range,
    // offsets of 6 and 5 give 61 and so 2, 9 and 0 give 81 and so 1, and 16 and 0 give 256 and so
    // 0.
    if (!(fD2 < HIGHLIGHT_NEAR_SQ && fR2 < fRangeSq))
        return 0;
    return fD2 < HIGHLIGHT_ON_TARGET_SQ ? 2 : 1;
}

// --- Per frame --------------------------------------------------------------------------------

void CPlayerHudManager::Update(float fDt)
{
    // The bloodstains are stepped with the rest of the HUD's components (CHud::Update): a second
    // step here would run their fades at twice their speed.
    if (m_pPlane)
        UpdateTargeting(fDt);
    // The rest makes room for the common HUD's dialogue box, which is done in split screen only.
    if (!CBaseHudComponent::IsSplitScreenGame())
        return;
    const CCommonHud* pCommon = m_pCommonHudManager ? m_pCommonHudManager->GetHud() : nullptr;
    const CDialogs* pDialogs = pCommon ? pCommon->GetDialogs() : nullptr;
    const bool bBusy = pDialogs && pDialogs->IsBusy();
    // Each viewport gives up different components while the box is busy. The state is passed every
    // frame, so they return by themselves once it is idle; a viewport index other than 1 or 2
    // changes nothing.
    if (m_iViewport == 1)
    {
        if (CSpeedometer* pSpeedometer = m_pHud->GetSpeedometer())
            pSpeedometer->SetSuppressed(bBusy);
        if (CPlaneHealthIndicator* pHealth = m_pHud->GetPlaneHealthIndicator())
            pHealth->SetSuppressed(bBusy);
    }
    else if (m_iViewport == 2)
        if (CWeaponIcon* pIcon = m_pHud->GetWeaponIcon())
            pIcon->SetSuppressed(bBusy);
}

// Feeds the speedometer, the crosshair and the drop indicator. A plane without a machine gun is
// skipped as a whole, the speedometer included.
void CPlayerHudManager::UpdateTargeting(float /*fDt*/)
{
    if (!m_pPlane || !m_pMachineGun)
        return;
    if (CSpeedometer* pSpeedometer = m_pHud->GetSpeedometer())
        if (const IPlaneEngine* pEngine = m_pPlane->GetEngine())
            pSpeedometer->SetTargetSpeed(pEngine->GetSpeed());
    if (CInteractiveCrosshair* pCrosshair = m_pHud->GetCrosshair())
        if (CMachinegunWeapon* pGun = dynamic_cast<CMachinegunWeapon*>(m_pMachineGun))
        {
            pCrosshair->SetHeat(pGun->GetHeatRatio(), pGun->IsOverheated());
            pCrosshair->SetAimPoint(pGun->GetAimPoint());
        }
    CTargetingIndicator* pIndicator = m_pHud->GetTargetingIndicator();
    CDropableWeapon* pDrop = dynamic_cast<CDropableWeapon*>(m_pTargetingWeapon);
    // The impact is predicted only for a droppable weapon on a plane in the flying state;
    // otherwise the null leads to the branch that switches the indicator off.
    const SDropImpact* pImpact = pDrop && m_pPlane->GetPlaneState().m_iState == EPS_FLYING ? &pDrop->PredictImpact() : nullptr;
    if (pImpact && pImpact->m_bValid)
    {
        // The data is filled in even when the HUD has no indicator, so GetTargeting gives the
        // latest valid impact.
        m_Targeting.m_vForward = m_pPlane->GetGlobalDirection();
        m_Targeting.m_vImpact = pImpact->m_vGroundPoint;
        m_Targeting.m_vNormal = pImpact->m_vGroundNormal;
        m_Targeting.m_bReady = m_pTargetingWeapon->CanFire();
        // The scale grows with the height between plane and impact: 0.4 at no difference, 0.4 +
        // 0.002 * 500 = 1.4 at 500. The absolute value keeps it from falling below 0.4 when the
        // impact lies higher than the plane.
        m_Targeting.m_fScale = 0.4f + 0.002f * std::fabs(m_pPlane->GetGlobalPosition().z - pImpact->m_vPoint.z);
        if (pIndicator)
        {
            pIndicator->SetActive(m_pPlane->IsEnabled());
            pIndicator->SetTargetingInfo(m_Targeting);
        }
    }
    else if (pIndicator)
        pIndicator->SetActive(false);
}
