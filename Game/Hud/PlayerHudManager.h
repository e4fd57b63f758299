// One local player's HUD manager: it connects the player's HUD to the player's plane and weapons,
// the HUD_ script calls (every player HUD manager hears them), pauses, the kill effect, turn-back
// and the pause menu.
//
// The plane binding hears six events of the plane flown (turn-back, secondary-weapon kind,
// ammunition, destroyed, bullet hit, tree damage); binding another plane, or none, first lets go
// of every handler on the previous one. Each frame UpdateTargeting feeds the speedometer, the
// crosshair and the targeting indicator. The highlight rule: a target whose aim point projects
// within 16 reference units of the crosshair (d2 < 256) and lies within the machine gun's range
// is near (proximity 1), within 8 units (d2 < 64) on target (2), else 0.
//
// Pause, turn-back and the kill effect share one saved mask (whichever comes first saves it);
// the pause menu keeps its own. Main thread only.
#pragma once

#include "Game/Hud/HudComponents.h"
#include "Game/Objects/Weapons/Weapon.h"
#include "Game/VNLuaInterface/Listeners/HUDLuaListener.h"
#include "OrvexEngine/Interface/Math/Vector2f.h"

#include <cstdint>

class CBasePlane;
class CCommonHudManager;
class CInteractiveObject;
class CParatrooper;
class CPlayerHud;
class IBullet;
class IObjectAccess;
class CAIPlaneControllerTurnBack;
struct SHighlightInfo;

class CPlayerHudManager : public IHUDLuaListener
{
public:
    static constexpr uint32_t MASK_FIRST_PAUSE = 0x40010B00u;
    static constexpr uint32_t MASK_PAUSE = 0x40010B01u;
    static constexpr uint32_t MASK_PAUSE_SPLIT = 0x5A038B00u;
    static constexpr uint32_t MASK_TURN_BACK = 0x900u;
    static constexpr uint32_t MASK_PARATROOPER = 0x380u;
    static constexpr uint32_t MASK_PLANE_SAVED = 0xFFFFB7F1u;
    static constexpr uint32_t MASK_PLANE = 0xFFFFB7F2u;
    static constexpr uint32_t MASK_PAUSE_MENU_KEEP = 0x80000E00u;
    static constexpr uint32_t MASK_PAUSE_MENU_BACK = 0x7FFFF1F0u;
    // Squared reference units: the highlight rule's near and on-target limits.
    static constexpr float HIGHLIGHT_NEAR_SQ = 256.0f;
    static constexpr float HIGHLIGHT_ON_TARGET_SQ = 64.0f;

    // Joins the script interface's HUD listeners; the gun range from the physics tuning.
    CPlayerHudManager(IObjectAccess* pObjects, CPlayerHud* pHud, int32_t iPlayerIndex);
    // Leaves them and lets the plane go.
    ~CPlayerHudManager() override;
    CPlayerHudManager(const CPlayerHudManager&) = delete;
    CPlayerHudManager& operator=(const CPlayerHudManager&) = delete;

    // --- Script calls ---------------------------------------------------------------------
    void ToggleVisibility(int32_t iFlags, float fTime) override;
    void EnableTimer(const char* szName, int32_t iSeconds, int32_t iBarSeconds) override;
    void DisableTimer() override;
    void SetHealthBar(const char* szName, const char* szText, bool bCount, int32_t iValue) override;
    void DisableHealthBar() override;
    void DisableObjectMarkerHealthBar(const char* szName) override;
    void EnableVariableLable(const char* szText) override;
    void SetEnableDetectionIndicator(const char* szA, const char* szB, const char* szC, int32_t iNear, int32_t iFar) override;
    void DisableDetectionIndicator() override;
    void EnableDataPlace(const char* szA, const char* szB, int32_t iValue) override;
    void SetVariableLableValue(int32_t iValue) override;
    void DisableVariableLable() override;
    void SetEnableSignalIndicator(const char* szA, const char* szB, const char* szC, int32_t iNear, int32_t iFar) override;
    void DisableSignalIndicator() override;

    // --- Per frame ------------------------------------------------------------------------
    virtual void Update(float fDt);
    virtual void UpdateTargeting(float fDt);
    virtual void SetPaused(bool bPaused);

    void SetViewportIndex(int32_t iViewport) { m_iViewport = iViewport; }
    void SetCommonHudManager(CCommonHudManager* pManager);
    void SetPlane(CBasePlane* pPlane);
    void ReleasePlane();
    void SetParatrooper(CParatrooper* pParatrooper);
    void ClearParatrooper() { m_pParatrooper = nullptr; }
    void OnPauseMenu(bool bShown, float fFadeTime);
    void SetHudVisible(bool bVisible, float fFadeTime);
    void SetTimerPaused(bool bPaused);

    // --- Event handlers -------------------------------------------------------------------
    void OnTurnBack(bool bActive);
    void OnWeaponKind(EWeaponType eKind);
    void OnAmmoChanged(IWeapon::SWeaponAmmoChangeDesc* pDesc);
    void OnPlaneDestroyed(CInteractiveObject* pPlane);
    void OnHit(IBullet* pBullet);
    void OnTreeDamage(float fAmount);
    void OnWingmanOrder(int32_t iOrder);
    void OnHighlight(SHighlightInfo* pInfo);
    void OnTarget(CInteractiveObject* pObject);

    CPlayerHud* GetHud() const { return m_pHud; }
    CBasePlane* GetPlane() const { return m_pPlane; }
    CParatrooper* GetParatrooper() const { return m_pParatrooper; }
    const STargetingData& GetTargeting() const { return m_Targeting; }
    uint32_t GetSavedMask() const { return m_uSavedMask; }
    bool IsPaused() const { return m_bPaused; }
    bool IsTurnBack() const { return m_bTurnBack; }
    bool IsHudVisible() const { return m_bVisible; }
    float GetMachineGunRangeSq() const { return m_fMachineGunRangeSq; }
    void SetMachineGunRangeSq(float fRangeSq) { m_fMachineGunRangeSq = fRangeSq; }
    // The highlight rule: 2 when d2 < 64 and r2 within the range, 1 when d2 < 256 and r2 within
    // it, else 0 (d2 the squared screen distance from the crosshair, r2 the squared distance
    // from the plane, fRangeSq the gun's squared range).
    static int32_t GetTargetProximity(float fD2, float fR2, float fRangeSq);
    // The point on the viewport's screen (reference units, origin at the centre); false behind
    // the camera or without one.
    bool ProjectToScreen(const OrvexVector3f& vPoint, OrvexVector2f& vScreen) const;

private:
    void Restore();
    void SetHudPaused(bool bPaused);
    // The turn-back controller of the plane's AI pilot; null without.
    CAIPlaneControllerTurnBack* GetTurnBackController() const;
    int32_t GetAltitudeZone() const;

    CPlayerHud* m_pHud;                           // not owned
    CBasePlane* m_pPlane = nullptr;               // not owned
    CParatrooper* m_pParatrooper = nullptr;       // not owned
    IObjectAccess* m_pObjectAccess;               // not owned
    IWeapon* m_pMachineGun = nullptr;             // not owned
    IWeapon* m_pTargetingWeapon = nullptr;        // not owned
    CAIPlaneControllerTurnBack* m_pTurnBack = nullptr; // the bound one; not owned
    STargetingData m_Targeting;
    uint32_t m_uSavedMask = 0;
    uint32_t m_uPauseMenuMask = 0xFFFFFFF0u;
    CCommonHudManager* m_pCommonHudManager = nullptr; // not owned
    bool m_bPaused = false;
    bool m_bTurnBack = false;
    bool m_bFirstPause = true;
    bool m_bVisible = true;
    int32_t m_iPlayerIndex;
    int32_t m_iViewport = 0;
    float m_fMachineGunRangeSq = 0.0f;
};
