// The player HUD's interactive crosshair: the aiming mark (cell 0 of the four-cell crosshair
// atlas) that a quick-play match or ace mode may switch off, hidden while the player is paused
// or the HUD is off, with the machine gun's heat and aim point, and the target-proximity state
// the auto-target highlighter's rule sets (0 none, 1 near, 2 on target). Its place on the screen
// is the viewport's centre until it follows the projected aim point. Main thread only.
#pragma once

#include "Game/Hud/Hud.h"
#include "Game/Hud/HudComponent.h"
#include "OrvexEngine/Interface/Math/Vector2f.h"
#include "OrvexEngine/Interface/Math/Vector3f.h"

#include <cstdint>

class CInteractiveCrosshair : public CBaseHudComponent
{
public:
    static constexpr const char* TEXTURE = "VorennaProject/UI/Crosshair/crosshairs_HD.dds";
    static constexpr int32_t CELLS = 4;
    static constexpr float SIZE = 64.0f;
    static constexpr int32_t PRIORITY = 30;

    explicit CInteractiveCrosshair(int32_t iViewport = 0);
    ~CInteractiveCrosshair() override;

    uint32_t GetGroupMask() const override { return HudGroups::CROSSHAIR; }
    void UpdateFade(float fDt) override;

    void SetActive(bool bActive) { m_bActive = bActive; }
    bool IsActive() const { return m_bActive; }
    void SetFixedCell(bool bFixed) { m_bFixedCell = bFixed; }
    bool IsFixedCell() const { return m_bFixedCell; }
    void SetHidden(bool bHidden) { m_bHidden = bHidden; }
    bool IsHidden() const { return m_bHidden; }
    void SetHeat(float fHeat, bool bOverheated)
    {
        m_fHeat = fHeat;
        m_bOverheated = bOverheated;
    }
    float GetHeat() const { return m_fHeat; }
    bool IsOverheated() const { return m_bOverheated; }
    void SetAimPoint(const OrvexVector3f& vAimPoint) { m_vAimPoint = vAimPoint; }
    const OrvexVector3f& GetAimPoint() const { return m_vAimPoint; }
    void SetTargetProximity(int32_t iProximity) { m_iProximity = iProximity; }
    int32_t GetTargetProximity() const { return m_iProximity; }
    // Reference units of the viewport, origin at its centre.
    OrvexVector2f GetScreenPosition() const { return m_vScreenPosition; }
    void SetScreenPosition(const OrvexVector2f& vPosition) { m_vScreenPosition = vPosition; }

private:
    CSprite2D* m_pMark = nullptr; // owned
    bool m_bActive = true;
    bool m_bFixedCell = false;
    bool m_bHidden = false;
    float m_fHeat = 0.0f;
    bool m_bOverheated = false;
    OrvexVector3f m_vAimPoint{0.0f, 0.0f, 0.0f};
    int32_t m_iProximity = 0;
    OrvexVector2f m_vScreenPosition{0.0f, 0.0f};
};
