/*
 * Two bars tell the player how near one object is to another: the more segments are lit, the
 * shorter the distance. Enable takes a caption and two objects with an outer and an inner
 * distance; Update then moves a shown value towards the measured one at a limited rate and
 * repaints the segments from it. Both bars share the DistanceBar arithmetic and the placing
 * helpers, but the signal bar animates each segment's switching on and off, while the detection
 * bar recolours the whole row. In split screen the first player's bar goes to viewport 0 and the
 * second player's is turned off.
 */
#include "Game/Hud/DistanceIndicators.h"

#include "Game/Hud/SmallHudSupport.h"
#include "Game/Objects/InteractiveObject.h"
#include "OrvexEngine/Interface/Managers/InterfaceManager/Simple/SimpleLabel.h"
#include "OrvexEngine/Interface/Math/Vector2f.h"
#include "OrvexEngine/Interface/Objects/2D/Material.h"
#include "OrvexEngine/Interface/Objects/2D/Sprite2D.h"

#include <cmath>

namespace
{
constexpr int32_t BarCAPTION_PRIORITY = 19;
constexpr int32_t BarFRAME_PRIORITY = 19;
constexpr int32_t BarSEGMENT_PRIORITY = 18;
constexpr float BarCAPTION_WIDTH = 300.0f;
constexpr float BarSIZE_SCALE = 0.8f;
constexpr float BarTOP_INSET = 125.0f;
// Segment i sits at -68 + 4 * i from the bar's centre, so segment 10 is at -28.
constexpr float BarSEGMENT_STEP = 4.0f;
constexpr float BarFIRST_SEGMENT_X = -68.0f;

CSprite2D* BarMakeBarSprite(const char* szTexture, int32_t iPriority)
{
    // Size comes from the texture, scaled by 0.8: one 100 units wide gives a sprite of 80.
    return HudTextures::MakeSprite(szTexture, HudTextures::GetWidth(szTexture) * BarSIZE_SCALE,
                                   HudTextures::GetHeight(szTexture) * BarSIZE_SCALE, 0.0f, 0.0f, iPriority);
}

CSimpleLabel* BarMakeCaption(float fScale)
{
    // The width is provisional, as BarPlaceCaption later fits the label to its text.
    CSimpleLabel* pCaption = HudTextures::MakeLabel(0, BarCAPTION_WIDTH, SmallHud::FontHeight(), 0.0f, 0.0f, BarCAPTION_PRIORITY);
    pCaption->SetTextScale(fScale);
    pCaption->SetAlignment(2);
    return pCaption;
}

// The caption sized to its text and placed above the bar at (fX, fY).
void BarPlaceCaption(CSimpleLabel* pCaption, const std::u16string& sText, float fX, float fY, int32_t iScreen)
{
    pCaption->SetScreen(iScreen);
    const float fHeight = pCaption->GetHeight();
    // The width must follow the present text, so a changed caption has to be placed again; the
    // height is kept.
    pCaption->SetSize(OrvexVector2f(pCaption->GetTextWidth(sText.c_str()), fHeight));
    pCaption->SetPosition(OrvexVector2f(fX, fY + fHeight + 10.0f));
}

// The bar's centre: its top edge 125 units below the top of the viewport.
void BarOrigin(int32_t iViewport, const CSprite2D* pSegment, float& fX, float& fY)
{
    float fWidth = 0.0f;
    float fHeight = 0.0f;
    HudEnv::GetViewportSize(iViewport, fWidth, fHeight);
    fX = 0.0f;
    // With a viewport height of 720 and a segment 20 high, the centre is at 360 - 10 - 125 = 225.
    fY = fHeight * 0.5f - pSegment->GetHeight() * 0.5f - BarTOP_INSET;
}
} // namespace

float DistanceBar::Square(int32_t iDistance)
{
    // Widened before multiplying because the square of a large distance does not fit 32 bits:
    // 50000 squared is 2500000000. The sign of the distance is lost.
    const int64_t i = iDistance;
    return static_cast<float>(i * i);
}

// Gives 0 at the outer distance or beyond, 1 at the inner one or nearer, and a straight line in
// the squared distance between. With distances 100 and 50, an object 75 away gives (10000 - 5625)
// / 7500, about 0.58, where a line in the plain distance would give 0.5.
float DistanceBar::Strength(float fDistanceSq, float fOuterSq, float fInnerSq)
{
    if (fDistanceSq >= fOuterSq)
        return 0.0f;
    // The second test catches an outer distance that is not larger than the inner one, which would
    // otherwise make the divisor below zero or negative. The bar then jumps straight from 0 to 1
    // at the outer distance.
    if (fDistanceSq <= fInnerSq || !(fOuterSq > fInnerSq))
        return 1.0f;
    return HudEnv::Clamp01((fOuterSq - fDistanceSq) / (fOuterSq - fInnerSq));
}

// Both pointers must be non-null; the callers here check them first. Staying with squares avoids a
// root, which is why the limits are stored squared as well.
float DistanceBar::DistanceSq(const CInteractiveObject* pA, const CInteractiveObject* pB)
{
    return (pA->GetGlobalPosition() - pB->GetGlobalPosition()).LengthSquared();
}

int32_t DistanceBar::LitSegments(float fValue)
{
    // Adding 0.5 before the cut rounds to the nearest segment. If SEGMENTS were 10, a value of
    // 0.26 would give 2.6 + 0.5 = 3.1 and light 3.
    const int32_t iLit = static_cast<int32_t>(HudEnv::Clamp01(fValue) * static_cast<float>(SEGMENTS) + 0.5f);
    return iLit > SEGMENTS ? SEGMENTS : iLit;
}

// --- Signal indicator -------------------------------------------------------------------------

CSignalIndicator::CSignalIndicator(int32_t iViewport) : CBaseHudComponent(iViewport)
{
    m_pFrame = BarMakeBarSprite(DistanceBar::FRAME_TEXTURE, BarFRAME_PRIORITY);
    m_pCaption = BarMakeCaption(HudEnv::IsSmallScreen() ? 1.2f : 0.92f);
    // Unlike the frame and the caption, the segments are not registered with the base class. This
    // class therefore fades, places, counts and deletes them itself.
    for (CSprite2D*& pSegment : m_apSegments)
        pSegment = BarMakeBarSprite(DistanceBar::SEGMENT_TEXTURE, BarSEGMENT_PRIORITY);
    // Needs the widgets: the caption and frame are registered there, and OnViewportChanged reads
    // the first segment's height.
    SetViewport(m_iViewport);
}

CSignalIndicator::~CSignalIndicator()
{
    delete m_pCaption;
    for (CSprite2D* pSegment : m_apSegments)
        delete pSegment;
    delete m_pFrame;
}

void CSignalIndicator::SetViewport(int32_t iViewport)
{
    // m_iSplitPlayer = 1 makes Enable, Disable, Update and OnViewportChanged return at once, and
    // nothing in this class sets it back.
    if (iViewport == 2)
    {
        // The second split-screen player's indicator is off for good.
        m_iSplitPlayer = 1;
        m_pCaption->SetVisible(false);
        m_pFrame->SetVisible(false);
        RemoveLabel(m_pCaption);
        RemoveSprite(m_pFrame);
        CBaseHudComponent::SetViewport(2);
        return;
    }
    // Removed before being added, so that repeated viewport changes do not register the same
    // widget twice.
    RemoveLabel(m_pCaption);
    RemoveSprite(m_pFrame);
    AddLabel(m_pCaption, true);
    AddSprite(m_pFrame, true);
    // The first split-screen player's indicator is drawn on the whole screen.
    CBaseHudComponent::SetViewport(iViewport == 1 ? 0 : iViewport);
}

void CSignalIndicator::OnViewportChanged()
{
    if (m_iSplitPlayer == 1)
        return;
    BarOrigin(m_iViewport, m_apSegments[0], m_fOriginX, m_fOriginY);
    BarPlaceCaption(m_pCaption, m_sCaption, 0.0f, m_fOriginY, m_iViewport);
    for (int32_t i = 0; i < DistanceBar::SEGMENTS; ++i)
    {
        m_apSegments[i]->SetPosition(m_fOriginX + BarSEGMENT_STEP * static_cast<float>(i) + BarFIRST_SEGMENT_X, m_fOriginY);
        m_apSegments[i]->SetScreen(m_iViewport);
    }
    m_pFrame->SetPosition(m_fOriginX, m_fOriginY);
    m_pFrame->SetScreen(m_iViewport);
}

float CSignalIndicator::GetStrength() const
{
    if (!m_pSource || !m_pTarget)
        return 0.0f;
    return DistanceBar::Strength(DistanceBar::DistanceSq(m_pSource, m_pTarget), m_fOuterDistanceSq, m_fInnerDistanceSq);
}

void CSignalIndicator::SetSegmentColour(int32_t i, float fR, float fG, float fB, float fA)
{
    m_apSegments[i]->GetMaterial()->SetColor(OrvexColorRGBAf(fR, fG, fB, fA));
}

// Starts the bar or retargets a running one. The distances are whole numbers here and are kept
// squared. The caption is replaced even when an object is missing and the bar ends up disabled.
void CSignalIndicator::Enable(const char* szKey, CInteractiveObject* pSource, CInteractiveObject* pTarget, int32_t iOuter,
                              int32_t iInner)
{
    if (m_iSplitPlayer == 1)
        return;
    m_sCaption = HudEnv::Caption(szKey);
    m_pCaption->SetText(m_sCaption.c_str());
    if (!pSource || !pTarget)
    {
        // Without both objects there is no distance to show.
        Disable();
        return;
    }
    m_pSource = pSource;
    m_fOuterDistanceSq = DistanceBar::Square(iOuter);
    m_fInnerDistanceSq = DistanceBar::Square(iInner);
    const CInteractiveObject* pPrevious = m_pTarget;
    m_pTarget = pTarget;
    m_pFrame->SetVisible(true);
    m_pCaption->SetVisible(true);
    m_bEnabled = true;
    // A new target snaps the bar to its true value instead of sliding from the old target's.
    // Enabling the same target again leaves the bar's motion alone; after Disable the stored
    // target is null, so the next Enable snaps.
    if (pTarget != pPrevious)
    {
        m_fShownStrength = GetStrength();
        const int32_t iLit = DistanceBar::LitSegments(m_fShownStrength);
        for (int32_t i = 0; i < DistanceBar::SEGMENTS; ++i)
        {
            SSegment& segment = m_Segments[i];
            const bool bOn = i < iLit;
            m_apSegments[i]->SetVisible(bOn);
            segment.m_iState = bOn ? SEGMENT_ON : SEGMENT_OFF;
            segment.m_bOn = bOn;
            if (bOn)
            {
                segment.m_fAlpha = 1.0f;
                // Green is the colour a switching-on segment starts from; StepBar paints settled
                // segments white when it next runs.
                SetSegmentColour(i, 0.0f, 1.0f, 0.0f, 1.0f);
            }
        }
    }
    // The caption may have a new width, so the bar is placed again on every successful Enable.
    OnViewportChanged();
}

void CSignalIndicator::Disable()
{
    if (m_iSplitPlayer == 1)
        return;
    m_bEnabled = false;
    m_pFrame->SetVisible(false);
    m_pCaption->SetVisible(false);
    for (CSprite2D* pSegment : m_apSegments)
        pSegment->SetVisible(false);
    // Dropping the target is enough: GetStrength returns 0 without it and does not read the
    // remaining source.
    m_pTarget = nullptr;
}

void CSignalIndicator::Update(float fDt)
{
    if (m_iSplitPlayer == 1 || !m_bEnabled)
        return;
    ++m_iEnabledFrames;
    UpdateFade(fDt);
    // The bar stands still during a fade, when UpdateFade sets the segments' alpha, so the two do
    // not write it in the same frame.
    if (!m_bFadingIn && !m_bFadingOut && m_bShown)
        StepBar(fDt);
}

void CSignalIndicator::UpdateFade(float fDt)
{
    // Read before the base call, so that a fade which that call completes still reaches the
    // segments in its last step.
    const bool bFading = m_bFadingIn || m_bFadingOut;
    CBaseHudComponent::UpdateFade(fDt);
    if (!bFading)
        return;
    for (int32_t i = 0; i < DistanceBar::SEGMENTS; ++i)
    {
        const OrvexColorRGBAf colour = m_apSegments[i]->GetMaterial()->GetColor();
        // The lower alpha wins. A segment already down to 0.3 in its own switch-off stays at 0.3
        // while the component is at 0.8, and both fall together below that.
        const float fAlpha = m_Segments[i].m_fAlpha < m_fAlpha ? m_Segments[i].m_fAlpha : m_fAlpha;
        SetSegmentColour(i, colour.r, colour.g, colour.b, fAlpha);
    }
}

void CSignalIndicator::StepBar(float fDt)
{
    const float fStrength = GetStrength();
    // The largest change allowed this frame, in proportion to the frame time. The branches below
    // stop at the target rather than overshoot: with a step of 0.1, a shown 0.55 moves to a
    // measured 0.6, not 0.65.
    const float fStep = FOLLOW_RATE * fDt;
    if (m_fShownStrength < fStrength)
        m_fShownStrength = m_fShownStrength + fStep > fStrength ? fStrength : m_fShownStrength + fStep;
    else if (m_fShownStrength > fStrength)
        m_fShownStrength = m_fShownStrength - fStep < fStrength ? fStrength : m_fShownStrength - fStep;
    const int32_t iLit = DistanceBar::LitSegments(m_fShownStrength);
    for (int32_t i = 0; i < DistanceBar::SEGMENTS; ++i)
    {
        SSegment& segment = m_Segments[i];
        // m_bOn records which side of the lit edge the segment is on, while m_iState follows its
        // animation. Comparing with m_bOn starts a switch once per crossing; a segment that
        // crosses back midway starts the opposite switch from progress 0.
        if (i < iLit && !segment.m_bOn)
        {
            m_apSegments[i]->SetVisible(true);
            segment.m_vSavedColor = m_apSegments[i]->GetMaterial()->GetColor();
            segment.m_bOn = true;
            segment.m_iState = SEGMENT_SWITCHING_ON;
            // A previous switch-off has lowered the alpha, so it is restored here; switching on
            // changes colour, not opacity.
            segment.m_fAlpha = 1.0f;
            segment.m_fProgress = 0.0f;
        }
        else if (i >= iLit && segment.m_bOn)
        {
            segment.m_vSavedColor = m_apSegments[i]->GetMaterial()->GetColor();
            segment.m_bOn = false;
            segment.m_iState = SEGMENT_SWITCHING_OFF;
            segment.m_fProgress = 0.0f;
        }
        if (segment.m_iState == SEGMENT_SWITCHING_ON)
        {
            segment.m_fProgress += SWITCH_RATE * fDt;
            if (segment.m_fProgress > 1.0f)
            {
                segment.m_fProgress = 1.0f;
                segment.m_iState = SEGMENT_ON;
            }
        }
        else if (segment.m_iState == SEGMENT_SWITCHING_OFF)
        {
            segment.m_fProgress += SWITCH_RATE * fDt;
            // Opacity falls as progress rises, so 0.25 leaves 0.75. The step that takes progress
            // past 1 also hides the sprite.
            segment.m_fAlpha = 1.0f - segment.m_fProgress;
            if (segment.m_fProgress > 1.0f)
            {
                segment.m_fProgress = 1.0f;
                segment.m_iState = SEGMENT_OFF;
                m_apSegments[i]->SetVisible(false);
            }
        }
        // A separate test after the states have advanced, so a segment that finished switching on
        // in this frame is already painted white.
        if (segment.m_iState == SEGMENT_SWITCHING_ON)
        {
            // Runs from pure green to white: at half progress the colour is (0.5, 1, 0.5).
            // Switching off shows red that fades out.
            const float p = HudEnv::Clamp01(segment.m_fProgress);
            SetSegmentColour(i, p, 1.0f, p, segment.m_fAlpha);
        }
        else if (segment.m_iState == SEGMENT_SWITCHING_OFF)
            SetSegmentColour(i, 1.0f, 0.0f, 0.0f, segment.m_fAlpha);
        else
            SetSegmentColour(i, 1.0f, 1.0f, 1.0f, segment.m_fAlpha);
    }
}

// Counts segments meant to be lit. One that is still fading out is left out here, although
// CountVisibleSprites includes it.
int32_t CSignalIndicator::CountLitSegments() const
{
    int32_t iLit = 0;
    for (const SSegment& segment : m_Segments)
        iLit += segment.m_bOn ? 1 : 0;
    return iLit;
}

int32_t CSignalIndicator::CountVisibleSprites() const
{
    return CBaseHudComponent::CountVisibleSprites() + CountShown(m_apSegments, DistanceBar::SEGMENTS);
}

// --- Detection indicator ----------------------------------------------------------------------

CDetectionIndicator::CDetectionIndicator(int32_t iViewport) : CBaseHudComponent(iViewport)
{
    // Returning here builds no widgets, which is why the other methods test m_pCaption before
    // using them.
    if (m_iSplitPlayer == 1)
        return;
    m_pCaption = BarMakeCaption(0.92f);
    m_pFrame = BarMakeBarSprite(DistanceBar::FRAME_TEXTURE, BarFRAME_PRIORITY);
    for (int32_t i = 0; i < DistanceBar::SEGMENTS; ++i)
    {
        m_apSegments[i] = BarMakeBarSprite(DistanceBar::SEGMENT_TEXTURE, BarSEGMENT_PRIORITY);
        m_apSegments[i]->SetPosition(5.0f * static_cast<float>(i) - 86.0f, 0.0f);
    }
    SetViewport(m_iViewport);
}

CDetectionIndicator::~CDetectionIndicator()
{
    delete m_pCaption;
    delete m_pFrame;
    for (CSprite2D* pSegment : m_apSegments)
        delete pSegment;
}

// Here the segments are registered with the base class along with the caption and frame.
// Everything is taken off first, which serves both the switched-off case and a clean new
// registration.
void CDetectionIndicator::SetViewport(int32_t iViewport)
{
    if (m_pCaption)
    {
        RemoveLabel(m_pCaption);
        RemoveSprite(m_pFrame);
        for (CSprite2D* pSegment : m_apSegments)
            RemoveSprite(pSegment);
    }
    if (iViewport == 2)
    {
        m_iSplitPlayer = 1;
        if (m_pCaption)
        {
            m_pCaption->SetVisible(false);
            m_pFrame->SetVisible(false);
            // Hidden by hand because the segments have just been taken out of the base class's
            // care.
            for (CSprite2D* pSegment : m_apSegments)
                pSegment->SetVisible(false);
        }
        CBaseHudComponent::SetViewport(2);
        return;
    }
    if (m_pCaption)
    {
        AddLabel(m_pCaption, true);
        AddSprite(m_pFrame, true);
        for (CSprite2D* pSegment : m_apSegments)
            AddSprite(pSegment, true);
    }
    CBaseHudComponent::SetViewport(iViewport == 1 ? 0 : iViewport);
}

void CDetectionIndicator::OnViewportChanged()
{
    if (m_iSplitPlayer == 1 || !m_pCaption)
        return;
    BarOrigin(m_iViewport, m_apSegments[0], m_fBarX, m_fBarY);
    BarPlaceCaption(m_pCaption, m_sCaption, m_fBarX, m_fBarY, m_iViewport);
    for (int32_t i = 0; i < DistanceBar::SEGMENTS; ++i)
    {
        m_apSegments[i]->SetPosition(m_fBarX + BarSEGMENT_STEP * static_cast<float>(i) + BarFIRST_SEGMENT_X, m_fBarY);
        m_apSegments[i]->SetScreen(m_iViewport);
    }
    m_pFrame->SetPosition(m_fBarX, m_fBarY);
    m_pFrame->SetScreen(m_iViewport);
}

float CDetectionIndicator::GetMeasuredValue() const
{
    if (!m_pFirst || !m_pSecond)
        return 0.0f;
    return DistanceBar::Strength(DistanceBar::DistanceSq(m_pFirst, m_pSecond), m_fFarSq, m_fNearSq);
}

// The objects come in the order second, first, and the first is the one compared with the previous
// call to decide whether the bar snaps.
void CDetectionIndicator::Enable(const char* szKey, CInteractiveObject* pSecond, CInteractiveObject* pFirst, int32_t iFar,
                                 int32_t iNear)
{
    if (m_iSplitPlayer == 1 || !m_pCaption)
        return;
    m_sCaption = HudEnv::Caption(szKey);
    m_pCaption->SetText(m_sCaption.c_str());
    if (!pSecond || !pFirst)
    {
        Disable();
        return;
    }
    m_fFarSq = DistanceBar::Square(iFar);
    m_fNearSq = DistanceBar::Square(iNear);
    m_pSecond = pSecond;
    const CInteractiveObject* pPrevious = m_pFirst;
    m_pFirst = pFirst;
    m_pCaption->SetVisible(true);
    m_pFrame->SetVisible(true);
    m_bEnabled = true;
    if (pFirst != pPrevious)
    {
        m_fShownValue = GetMeasuredValue();
        // A frame time of 0 allows no glide, so this just applies the value set above: it lights
        // the right segments and colours them before the first Update.
        RefreshBar(0.0f);
    }
    OnViewportChanged();
}

void CDetectionIndicator::Disable()
{
    if (m_iSplitPlayer == 1 || !m_pCaption)
        return;
    m_bEnabled = false;
    m_pCaption->SetVisible(false);
    m_pFrame->SetVisible(false);
    for (CSprite2D* pSegment : m_apSegments)
        pSegment->SetVisible(false);
    // Clearing it makes the measured value 0 and lets the next Enable snap the bar, even for the
    // same object.
    m_pFirst = nullptr;
}

void CDetectionIndicator::Update(float fDt)
{
    if (m_iSplitPlayer == 1 || !m_bEnabled)
        return;
    ++m_iEnabledFrames;
    UpdateFade(fDt);
    // This bar keeps following the distance during a fade. That works because RefreshBar leaves
    // the alpha alone.
    RefreshBar(fDt);
}

void CDetectionIndicator::RefreshBar(float fDt)
{
    const float fMeasured = GetMeasuredValue();
    const float fStep = GLIDE_RATE * fDt;
    if (m_fShownValue < fMeasured)
        m_fShownValue = m_fShownValue + fStep > fMeasured ? fMeasured : m_fShownValue + fStep;
    else if (m_fShownValue > fMeasured)
        m_fShownValue = m_fShownValue - fStep < fMeasured ? fMeasured : m_fShownValue - fStep;
    const int32_t iLit = DistanceBar::LitSegments(m_fShownValue);
    // The whole row shifts from yellow towards red as the value grows: 0.25 gives (1, 0.75, 0),
    // and 1 gives pure red.
    const float fGreen = 1.0f - HudEnv::Clamp01(m_fShownValue);
    for (int32_t i = 0; i < DistanceBar::SEGMENTS; ++i)
    {
        m_apSegments[i]->SetVisible(i < iLit);
        // Read back and written again unchanged, so that recolouring each frame does not undo a
        // fade.
        const float fAlpha = m_apSegments[i]->GetMaterial()->GetColor().a;
        m_apSegments[i]->GetMaterial()->SetColor(OrvexColorRGBAf(1.0f, fGreen, 0.0f, fAlpha));
    }
}

int32_t CDetectionIndicator::CountLitSegments() const
{
    int32_t iLit = 0;
    // There is no per-segment state in this bar, so visibility is what counts. The null test
    // covers an indicator whose widgets were not built.
    for (const CSprite2D* pSegment : m_apSegments)
        iLit += pSegment && pSegment->IsVisible() ? 1 : 0;
    return iLit;
}
