// The HUD's components, as the containers make them and the managers drive them. Each is a
// CBaseHudComponent with its constant group bit (HudGroups in Hud.h) and the operations the
// managers and the mission call; what each shows (its layout, art and texts) grows with the
// component. The components have headers of their own, gathered here; the crosshair
// (InteractiveCrosshair.h) and the markers (Markers.h) are included where used. Main thread only.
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

