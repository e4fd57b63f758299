// The player HUD's gun sight. Each frame the crosshair image is placed at the screen projection
// of the point where the machine gun's bullets converge and shows one of the four cells of the
// crosshair atlas: 0 no target near the aim point, 1 a target near, 2 a target on it (cell 3,
// the heat picture, while the cell is fixed). Over it lies the heat overlay (cell 3), which
// shows from 80 % gun heat on and pulses between 0.4 and 0.9 alpha while the gun is overheated;
// below it the ace-mode bar, whose filling is cut (by its texture coordinates, not squeezed) to
// the energy left and blinks white while the energy is exhausted.
//
// Visibility has two layers: the HUD containers' fade decides whether the crosshair is on
// screen at all; inside it the view state follows the player's view. Losing the aiming view
// (the plane's own views 0-3 while it flies, takes off or lands) fades image and bar out at
// 10 a second (1); they come back (2) once the camera has finished switching, or at once in
// the target view, and the state settles (0) when the image is opaque. A missing player,
// camera manager or plane counts as no aiming view. With edge clamping (steering mode 2) the
// image is held inside the screen's margins in the direction of the aim point while
// GetScreenPosition keeps the unclamped projection. The image is the only control of the
// crosshair's blinker and never blinks. Main thread only.
#pragma once

#include "Game/Hud/Hud.h"
#include "Game/Hud/HudComponent.h"
#include "Game/Useful/ControlBlinker.h"
#include "OrvexEngine/Interface/Math/Vector2f.h"
#include "OrvexEngine/Interface/Math/Vector3f.h"

#include <cstdint>

class CSimpleImageBox;
class CSprite2D;

class CInteractiveCrosshair : public CBaseHudComponent, public CControlBlinker
{
public:
    static constexpr const char* TEXTURE = "VorennaProject/UI/Crosshair/crosshairs_HD.dds";
    static constexpr const char* ACE_BAR_TEXTURE = "VorennaProject/UI/Crosshair/hud_ace_mode_bar.dds";
    static constexpr int32_t CELLS = 4;
    static constexpr int32_t HEAT_CELL = 3;
    static constexpr int32_t PRIORITY = 5;
    // The view states.
    static constexpr int32_t VIEW_STEADY = 0;
    static constexpr int32_t VIEW_LEAVING = 1;
    static constexpr int32_t VIEW_RETURNING = 2;

    // What the player's cameras and plane say this frame.
    struct SViewInfo
    {
        bool m_bAiming = false;    // one of the plane's own views, the plane flying, taking off or landing
        bool m_bTargetView = false; // the target camera shows
        bool m_bSwitching = false; // the plane cameras blend
    };

    explicit CInteractiveCrosshair(int32_t iViewport = 0);
    ~CInteractiveCrosshair() override;

    uint32_t GetGroupMask() const override { return HudGroups::CROSSHAIR; }
    void Update(float fDt) override;
    void UpdateFade(float fDt) override;
    void SetViewport(int32_t iViewport) override;
    void RemoveFromViewport() override;
    int32_t CountVisibleSprites() const override;

    void SetAimPoint(const OrvexVector3f& vAimPoint) { m_vAimPoint = vAimPoint; }
    const OrvexVector3f& GetAimPoint() const { return m_vAimPoint; }
    // Gun heat as a share of the maximum; overheated while the gun is locked.
    void SetHeat(float fHeat, bool bOverheated)
    {
        m_fHeat = fHeat;
        m_bOverheated = bOverheated;
    }
    float GetHeat() const { return m_fHeat; }
    bool IsOverheated() const { return m_bOverheated; }
    // Cell 0, 1 or 2; ignored while the cell is fixed or the same.
    void SetTargetProximity(int32_t iCell);
    int32_t GetTargetProximity() const { return m_iCell; }
    // Fixed, the image shows the heat cell at once; clearing restores nothing by itself.
    void SetFixedCell(bool bFixed);
    bool IsFixedCell() const { return m_bFixedCell; }
    // Energy as a share of its maximum; exhausted: the bar is shown full and white.
    void SetAceModeEnergy(float fFraction, bool bExhausted);
    // Inactive, the ace-mode bar is never made visible.
    void SetActive(bool bActive) { m_bActive = bActive; }
    bool IsActive() const { return m_bActive; }
    // Hidden, nothing of the crosshair is visible whatever the fades.
    void SetHidden(bool bHidden);
    bool IsHidden() const { return m_bHidden; }
    void SetPlayerOptions(bool bEdgeClamp, int32_t iPlayerIndex)
    {
        m_bEdgeClamp = bEdgeClamp;
        m_iPlayerIndex = iPlayerIndex;
    }
    bool IsEdgeClamped() const { return m_bEdgeClamp; }
    int32_t GetPlayerIndex() const { return m_iPlayerIndex; }
    // Reference units of the viewport, origin at its centre, y up: the aim point's projection
    // of the last update, before any edge clamp.
    OrvexVector2f GetScreenPosition() const { return m_vScreenPos; }

    int32_t GetViewState() const { return m_iViewState; }
    float GetHeatAlpha() const { return m_fHeatAlpha; }
    float GetAceBarWidth() const { return m_fAceBarWidth; }
    CSimpleImageBox* GetImage() const { return m_pCrosshairBox; }
    CSprite2D* GetImageSprite() const;
    CSprite2D* GetHeatSprite() const { return m_pHeatSprite; }
    CSprite2D* GetAceBarFill() const { return m_pAceBarFill; }
    CSprite2D* GetAceBarBack() const { return m_pAceBarBack; }

    // For the run log: frames the image was drawn (visible, not transparent) and frames the
    // player looked through one of the plane's aiming views.
    int64_t GetDrawnFrames() const { return m_iDrawnFrames; }
    int64_t GetAimingFrames() const { return m_iAimingFrames; }

protected:
    // The player's views (from the mission's player of m_iPlayerIndex); all false without one.
    virtual SViewInfo QueryViews() const;
    // The point's projection on the viewport's screen (reference units, origin at its centre,
    // y up); false without a camera.
    virtual bool ProjectPoint(const OrvexVector3f& vPoint, OrvexVector2f& vScreen) const;

private:
    void SetElementsVisible(bool bVisible, bool bBar);
    void UpdateHeat(float fDt);
    void PlaceElements();

    bool m_bAceExhausted = false;
    bool m_bActive = true;
    float m_fAceBlinkTimer = 0.0f;
    float m_fHeatAlpha = 0.0f;
    CSimpleImageBox* m_pCrosshairBox = nullptr; // owned
    CSprite2D* m_pHeatSprite = nullptr;         // owned
    CSprite2D* m_pAceBarFill = nullptr;         // owned
    CSprite2D* m_pAceBarBack = nullptr;         // owned
    float m_fAceBarWidth = 0.0f;
    float m_fImageWidth = 0.0f;
    float m_fImageHeight = 0.0f;
    OrvexVector3f m_vAimPoint{0.0f, 0.0f, 0.0f};
    OrvexVector2f m_vScreenPos{0.0f, 0.0f};
    int32_t m_iCell = 0;
    bool m_bHidden = false;
    bool m_bEdgeClamp = false;
    int32_t m_iPlayerIndex = 0;
    bool m_bFixedCell = false;
    float m_fAceEnergy = 0.0f;
    int32_t m_iViewState = VIEW_STEADY;
    float m_fHeat = 0.0f;
    bool m_bOverheated = false;
    bool m_bHeatPulseDown = false;
    int64_t m_iDrawnFrames = 0;
    int64_t m_iAimingFrames = 0;
};

// The projection the HUD's components place world points with: the point as the camera of the
// viewport's screen sees it, in reference units from the screen's centre, y up. A point behind
// the camera is mirrored to the front and pushed off the screen, so that its direction holds.
// False without a render manager, viewport or camera.
namespace HudProjection
{
bool Project(int32_t iViewport, const OrvexVector3f& vPoint, OrvexVector2f& vScreen);
// The viewport camera's position; false without one.
bool GetCameraPosition(int32_t iViewport, OrvexVector3f& vPosition);
} // namespace HudProjection
