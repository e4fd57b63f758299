// The HUD's components, as the containers make them and the managers drive them. Each is a
// CBaseHudComponent with its constant group bit (HudGroups in Hud.h) and the operations the
// managers and the mission call; what each shows (its layout, art and texts) grows with the
// component. The crosshair (InteractiveCrosshair.h) and the markers (Markers.h) have headers of
// their own. Main thread only.
#pragma once

#include "Game/Hud/Bloodstains.h"
#include "Game/Hud/CommonHudComponents.h"
#include "Game/Hud/Dialogs.h"
#include "Game/Hud/DistanceIndicators.h"
#include "Game/Hud/HealthBar.h"
#include "Game/Hud/Hud.h"
#include "Game/Hud/HudComponent.h"
#include "Game/Hud/KillsCounter.h"
#include "Game/Hud/Objectives.h"
#include "Game/Hud/PlaneHealthIndicator.h"
#include "Game/Hud/PlayerScore.h"
#include "Game/Hud/SmallLabels.h"
#include "OrvexEngine/Interface/Math/Vector3f.h"
#include "OrvexEngine/Interface/Useful/Functor.h"

#include <cstdint>
#include <string>

class CBaseBullet;
class CFadeInLabel;
class CInteractiveObject;
class CPlayer;
class IInteractiveObjectsGroup;

// What the targeting indicator draws, filled by the player HUD manager each frame.
struct STargetingData
{
    OrvexVector3f m_vForward{0.0f, 0.0f, 0.0f};
    OrvexVector3f m_vImpact{0.0f, 0.0f, 0.0f};
    OrvexVector3f m_vNormal{0.0f, 0.0f, 0.0f};
    int32_t m_iWeaponType = 0;
    bool m_bReady = false;
    float m_fScale = 0.0f;
};

// --- Common HUD ------------------------------------------------------------------------------

// --- Player HUD ------------------------------------------------------------------------------

// The letterbox of cinematic mode: two black bars that slide in from the top and bottom edges of
// the player's viewport, each up to 12 % of its height, and slide out again when hidden. Its fade
// moves the bars instead of an alpha. A show always starts from fully out and a hide from fully
// in, whatever the bars' place when it was called.
class CCurtain : public IHudComponent
{
public:
    static constexpr const char* TEXTURE = "fake";

    CCurtain(int32_t iViewport, int32_t iPriority);
    ~CCurtain() override;
    CCurtain(const CCurtain&) = delete;
    CCurtain& operator=(const CCurtain&) = delete;

    // Slides the bars by the rate; at rest they stand in while showing, out otherwise.
    void Update(float fDt) override;
    // Ignored while showing; slides in over the time (at the next update for 0).
    void Show(float fFadeTime) override;
    // Ignored while hiding; slides out over the time (one second for 0), then hides the bars.
    void Hide(float fFadeTime) override;
    bool IsShown() const override { return true; }
    uint32_t GetGroupMask() const override { return HudGroups::CURTAIN; }
    // The bars are drawn on that viewport's screen only and sized for it.
    void SetViewport(int32_t iViewport) override;
    void RemoveFromViewport() override;
    virtual void AttachToViewport();

    int32_t GetPriority() const { return m_iPriority; }
    bool IsShowing() const { return m_bShowing; }
    bool IsHiding() const { return m_bHiding; }
    float GetRate() const { return m_fRate; }
    // The offset of a bar's centre from the viewport's centre: out and in, and now.
    int32_t GetOutOffset() const { return m_iOutOffset; }
    int32_t GetInOffset() const { return m_iInOffset; }
    float GetOffset() const { return m_fOffset; }
    // The bars' visible thickness: 0 out, 2 x trunc(0.06 x height) in.
    float GetThickness() const { return static_cast<float>(m_iOutOffset) - m_fOffset; }
    CSprite2D* GetBar(int32_t i) const { return i == 0 ? m_pFirstBar : m_pSecondBar; }

private:
    // The reference width and height of the viewport (a whole window's without a render manager).
    void GetViewportSize(float& fWidth, float& fHeight) const;

    CTexture* m_pFirstTexture;  // owned
    CTexture* m_pSecondTexture; // owned
    CSprite2D* m_pFirstBar;     // owned
    CSprite2D* m_pSecondBar;    // owned
    bool m_bHiding = false;
    bool m_bShowing = false;
    float m_fRate = 0.0f; // per second; 0 at rest
    int32_t m_iOutOffset = 0;
    int32_t m_iInOffset = 0;
    float m_fOffset = 0.0f;
    int32_t m_iViewport;
    int32_t m_iPriority;
};

// The speed dial: the plane's speed against its minimum, cruise and boost speeds.
class CSpeedometer : public CBaseHudComponent
{
public:
    explicit CSpeedometer(int32_t iViewport);
    ~CSpeedometer() override;
    uint32_t GetGroupMask() const override { return HudGroups::FLIGHT; }
    void SetBoostSpeed(float fSpeed) { m_fBoostSpeed = fSpeed; }
    void SetMinSpeed(float fSpeed) { m_fMinSpeed = fSpeed; }
    void SetCruiseSpeed(float fSpeed) { m_fCruiseSpeed = fSpeed; }
    void SetTargetSpeed(float fSpeed);
    void SetSuppressed(bool bSuppressed) { m_bSuppressed = bSuppressed; }
    float GetTargetSpeed() const { return m_fTargetSpeed; }
    bool IsSuppressed() const { return m_bSuppressed; }
    void OnViewportChanged() override;

private:
    void Place();
    CSprite2D* m_pBase;  // owned
    CSimpleLabel* m_pSpeed; // owned
    float m_fBoostSpeed = 0.0f;
    float m_fMinSpeed = 0.0f;
    float m_fCruiseSpeed = 0.0f;
    float m_fTargetSpeed = -1.0f;
    bool m_bSuppressed = false;
};

// The secondary weapon's icon and ammunition.
class CWeaponIcon : public CBaseHudComponent
{
public:
    explicit CWeaponIcon(int32_t iViewport) : CBaseHudComponent(iViewport) {}
    uint32_t GetGroupMask() const override { return HudGroups::FLIGHT; }
    // Kinds 1 to 3; others are ignored.
    void SetWeaponReloadTime(int32_t iKind, float fTime);
    float GetWeaponReloadTime(int32_t iKind) const;
    void SelectWeapon(int32_t iKind) { m_iSelected = iKind; }
    int32_t GetSelectedWeapon() const { return m_iSelected; }
    void SetAmmo(int32_t iAmmo, int32_t iMountPoints)
    {
        m_iAmmo = iAmmo;
        m_iMountPoints = iMountPoints;
    }
    int32_t GetAmmo() const { return m_iAmmo; }
    int32_t GetMountPoints() const { return m_iMountPoints; }
    void SetSuppressed(bool bSuppressed) { m_bSuppressed = bSuppressed; }

private:
    float m_afReloadTimes[4] = {};
    int32_t m_iSelected = -1;
    int32_t m_iAmmo = 0;
    int32_t m_iMountPoints = 0;
    bool m_bSuppressed = false;
};

// The bomb and torpedo aiming mark in the world.
class CTargetingIndicator : public CBaseHudComponent
{
public:
    CTargetingIndicator(float fMarkerSize, float fDotSize, float fDotSpacing, int32_t iViewport)
        : CBaseHudComponent(iViewport), m_fMarkerSize(fMarkerSize), m_fDotSize(fDotSize), m_fDotSpacing(fDotSpacing)
    {
    }
    uint32_t GetGroupMask() const override { return HudGroups::TARGETING; }
    float GetMarkerSize() const { return m_fMarkerSize; }
    float GetDotSize() const { return m_fDotSize; }
    float GetDotSpacing() const { return m_fDotSpacing; }
    void SetActive(bool bActive) { m_bActive = bActive; }
    bool IsActive() const { return m_bActive; }
    void SetTargetingInfo(const STargetingData& info)
    {
        m_Info = info;
        ++m_iInfos;
    }
    const STargetingData& GetTargetingInfo() const { return m_Info; }
    int32_t GetInfoCount() const { return m_iInfos; }
    // The mark shows only in its own viewport, while active and shown.
    void SetViewportVisibility(int32_t iViewport) { m_bVisibleNow = m_bActive && IsShown() && iViewport == m_iViewport; }
    bool IsVisibleNow() const { return m_bVisibleNow; }

private:
    float m_fMarkerSize;
    float m_fDotSize;
    float m_fDotSpacing;
    bool m_bActive = false;
    bool m_bVisibleNow = false;
    STargetingData m_Info;
    int32_t m_iInfos = 0;
};
