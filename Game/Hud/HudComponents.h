// The HUD's components, as the containers make them and the managers drive them. Each is a
// CBaseHudComponent with its constant group bit (HudGroups in Hud.h) and the operations the
// managers and the mission call; what each shows (its layout, art and texts) grows with the
// component. The crosshair (InteractiveCrosshair.h), the markers (Markers.h), the speedometer,
// the weapon icon and the targeting indicator have headers of their own. Main thread only.
#pragma once

#include "Game/Hud/Dialogs.h"
#include "Game/Hud/HealthBar.h"
#include "Game/Hud/Hud.h"
#include "Game/Hud/HudComponent.h"
#include "Game/Hud/KillsCounter.h"
#include "Game/Hud/Objectives.h"
#include "Game/Hud/PlaneHealthIndicator.h"
#include "Game/Hud/PlayerScore.h"
#include "Game/Hud/Speedometer.h"
#include "Game/Hud/TargetingIndicator.h"
#include "Game/Hud/WeaponIcon.h"
#include "OrvexEngine/Interface/Math/Vector3f.h"
#include "OrvexEngine/Interface/Useful/Functor.h"

#include <cstdint>
#include <string>

class CBaseBullet;
class CFadeInLabel;
class CInteractiveObject;
class CPlayer;
class IInteractiveObjectsGroup;

// --- Common HUD ------------------------------------------------------------------------------

class CSurvivalWavesCounter : public CBaseHudComponent
{
public:
    CSurvivalWavesCounter() : CBaseHudComponent(0) {}
    uint32_t GetGroupMask() const override { return HudGroups::DIALOGS; }
    void SetWave(int32_t iWave) { m_iWave = iWave; }
    int32_t GetWave() const { return m_iWave; }

private:
    int32_t m_iWave = 0;
};

// The cut-scene skip hint of the common HUD: a label faded in while a skippable cut-scene runs.
class CCutscenesComponent
{
public:
    CCutscenesComponent();
    ~CCutscenesComponent();
    CCutscenesComponent(const CCutscenesComponent&) = delete;
    CCutscenesComponent& operator=(const CCutscenesComponent&) = delete;
    void ShowHint(bool bShown);
    void Update(float fDt);
    CSimpleLabel* GetLabel() const { return m_pLabel; }

private:
    CSimpleLabel* m_pLabel;      // owned
    CFadeInLabel* m_pFade;       // owned
};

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

// The blood on the screen edges from the hits the player's plane takes.
class CBloodstains : public CBaseHudComponent
{
public:
    explicit CBloodstains(int32_t iViewport) : CBaseHudComponent(iViewport) {}
    uint32_t GetGroupMask() const override { return HudGroups::BLOODSTAINS; }
    void SetControlledObject(CInteractiveObject* pObject) { m_pControlled = pObject; }
    CInteractiveObject* GetControlledObject() const { return m_pControlled; }
    void AddHit(CBaseBullet* pBullet)
    {
        if (pBullet)
            ++m_iHits;
    }
    void AddTreeDamage(float fAmount) { m_fTreeDamage += fAmount; }
    void SetPaused(bool bPaused) { m_bPaused = bPaused; }
    int32_t GetHitCount() const { return m_iHits; }
    float GetTreeDamage() const { return m_fTreeDamage; }
    bool IsPaused() const { return m_bPaused; }
    void Update(float fDt) override
    {
        CBaseHudComponent::Update(fDt);
        ++m_iUpdates;
    }
    int32_t GetUpdateCount() const { return m_iUpdates; }

private:
    CInteractiveObject* m_pControlled = nullptr; // not owned
    int32_t m_iHits = 0;
    float m_fTreeDamage = 0.0f;
    bool m_bPaused = false;
    int32_t m_iUpdates = 0;
};

// A scripted number with its caption.
class CVariableLable : public CBaseHudComponent
{
public:
    explicit CVariableLable(int32_t iViewport) : CBaseHudComponent(iViewport) {}
    uint32_t GetGroupMask() const override { return HudGroups::VARIABLE_LABEL; }
    void SetLinkedHealthBar(CHealthBar* pBar) { m_pHealthBar = pBar; }
    void Enable(const char* szText)
    {
        m_sText = szText ? szText : "";
        m_bEnabled = true;
    }
    void SetValue(int32_t iValue) { m_iValue = iValue; }
    void Disable() { m_bEnabled = false; }
    bool IsEnabled() const { return m_bEnabled; }
    int32_t GetValue() const { return m_iValue; }
    CHealthBar* GetLinkedHealthBar() const { return m_pHealthBar; }

private:
    CHealthBar* m_pHealthBar = nullptr; // not owned
    std::string m_sText;
    int32_t m_iValue = 0;
    bool m_bEnabled = false;
};

class CDataPlace : public CBaseHudComponent
{
public:
    explicit CDataPlace(int32_t iViewport) : CBaseHudComponent(iViewport) {}
    uint32_t GetGroupMask() const override { return HudGroups::DATA_PLACE; }
    void Enable(const char* szFirst, const char* szSecond, int32_t iValue)
    {
        m_sFirst = szFirst ? szFirst : "";
        m_sSecond = szSecond ? szSecond : "";
        m_iValue = iValue;
    }
    void SetPaused(bool bPaused) { m_bPaused = bPaused; }
    bool IsPaused() const { return m_bPaused; }

private:
    std::string m_sFirst;
    std::string m_sSecond;
    int32_t m_iValue = 0;
    bool m_bPaused = false;
};

// The detection and signal indicators: a named display of two objects' distance.
class CProximityIndicator : public CBaseHudComponent
{
public:
    using CBaseHudComponent::CBaseHudComponent;
    void Enable(const char* szName, CInteractiveObject* pFirst, CInteractiveObject* pSecond, int32_t iNear, int32_t iFar)
    {
        m_sName = szName ? szName : "";
        m_pFirst = pFirst;
        m_pSecond = pSecond;
        m_iNear = iNear;
        m_iFar = iFar;
        m_bEnabled = true;
    }
    void Disable() { m_bEnabled = false; }
    bool IsEnabled() const { return m_bEnabled; }
    CInteractiveObject* GetFirst() const { return m_pFirst; }
    CInteractiveObject* GetSecond() const { return m_pSecond; }

private:
    std::string m_sName;
    CInteractiveObject* m_pFirst = nullptr;  // not owned
    CInteractiveObject* m_pSecond = nullptr; // not owned
    int32_t m_iNear = 0;
    int32_t m_iFar = 0;
    bool m_bEnabled = false;
};

class CDetectionIndicator : public CProximityIndicator
{
public:
    explicit CDetectionIndicator(int32_t iViewport) : CProximityIndicator(iViewport) {}
    uint32_t GetGroupMask() const override { return HudGroups::DETECTION; }
};

class CSignalIndicator : public CProximityIndicator
{
public:
    explicit CSignalIndicator(int32_t iViewport) : CProximityIndicator(iViewport) {}
    uint32_t GetGroupMask() const override { return HudGroups::SIGNAL; }
};

class CRespawnInfo : public CBaseHudComponent
{
public:
    explicit CRespawnInfo(int32_t iViewport) : CBaseHudComponent(iViewport) {}
    uint32_t GetGroupMask() const override { return HudGroups::RESPAWN_INFO; }
    void SetDimmed(bool bDimmed) { m_bDimmed = bDimmed; }
    bool IsDimmed() const { return m_bDimmed; }

private:
    bool m_bDimmed = false;
};

class CObjectives;

class CWingmanOrders : public CBaseHudComponent
{
public:
    explicit CWingmanOrders(int32_t iViewport) : CBaseHudComponent(iViewport) {}
    uint32_t GetGroupMask() const override { return HudGroups::WINGMAN_ORDERS; }
    void SetWingmanOrder(int32_t iOrder) { m_iOrder = iOrder; }
    void ClearOrder(float /*fFadeTime*/) { m_iOrder = -1; }
    void SetObjectives(CObjectives* pObjectives) { m_pObjectives = pObjectives; }
    int32_t GetOrder() const { return m_iOrder; }
    CObjectives* GetObjectives() const { return m_pObjectives; }

private:
    int32_t m_iOrder = -1;
    CObjectives* m_pObjectives = nullptr; // not owned
};

class CSkyduelScoreboard : public CBaseHudComponent
{
public:
    explicit CSkyduelScoreboard(int32_t iViewport) : CBaseHudComponent(iViewport) {}
    uint32_t GetGroupMask() const override { return HudGroups::SCOREBOARD; }
    // Index 0 or 1; others are ignored.
    void SetScore(int32_t iIndex, int32_t iScore)
    {
        if (iIndex == 0 || iIndex == 1)
            m_aiScores[iIndex] = iScore;
    }
    int32_t GetScore(int32_t iIndex) const { return iIndex == 0 || iIndex == 1 ? m_aiScores[iIndex] : 0; }

private:
    int32_t m_aiScores[2] = {};
};

class CSurvivalFightRespawnReachedLabel : public CBaseHudComponent
{
public:
    explicit CSurvivalFightRespawnReachedLabel(int32_t iViewport) : CBaseHudComponent(iViewport) {}
    uint32_t GetGroupMask() const override { return HudGroups::SCOREBOARD; }
    void Activate() { m_bActivated = true; }
    bool IsActivated() const { return m_bActivated; }

private:
    bool m_bActivated = false;
};

class CPS3MoveWarning : public CBaseHudComponent
{
public:
    explicit CPS3MoveWarning(int32_t iViewport) : CBaseHudComponent(iViewport) {}
    uint32_t GetGroupMask() const override { return HudGroups::FLIGHT; }
};
