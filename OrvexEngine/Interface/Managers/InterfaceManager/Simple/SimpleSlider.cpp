/*
 * Turns pointer events into steps of an integer value and keeps the thumb's position in line with
 * it. The base class does the geometry and the dispatch along either axis, while each derived
 * constructor creates the parts and GetTopValue sets the upper end. Events go to the first part
 * hit, in the order thumb, arrows, track. Steps move the thumb relative to where it is, whereas
 * SetValue places it afresh from the start of the track. Positions are relative to the slider's
 * centre, with y growing upwards.
 */
#include "OrvexEngine/Interface/Managers/InterfaceManager/Simple/SimpleSlider.h"

#include "OrvexEngine/Interface/Managers/InterfaceManager/Simple/SimpleImageButton.h"
#include "OrvexEngine/Interface/Managers/InterfaceManager/Simple/SimpleWidgetParts.h"
#include "OrvexEngine/Interface/Objects/2D/Sprite2D.h"
#include "OrvexEngine/Interface/Objects/2D/Texture.h"
#include "OrvexEngine/Interface/Useful/Report.h"

// Leaves every part null. The other methods use the parts without checking, so a derived
// constructor must create them all before any of those methods runs.
CSimpleSliderBase::CSimpleSliderBase(float fWidth, float fHeight, bool bHorizontal)
    : CControl(fWidth, fHeight), m_bHorizontal(bHorizontal)
{
}

CSimpleSliderBase::~CSimpleSliderBase()
{
    m_HoverFunctor.Unbind();
    // The sprite shows the texture, so it goes first.
    delete m_pTrackSprite;
    delete m_pTrackTexture;
    delete m_pThumb;
    delete m_pFirstArrow;
    delete m_pSecondArrow;
}

float CSimpleSliderBase::GetFirstExtent() const
{
    return m_bHorizontal ? m_pFirstArrow->GetWidth() : m_pFirstArrow->GetHeight();
}

float CSimpleSliderBase::GetSecondExtent() const
{
    return m_bHorizontal ? m_pSecondArrow->GetWidth() : m_pSecondArrow->GetHeight();
}

float CSimpleSliderBase::GetTrackLength() const
{
    // A horizontal slider 200 wide with arrows 20 wide has a track length of 160.
    return (m_bHorizontal ? GetWidth() : GetHeight()) - GetFirstExtent() - GetSecondExtent();
}

OrvexVector2f CSimpleSliderBase::GetThumbStart() const
{
    // The inner edge of the first arrow: for width 200 and an arrow of 20, x is 20 - 100 = -80.
    // The vertical slider mirrors this, starting at y = 100 - 20 = 80.
    if (m_bHorizontal)
        return OrvexVector2f(GetFirstExtent() - GetWidth() / 2.0f, 0.0f);
    return OrvexVector2f(0.0f, GetHeight() / 2.0f - GetFirstExtent());
}

void CSimpleSliderBase::MoveThumb(float fSteps)
{
    // A track of 160 with 4 steps moves the thumb 40 per step. The division relies on SetSteps
    // keeping the count at 1 or more.
    const float fDistance = GetTrackLength() * fSteps / static_cast<float>(m_iSteps);
    // Vertical movement is negated because a growing value goes down while y grows upwards.
    m_pThumb->IncPosition(m_bHorizontal ? OrvexVector2f(fDistance, 0.0f) : OrvexVector2f(0.0f, -fDistance));
}

void CSimpleSliderBase::SetSteps(int iSteps)
{
    if (iSteps < 1)
    {
        ORVEX_REPORT("CSimpleSlider::SetSteps", "A slider needs at least one step, not %d; keeping %d", iSteps, m_iSteps);
        return;
    }
    // Neither the value nor the thumb changes here, so call SetValue afterwards to place the thumb
    // for the new step length.
    m_iSteps = iSteps;
}

void CSimpleSliderBase::SetValue(int iValue)
{
    // MoveThumb is relative, so the thumb has to return to the value 0 place first. With the start
    // at -80 and 40 per step, value 3 ends at -80 + 120 = 40.
    m_pThumb->SetPosition(GetThumbStart());
    m_iValue = iValue;
    MoveThumb(static_cast<float>(iValue));
}

bool CSimpleSliderBase::DoStepDown()
{
    // Returns false at the lower end, leaving value and thumb alone.
    if (m_iValue <= 0)
        return false;
    --m_iValue;
    MoveThumb(-1.0f);
    return true;
}

bool CSimpleSliderBase::DoStepUp()
{
    // With 4 steps the horizontal slider stops at 4 and the vertical one at 3. With the initial
    // single step, the vertical slider cannot step up from 0.
    if (m_iValue >= GetTopValue())
        return false;
    ++m_iValue;
    MoveThumb(1.0f);
    return true;
}

void CSimpleSliderBase::HandleButtonEvent(const SButtonEventInfo& info)
{
    const int iX = static_cast<int>(info.m_fX);
    const int iY = static_cast<int>(info.m_fY);
    // Tested first, so the thumb wins wherever it overlaps an arrow or the track.
    if (m_pThumb->HitTest(iX, iY))
        return;
    CSimpleImageButton* pArrow = nullptr;
    if (m_pFirstArrow->HitTest(iX, iY))
    {
        pArrow = m_pFirstArrow;
        // The step comes before the event is forwarded, so whatever the arrow's handler sets off
        // already reads the new value.
        if (info.m_iEvent == BUTTON_EVENT_RELEASED)
            DoStepDown();
    }
    else if (m_pSecondArrow->HitTest(iX, iY))
    {
        pArrow = m_pSecondArrow;
        if (info.m_iEvent == BUTTON_EVENT_RELEASED)
            DoStepUp();
    }
    if (pArrow)
    {
        // The event is const and carries another id, so a copy is changed for the arrow.
        SButtonEventInfo forwarded = info;
        forwarded.m_iId = pArrow->GetId();
        pArrow->HandleButtonEvent(forwarded);
        return;
    }

    // The track: a release inside the track picture steps the value towards the event's point.
    if (info.m_iEvent != BUTTON_EVENT_RELEASED)
        return;
    const OrvexVector2f& vTrack = m_pTrackSprite->GetGlobalPosition();
    const float fHalfWidth = m_pTrackSprite->GetWidth() / 2.0f;
    const float fHalfHeight = m_pTrackSprite->GetHeight() / 2.0f;
    // The bounds are strict: a point exactly on the track's edge does not count.
    if (!(vTrack.x - fHalfWidth < info.m_fX && info.m_fX < vTrack.x + fHalfWidth && vTrack.y - fHalfHeight < info.m_fY &&
          info.m_fY < vTrack.y + fHalfHeight))
        return;
    const OrvexVector2f& vThumb = m_pThumb->GetGlobalPosition();
    if (m_bHorizontal)
    {
        // One release is one step however far away the point is; the thumb does not jump to it.
        if (info.m_fX > vThumb.x)
            DoStepUp();
        else
            DoStepDown();
    }
    else
    {
        // Above the thumb means a smaller value, since value 0 is at the top.
        if (info.m_fY > vThumb.y)
            DoStepDown();
        else
            DoStepUp();
    }
}

void CSimpleSliderBase::SetEnabled(bool bEnabled)
{
    CControl::SetEnabled(bEnabled);
    m_pFirstArrow->SetEnabled(bEnabled);
    m_pSecondArrow->SetEnabled(bEnabled);
    m_pThumb->SetEnabled(bEnabled);
}

void CSimpleSliderBase::SetVisible(bool bVisible)
{
    CControl::SetVisible(bVisible);
    m_pThumb->SetVisible(bVisible);
    m_pTrackSprite->SetVisible(bVisible);
    m_pFirstArrow->SetVisible(bVisible);
    m_pSecondArrow->SetVisible(bVisible);
}

void CSimpleSliderBase::SetAlpha(float fAlpha)
{
    CControl::SetAlpha(fAlpha);
    SimpleWidgetParts::SetSpriteAlpha(m_pTrackSprite, fAlpha);
    m_pThumb->SetAlpha(fAlpha);
    m_pFirstArrow->SetAlpha(fAlpha);
    m_pSecondArrow->SetAlpha(fAlpha);
}

CSimpleImageButton* CSimpleSliderBase::GetFirstArrow() { return m_pFirstArrow; }

CSimpleImageButton* CSimpleSliderBase::GetSecondArrow() { return m_pSecondArrow; }

CSimpleImageButton* CSimpleSliderBase::GetThumb() { return m_pThumb; }

CSimpleHorizontalSlider::CSimpleHorizontalSlider(float fWidth, float fHeight, const SDesc& desc)
    : CSimpleSliderBase(fWidth, fHeight, true)
{
    m_pFirstArrow = new CSimpleImageButton(desc.m_fLeftWidth, desc.m_fLeftHeight, desc.m_sLeftNormal.c_str(),
                                           desc.m_sLeftHovered.c_str(), desc.m_sLeftPressed.c_str(),
                                           desc.m_sLeftDisabled.c_str());
    AddChild(m_pFirstArrow);
    m_pFirstArrow->SetId(desc.m_iLeftId);
    m_pFirstArrow->SetPriority(ARROW_PRIORITY);
    m_pSecondArrow = new CSimpleImageButton(desc.m_fRightWidth, desc.m_fRightHeight, desc.m_sRightNormal.c_str(),
                                            desc.m_sRightHovered.c_str(), desc.m_sRightPressed.c_str(),
                                            desc.m_sRightDisabled.c_str());
    AddChild(m_pSecondArrow);
    m_pSecondArrow->SetId(desc.m_iRightId);
    m_pSecondArrow->SetPriority(ARROW_PRIORITY);

    m_pTrackTexture = SimpleWidgetParts::LoadTexture(desc.m_sTrack.c_str());
    m_pTrackSprite = new CSprite2D();
    SimpleWidgetParts::ShowTexture(m_pTrackSprite, m_pTrackTexture);
    // Stretched over the full width at the texture's own height, so the track also runs beneath
    // the arrows. That is why it is drawn under them and hit-tested after them.
    m_pTrackSprite->SetSize(fWidth, static_cast<float>(m_pTrackTexture->GetHeight()));
    m_pTrackSprite->SetPriority(TRACK_PRIORITY);
    AddChild(m_pTrackSprite);

    m_pThumb = new CSimpleImageButton(desc.m_fThumbWidth, desc.m_fThumbHeight, desc.m_sThumb.c_str(),
                                      desc.m_sThumb.c_str(), desc.m_sThumbPressed.c_str(), nullptr);
    m_pThumb->SetId(desc.m_iThumbId);
    AddChild(m_pThumb);
    // The same place GetThumbStart gives, matching the initial value 0.
    m_pThumb->SetPosition(OrvexVector2f(m_pFirstArrow->GetWidth() - fWidth / 2.0f, 0.0f));
    m_pThumb->SetPriority(THUMB_PRIORITY);

    m_pFirstArrow->SetPosition(OrvexVector2f(0.0f, 0.0f));
    m_pSecondArrow->SetPosition(OrvexVector2f(0.0f, 0.0f));
    // Puts each arrow's outer edge on the slider's edge: for width 200 and arrows of 20, the
    // centres lie at -90 and 90.
    m_pFirstArrow->IncPosition(OrvexVector2f(-fWidth / 2.0f + m_pFirstArrow->GetWidth() / 2.0f, 0.0f));
    m_pSecondArrow->IncPosition(OrvexVector2f(fWidth / 2.0f - m_pSecondArrow->GetWidth() / 2.0f, 0.0f));
    m_pFirstArrow->GetHoverFunctor().Bind(this, &CSimpleHorizontalSlider::OnFirstArrowHover);
    m_pSecondArrow->GetHoverFunctor().Bind(this, &CSimpleHorizontalSlider::OnSecondArrowHover);
}

CSimpleHorizontalSlider::~CSimpleHorizontalSlider()
{
    // This runs before the base destructor deletes the arrows, so their functors still exist and
    // stop pointing at this object.
    m_pFirstArrow->GetHoverFunctor().Unbind();
    m_pSecondArrow->GetHoverFunctor().Unbind();
}

void CSimpleHorizontalSlider::StepDown() { DoStepDown(); }

void CSimpleHorizontalSlider::StepUp() { DoStepUp(); }

void CSimpleHorizontalSlider::OnFirstArrowHover(const SHoverInfo& info)
{
    // Any change other than entering switches the highlight off.
    m_pFirstArrow->SetHovered(info.m_iChange == HOVER_ENTERED);
}

void CSimpleHorizontalSlider::OnSecondArrowHover(const SHoverInfo& info)
{
    m_pSecondArrow->SetHovered(info.m_iChange == HOVER_ENTERED);
}

CSimpleVerticalSlider::CSimpleVerticalSlider(float fWidth, float fHeight, const SDesc& desc)
    : CSimpleSliderBase(fWidth, fHeight, false)
{
    // A single picture is given for the arrow; the other state images are passed as null.
    m_pFirstArrow = new CSimpleImageButton(desc.m_fTopWidth, desc.m_fTopHeight, desc.m_sTop.c_str(), nullptr, nullptr,
                                           nullptr);
    AddChild(m_pFirstArrow);
    m_pSecondArrow = new CSimpleImageButton(desc.m_fBottomWidth, desc.m_fBottomHeight, desc.m_sBottom.c_str(), nullptr,
                                            nullptr, nullptr);
    AddChild(m_pSecondArrow);

    m_pTrackTexture = SimpleWidgetParts::LoadTexture(desc.m_sTrack.c_str());
    m_pTrackSprite = new CSprite2D();
    SimpleWidgetParts::ShowTexture(m_pTrackSprite, m_pTrackTexture);
    // The horizontal layout turned round: the texture's own width, stretched over the full height.
    m_pTrackSprite->SetSize(static_cast<float>(m_pTrackTexture->GetWidth()), fHeight);
    m_pTrackSprite->SetPriority(TRACK_PRIORITY);
    AddChild(m_pTrackSprite);

    m_pThumb = new CSimpleImageButton(desc.m_fThumbWidth, desc.m_fThumbHeight, desc.m_sThumb.c_str(),
                                      desc.m_sThumb.c_str(), desc.m_sThumbPressed.c_str(), nullptr);
    m_pThumb->SetId(desc.m_iThumbId);
    AddChild(m_pThumb);
    m_pThumb->SetPosition(OrvexVector2f(0.0f, fHeight / 2.0f - m_pFirstArrow->GetHeight()));

    m_pFirstArrow->SetPosition(OrvexVector2f(0.0f, 0.0f));
    m_pFirstArrow->SetId(desc.m_iTopId);
    m_pSecondArrow->SetPosition(OrvexVector2f(0.0f, 0.0f));
    m_pSecondArrow->SetId(desc.m_iBottomId);
    // The first arrow is the top one: for height 200 and arrows of 20, the centres lie at 90 and
    // -90.
    m_pFirstArrow->IncPosition(OrvexVector2f(0.0f, fHeight / 2.0f - m_pFirstArrow->GetHeight() / 2.0f));
    m_pSecondArrow->IncPosition(OrvexVector2f(0.0f, -fHeight / 2.0f + m_pSecondArrow->GetHeight() / 2.0f));
    // Binds the slider's own hover functor, not the arrows', so entering anywhere on the slider
    // lights the parts.
    m_HoverFunctor.Bind(this, &CSimpleVerticalSlider::OnSliderHover);
}

// The handler belongs to this class, so it is unbound before this part of the object is gone.
CSimpleVerticalSlider::~CSimpleVerticalSlider() { m_HoverFunctor.Unbind(); }

void CSimpleVerticalSlider::OnSliderHover(const SHoverInfo& info)
{
    if (info.m_iChange != HOVER_ENTERED)
        return;
    m_pFirstArrow->SetHovered(true);
    m_pSecondArrow->SetHovered(true);
    m_pThumb->SetHovered(true);
}
