/*
 * Draws two scripted displays, a followed health value and a countdown, through a shared segment
 * bar that owns the caption, frame and segments. The health bar recomputes a 0..1 fraction from
 * its object or group on each active update, lets a shown value trail it, and turns that into lit
 * segments and a colour. The timer subtracts elapsed time and turns the share of its bar time into
 * segment opacity and colour. Viewport 2 sets the split player to 1, and from then on the public
 * calls that would touch the bar return early. The bar must be created before it is laid out, and
 * a caption's text must be stored before the layout that measures it.
 */
#include "Game/Hud/HealthBar.h"

#include "Game/GlobalData/FontManager.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/Objects/InteractiveObject.h"
#include "Game/Objects/InteractiveObjectsGroup.h"
#include "OrvexEngine/Interface/Managers/InterfaceManager/Simple/SimpleLabel.h"
#include "OrvexEngine/Interface/Math/Vector2f.h"
#include "OrvexEngine/Interface/Objects/2D/Font.h"
#include "OrvexEngine/Interface/Objects/2D/Sprite2D.h"
#include "OrvexEngine/Interface/Objects/2D/Texture.h"
#include "OrvexEngine/Interface/Useful/Report.h"

#include <algorithm>

namespace
{
constexpr const char* BAR_TEXTURE = "VorennaProject/UI/NewHUD/hud_bar.dds";
constexpr const char* BAR_FRAME_TEXTURE = "VorennaProject/UI/NewHUD/hud_bar_frame.dds";
constexpr float BAR_TEXTURE_SCALE = 0.8f;
constexpr int32_t BAR_FRAME_PRIORITY = 19;
constexpr int32_t BAR_SEGMENT_PRIORITY = 18;
constexpr float CAPTION_WIDTH = 300.0f;
} // namespace

void SSegmentBar::Create(int32_t iCaptionPriority)
{
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    // Without global data or a font manager the font stays null and the height 0; the width
    // calculations test for that null later.
    CFontManager* pFonts = pGlobalData ? pGlobalData->GetFontManager() : nullptr;
    m_pFont = pFonts ? pFonts->GetFont(0) : nullptr;
    const float fFontHeight = m_pFont ? static_cast<float>(m_pFont->GetHeight()) : 0.0f;
    m_pCaption = HudTextures::MakeLabel(0, CAPTION_WIDTH, fFontHeight, 0.0f, 0.0f, iCaptionPriority);
    m_pCaption->SetTextScale(HudEnv::IsSmallScreen() ? 1.2f : 0.92f);
    m_pCaption->SetAlignment(2);
    const CTexture* pFrame = HudTextures::Get(BAR_FRAME_TEXTURE);
    m_pFrame = HudTextures::MakeSprite(BAR_FRAME_TEXTURE, static_cast<float>(pFrame->GetWidth()) * BAR_TEXTURE_SCALE,
                                       static_cast<float>(pFrame->GetHeight()) * BAR_TEXTURE_SCALE, 0.0f, 0.0f,
                                       BAR_FRAME_PRIORITY);
    const CTexture* pSegment = HudTextures::Get(BAR_TEXTURE);
    for (CSprite2D*& pSprite : m_apSegments)
        pSprite = HudTextures::MakeSprite(BAR_TEXTURE, static_cast<float>(pSegment->GetWidth()) * BAR_TEXTURE_SCALE,
                                          static_cast<float>(pSegment->GetHeight()) * BAR_TEXTURE_SCALE, 0.0f, 0.0f,
                                          BAR_SEGMENT_PRIORITY);
}

// Also runs for a component whose Create was skipped: deleting null does nothing. Clearing the
// pointers turns later SetVisible and Layout calls into no-ops.
void SSegmentBar::Destroy()
{
    delete m_pCaption;
    delete m_pFrame;
    for (CSprite2D*& pSprite : m_apSegments)
    {
        delete pSprite;
        pSprite = nullptr;
    }
    m_pCaption = nullptr;
    m_pFrame = nullptr;
}

void SSegmentBar::SetVisible(bool bVisible)
{
    // Create makes the caption, frame and segments together, so the caption alone tells whether
    // the bar exists.
    if (!m_pCaption)
        return;
    m_pCaption->SetVisible(bVisible);
    m_pFrame->SetVisible(bVisible);
    for (CSprite2D* pSprite : m_apSegments)
        pSprite->SetVisible(bVisible);
}

void SSegmentBar::Layout(int32_t iViewport)
{
    if (!m_pCaption)
        return;
    float fWidth;
    float fHeight;
    HudEnv::GetViewportSize(iViewport, fWidth, fHeight);
    m_pCaption->SetScreen(iViewport);
    m_fX = 0.0f;
    // Half the height is the top edge, so y is measured upwards from the screen's centre. With a
    // height of 1080 and a segment height of 20, y is 540 - 10 - 125 = 405.
    m_fY = fHeight * 0.5f - m_apSegments[0]->GetHeight() * 0.5f - TOP_GAP;
    const float fCaptionHeight = m_pCaption->GetHeight();
    m_pCaption->SetPosition(OrvexVector2f(m_fX, m_fY + fCaptionHeight + 10.0f));
    for (int32_t i = 0; i < SEGMENTS; ++i)
    {
        // The segments are centred on m_fX: the first lies at -68 and the last at -68 + 34 * 4 =
        // 68.
        m_apSegments[i]->SetPosition(m_fX + SEGMENT_STEP * static_cast<float>(i) + FIRST_SEGMENT_X, m_fY);
        m_apSegments[i]->SetScreen(iViewport);
    }
    m_pFrame->SetPosition(m_fX, m_fY);
    m_pFrame->SetScreen(iViewport);
}

void SSegmentBar::SetColour(float fR, float fG, float fB)
{
    for (CSprite2D* pSprite : m_apSegments)
        if (pSprite)
            HudEnv::SetSpriteRGB(pSprite, fR, fG, fB);
}

int32_t SSegmentBar::CountVisibleSprites() const
{
    return CBaseHudComponent::CountShown(m_apSegments, SEGMENTS) + CBaseHudComponent::CountShown(&m_pFrame, 1);
}

bool SSegmentBar::IsCaptionVisible() const { return m_pCaption && m_pCaption->IsVisible(); }

// --- Health bar -------------------------------------------------------------------------------

namespace
{
// The sum of the parts' health (0 once a critical part is spent) and the object's maximum.
void ObjectHealth(const CInteractiveObject* pObject, float& fHealth, float& fMaximum)
{
    // Adds to the totals instead of setting them, so a group is pooled: members at 50 of 100 and
    // 100 of 300 give 150 / 400 = 0.375, not the mean of their fractions.
    fHealth += pObject->GetTotalHitPoints();
    fMaximum += pObject->GetDesc().m_fMaxHitPoints;
}

constexpr float FULL_R = 0.431f, FULL_G = 0.764f, FULL_B = 0.215f;
constexpr float EMPTY_R = 1.0f, EMPTY_G = 0.031f, EMPTY_B = 0.015f;
} // namespace

CHealthBar::CHealthBar(int32_t iViewport) : CBaseHudComponent(iViewport)
{
    // The base constructor has already settled the split player. When it is 1 no bar is made, and
    // the IsInert checks keep the other methods away from the null pointers.
    if (m_iSplitPlayer == 1)
        return;
    m_Bar.Create(19);
    SetViewport(iViewport);
}

CHealthBar::~CHealthBar() { m_Bar.Destroy(); }

void CHealthBar::SetViewport(int32_t iViewport)
{
    // With no bar there is nothing to register, so only the viewport and the split player are
    // recorded.
    if (!m_Bar.m_pCaption)
    {
        m_iSplitPlayer = iViewport == 2 ? 1 : m_iSplitPlayer;
        CBaseHudComponent::SetViewport(iViewport);
        return;
    }
    // Everything is taken out of the base's lists before it is added again below, so repeated
    // viewport changes don't register a sprite twice. For viewport 2 it stays out.
    RemoveLabel(m_Bar.m_pCaption);
    RemoveSprite(m_Bar.m_pFrame);
    for (CSprite2D* pSprite : m_Bar.m_apSegments)
        RemoveSprite(pSprite);
    if (iViewport == 2)
    {
        m_iSplitPlayer = 1;
        m_Bar.SetVisible(false);
        CBaseHudComponent::SetViewport(2);
        return;
    }
    AddLabel(m_Bar.m_pCaption, true);
    AddSprite(m_Bar.m_pFrame, true);
    for (CSprite2D* pSprite : m_Bar.m_apSegments)
        AddSprite(pSprite, true);
    CBaseHudComponent::SetViewport(iViewport == 1 ? 0 : iViewport);
}

void CHealthBar::OnViewportChanged()
{
    if (IsInert())
        return;
    m_Bar.m_pCaption->SetSize(OrvexVector2f(
        m_Bar.m_pFont ? static_cast<float>(m_Bar.m_pFont->GetTextWidth(m_sText.c_str())) * m_Bar.m_pCaption->GetTextScale()
                      : 0.0f,
        m_Bar.m_pCaption->GetHeight()));
    m_Bar.Layout(m_iViewport);
}

// Needs the object or group to be set already, because the shown health jumps straight to
// GetHealth() here instead of sliding from the previous target's value. The segments are left to
// UpdateBar, which decides how many are visible.
void CHealthBar::Activate()
{
    m_Bar.m_pCaption->SetVisible(true);
    m_Bar.m_pFrame->SetVisible(true);
    m_bActive = true;
    m_fShownHealth = GetHealth();
}

void CHealthBar::SetObject(CInteractiveObject* pObject)
{
    if (IsInert())
        return;
    m_pObject = pObject;
    m_pGroup = nullptr;
    Activate();
}

void CHealthBar::SetGroup(IInteractiveObjectsGroup* pGroup)
{
    if (IsInert())
        return;
    m_pGroup = pGroup;
    m_pObject = nullptr;
    Activate();
}

void CHealthBar::SetText(const char* szKey)
{
    if (IsInert())
        return;
    m_sKey = szKey ? szKey : "";
    m_sText = HudEnv::Caption(szKey);
    m_Bar.m_pCaption->SetText(m_sText.c_str());
    // The caption's width comes from m_sText, so the layout has to follow each change of text.
    OnViewportChanged();
}

// Leaves the shown health alone: switching the mode on an active group makes the bar slide to the
// new value. Calling this before SetGroup starts the bar at the right value.
void CHealthBar::SetCountMode(bool bCountMode, int32_t iExpectedCount)
{
    if (IsInert())
        return;
    m_bCountMode = bCountMode;
    m_iExpectedCount = iExpectedCount;
}

void CHealthBar::Disable()
{
    if (IsInert())
        return;
    m_bActive = false;
    m_Bar.SetVisible(false);
    m_pGroup = nullptr;
    m_pObject = nullptr;
}

float CHealthBar::GetHealth() const
{
    float fHealth = 0.0f;
    float fMaximum = 0.0f;
    if (m_pObject)
        ObjectHealth(m_pObject, fHealth, fMaximum);
    else if (m_pGroup && m_bCountMode)
    {
        const int32_t iMembers = m_pGroup->GetMemberCount();
        int32_t iDead = 0;
        for (int32_t i = 0; i < iMembers; ++i)
            if (const CInteractiveObject* pMember = m_pGroup->GetMember(i))
                iDead += pMember->IsDestroyed() ? 1 : 0;
        // With 10 members, 3 of them destroyed, an expected count of 0 gives 7 / 10 = 0.7, and an
        // expected count of 8 gives (8 - 3) / 8 = 0.625.
        const int32_t iBase = m_iExpectedCount == 0 ? iMembers : m_iExpectedCount;
        fHealth = static_cast<float>(iBase - iDead);
        // On this path the maximum stays 0, so the function returns 0 after the report.
        if (m_iExpectedCount > iMembers || iBase < 0)
            ORVEX_REPORT("CHealthBar::GetHealth", " HealthBar: more objects than the group contain !");
        else
            fMaximum = static_cast<float>(iBase);
    }
    else if (m_pGroup)
        for (int32_t i = 0; i < m_pGroup->GetMemberCount(); ++i)
            if (const CInteractiveObject* pMember = m_pGroup->GetMember(i))
                ObjectHealth(pMember, fHealth, fMaximum);
    // Covers no target, an empty group and more dead than expected, and prevents a division by
    // zero. The negated comparisons also catch NaN, which a plain <= 0 test would let through.
    if (!(fMaximum > 0.0f) || !(fHealth > 0.0f))
        return 0.0f;
    return std::min(1.0f, fHealth / fMaximum);
}

int32_t CHealthBar::GetLitSegments() const
{
    // Rounds to the nearest segment: 0.5 gives 17.5 + 0.5 = 18. At zero health one segment still
    // stays lit.
    return std::max(1, static_cast<int32_t>(m_fShownHealth * static_cast<float>(SSegmentBar::SEGMENTS) + 0.5f));
}

void CHealthBar::Update(float fDt)
{
    // An active bar whose target is null keeps its last picture, since neither the fade nor the
    // segments are advanced.
    if (IsInert() || !m_bActive || (!m_pGroup && !m_pObject))
        return;
    UpdateFade(fDt);
    UpdateBar(fDt);
}

void CHealthBar::UpdateBar(float fDt)
{
    const float fHealth = GetHealth();
    // The shown value moves at most FOLLOW_SPEED * fDt per update, so a drop from 1.0 to 0.75
    // takes half a second. The min and max below stop it at the target, without which it would
    // swing around it.
    const float fStep = FOLLOW_SPEED * fDt;
    if (m_fShownHealth < fHealth)
        m_fShownHealth = std::min(fHealth, m_fShownHealth + fStep);
    else if (m_fShownHealth > fHealth)
        m_fShownHealth = std::max(fHealth, m_fShownHealth - fStep);
    const int32_t iLit = GetLitSegments();
    for (int32_t i = 0; i < SSegmentBar::SEGMENTS; ++i)
        m_Bar.m_apSegments[i]->SetVisible(i < iLit);
    // The blend follows the shown health, so colour and length change together. At 0.5 the red
    // part is 0.5 * 0.431 + 0.5 * 1.0 = 0.7155.
    const float u = std::min(1.0f, std::max(0.0f, 1.0f - m_fShownHealth));
    m_Bar.SetColour((1.0f - u) * FULL_R + u * EMPTY_R, (1.0f - u) * FULL_G + u * EMPTY_G, (1.0f - u) * FULL_B + u * EMPTY_B);
}

// --- Timer ------------------------------------------------------------------------------------

CTimer::CTimer(int32_t iViewport) : CBaseHudComponent(iViewport)
{
    if (m_iSplitPlayer == 1)
        return;
    m_Bar.Create(18);
    SetViewport(m_iViewport);
}

CTimer::~CTimer() { m_Bar.Destroy(); }

void CTimer::SetViewport(int32_t iViewport)
{
    if (iViewport == 2)
    {
        m_iSplitPlayer = 1;
        // Does nothing if the bar was never created, so this is valid on a timer that was off from
        // the start.
        m_Bar.SetVisible(false);
        CBaseHudComponent::SetViewport(2);
        return;
    }
    CBaseHudComponent::SetViewport(iViewport == 1 ? 0 : iViewport);
}

void CTimer::OnViewportChanged()
{
    if (IsOff() || !m_Bar.m_pCaption)
        return;
    m_Bar.m_pCaption->SetSize(OrvexVector2f(
        m_Bar.m_pFont ? static_cast<float>(m_Bar.m_pFont->GetTextWidth(m_sCaption.c_str())) : 0.0f,
        m_Bar.m_pCaption->GetHeight()));
    m_Bar.Layout(m_iViewport);
}

void CTimer::Start(const char* szKey, int32_t iSeconds, int32_t iBarSeconds)
{
    if (IsOff() || iSeconds < 1)
        return;
    // Must be set before Show, which hides the bar when no countdown is running.
    m_bRunning = true;
    m_fRemaining = static_cast<float>(iSeconds);
    m_bStopped = false;
    m_iBarTime = iBarSeconds;
    m_sCaption = HudEnv::Caption(szKey);
    m_Bar.m_pCaption->SetText(m_sCaption.c_str());
    Show(0.0f);
    OnViewportChanged();
}

void CTimer::Stop()
{
    if (IsOff())
        return;
    m_bStopped = true;
    // Cleared so that a later Show from the visibility mask can't bring the stopped countdown
    // back.
    m_bRunning = false;
    m_fRemaining = 0.0f;
    Hide(0.0f);
}

void CTimer::Show(float fFadeTime)
{
    if (IsOff())
        return;
    if (m_bRunning)
    {
        // Showing a running countdown also lifts a pause made with SetPaused, as both use the same
        // flag.
        m_bStopped = false;
        m_Bar.SetVisible(true);
    }
    else
        Hide(0.0f);
    CBaseHudComponent::Show(fFadeTime);
}

void CTimer::Hide(float fFadeTime)
{
    if (IsOff())
        return;
    // Time stands still while the timer is hidden; m_bRunning is kept, so Show resumes with the
    // same remaining time.
    m_bStopped = true;
    m_Bar.SetVisible(false);
    CBaseHudComponent::Hide(fFadeTime);
}

void CTimer::Update(float fDt)
{
    if (IsOff() || m_bStopped)
        return;
    m_fRemaining -= fDt;
    if (m_fRemaining <= 0.0f)
    {
        // The timer stays running and visible at zero, so its end has to be read from
        // GetRemaining, not from IsRunning.
        m_fRemaining = 0.0f;
        return;
    }
    if (m_iBarTime == -1)
        return;
    const float fBar = static_cast<float>(m_iBarTime);
    if (m_fRemaining <= fBar)
    {
        // The remaining time is above 0 here and no greater than fBar, so the divisor can't be 0;
        // a bar time of 0 takes the else branch.
        const float t = m_fRemaining / fBar;
        // Truncates, unlike the health bar: 30 s left of 60 gives 17.5 and lights 17 segments, and
        // below 1/35 of the bar time none is lit. The colour at that point is (0.5, 0.5, 0).
        const int32_t n = static_cast<int32_t>(t * static_cast<float>(SSegmentBar::SEGMENTS));
        for (int32_t i = 0; i < SSegmentBar::SEGMENTS; ++i)
            m_Bar.m_apSegments[i]->SetAlpha(i < n ? 1.0f : 0.0f);
        const float c = std::min(1.0f, std::max(0.0f, t));
        m_Bar.SetColour(1.0f - c, c, 0.0f);
    }
    else
    {
        Hide(0.0f);
        // Keeps a later Show from reviving the countdown; Hide has already stopped the clock.
        m_bRunning = false;
    }
}

// The timer doesn't register its sprites and caption with the base through AddSprite and AddLabel,
// so both counts are taken from the bar itself.
int32_t CTimer::CountVisibleSprites() const { return m_Bar.CountVisibleSprites(); }

int32_t CTimer::CountVisibleLabels() const { return m_Bar.IsCaptionVisible() ? 1 : 0; }
