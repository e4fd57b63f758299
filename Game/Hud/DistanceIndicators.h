// The two HUD bars that show how close two scene objects are, each a caption above 35 segments
// in a frame near the top of the player's viewport; only the first player of a split screen has
// them. The strength is 1 within the inner (near) distance, 0 at and beyond the outer (far) one
// and linear in the squared distance between; an outer distance not above the inner one leaves
// only those two steps. An object name that found nothing (a null object) leaves the bar off.
//
// CSignalIndicator: lit segments flash from green to white as they switch on, turn red and fade
// out as they switch off, each over 1.25 s; the shown strength follows the real one at 0.5 per
// second. CDetectionIndicator: the lit segments are coloured from yellow (0) to red (1) and the
// shown value glides at 0.5 per second, jumping when the first object changes. Main thread only.
#pragma once

#include "Game/Hud/Hud.h"
#include "Game/Hud/HudComponent.h"
#include "OrvexEngine/Interface/Math/ColorRGBA.h"

#include <cstdint>
#include <string>

class CInteractiveObject;

namespace DistanceBar
{
constexpr int32_t SEGMENTS = 35;
constexpr const char* SEGMENT_TEXTURE = "VorennaProject/UI/NewHUD/hud_bar.dds";
constexpr const char* FRAME_TEXTURE = "VorennaProject/UI/NewHUD/hud_bar_frame.dds";
// Squared bounds from the script's distances (exact for any 32-bit value).
float Square(int32_t iDistance);
// 1 at or within the inner bound, 0 at or beyond the outer one, linear in d2 between; without a
// range between (outer <= inner) a step at the outer bound.
float Strength(float fDistanceSq, float fOuterSq, float fInnerSq);
// The squared distance of two objects' positions.
float DistanceSq(const CInteractiveObject* pA, const CInteractiveObject* pB);
// trunc(v x 35 + 0.5)
int32_t LitSegments(float fValue);
} // namespace DistanceBar

class CSignalIndicator : public CBaseHudComponent
{
public:
    enum ESegmentState : int32_t
    {
        SEGMENT_ON = 0,
        SEGMENT_OFF = 1,
        SEGMENT_SWITCHING_ON = 2,
        SEGMENT_SWITCHING_OFF = 3,
        SEGMENT_INITIAL = 4,
    };
    struct SSegment
    {
        int32_t m_iState = SEGMENT_INITIAL;
        float m_fProgress = 1.0f;
        float m_fAlpha = 1.0f;
        bool m_bOn = false;
        OrvexColorRGBAf m_vSavedColor{1.0f, 1.0f, 1.0f, 1.0f};
    };
    static constexpr float FOLLOW_RATE = 0.5f; // strength per s
    static constexpr float SWITCH_RATE = 0.8f; // progress per s

    explicit CSignalIndicator(int32_t iViewport);
    ~CSignalIndicator() override;

    void Update(float fDt) override;
    uint32_t GetGroupMask() const override { return HudGroups::SIGNAL; }
    void SetViewport(int32_t iViewport) override;
    void UpdateFade(float fDt) override;
    void OnViewportChanged() override;
    int32_t CountVisibleSprites() const override;

    // The script's HUD_EnableSignalIndicator (caption key, first object, second object, outer
    // and inner distance); a missing object leaves the indicator off.
    void Enable(const char* szKey, CInteractiveObject* pSource, CInteractiveObject* pTarget, int32_t iOuter, int32_t iInner);
    void Disable();
    float GetStrength() const;

    bool IsEnabled() const { return m_bEnabled; }
    bool IsSwitchedOff() const { return m_iSplitPlayer == 1; }
    float GetShownStrength() const { return m_fShownStrength; }
    float GetOuterDistanceSq() const { return m_fOuterDistanceSq; }
    float GetInnerDistanceSq() const { return m_fInnerDistanceSq; }
    const SSegment& GetSegmentState(int32_t i) const { return m_Segments[i]; }
    CSprite2D* GetSegment(int32_t i) const { return m_apSegments[i]; }
    CSprite2D* GetFrame() const { return m_pFrame; }
    CSimpleLabel* GetCaption() const { return m_pCaption; }
    const std::u16string& GetCaptionText() const { return m_sCaption; }
    int32_t CountLitSegments() const;
    // Frames updated while enabled (for the run log).
    int64_t GetEnabledFrames() const { return m_iEnabledFrames; }

private:
    void StepBar(float fDt);
    void SetSegmentColour(int32_t i, float fR, float fG, float fB, float fA);

    float m_fOriginX = 0.0f;
    float m_fOriginY = 0.0f;
    CInteractiveObject* m_pTarget = nullptr; // not owned
    CInteractiveObject* m_pSource = nullptr; // not owned
    std::u16string m_sCaption;
    CSimpleLabel* m_pCaption = nullptr; // owned
    CSprite2D* m_pFrame = nullptr;      // owned
    CSprite2D* m_apSegments[DistanceBar::SEGMENTS] = {}; // owned
    SSegment m_Segments[DistanceBar::SEGMENTS];
    bool m_bEnabled = false;
    float m_fShownStrength = 0.0f;
    float m_fOuterDistanceSq = 0.0f;
    float m_fInnerDistanceSq = 0.0f;
    int64_t m_iEnabledFrames = 0;
};

class CDetectionIndicator : public CBaseHudComponent
{
public:
    static constexpr float GLIDE_RATE = 0.5f; // value per s

    explicit CDetectionIndicator(int32_t iViewport);
    ~CDetectionIndicator() override;

    void Update(float fDt) override;
    uint32_t GetGroupMask() const override { return HudGroups::DETECTION; }
    void SetViewport(int32_t iViewport) override;
    void OnViewportChanged() override;

    // The script's HUD_EnableDetectionIndicator (caption key, second object, first object, far,
    // near); a missing object leaves the indicator off.
    void Enable(const char* szKey, CInteractiveObject* pSecond, CInteractiveObject* pFirst, int32_t iFar, int32_t iNear);
    void Disable();
    float GetMeasuredValue() const;

    bool IsEnabled() const { return m_bEnabled; }
    bool IsSwitchedOff() const { return m_iSplitPlayer == 1; }
    float GetShownValue() const { return m_fShownValue; }
    CSprite2D* GetSegment(int32_t i) const { return m_apSegments[i]; }
    CSprite2D* GetFrame() const { return m_pFrame; }
    CSimpleLabel* GetCaption() const { return m_pCaption; }
    const std::u16string& GetCaptionText() const { return m_sCaption; }
    int32_t CountLitSegments() const;
    int64_t GetEnabledFrames() const { return m_iEnabledFrames; }

private:
    void RefreshBar(float fDt);

    float m_fBarX = 0.0f;
    float m_fBarY = 0.0f;
    CInteractiveObject* m_pFirst = nullptr;  // not owned
    CInteractiveObject* m_pSecond = nullptr; // not owned
    CSimpleLabel* m_pCaption = nullptr;      // owned
    CSprite2D* m_pFrame = nullptr;           // owned
    CSprite2D* m_apSegments[DistanceBar::SEGMENTS] = {}; // owned
    bool m_bEnabled = false;
    float m_fShownValue = 0.0f;
    float m_fFarSq = 0.0f;
    float m_fNearSq = 0.0f;
    std::u16string m_sCaption;
    int64_t m_iEnabledFrames = 0;
};
