/*
 * Builds and runs the small text components of the HUD, from a captioned number to a warning panel
 * with an icon. Constructors make the labels, which the component owns and deletes, and place
 * them; setters store text and state, and Update, run once a frame, moves the countdowns and fades
 * on. Positions are measured from the middle of the viewport with y growing upwards, so half the
 * viewport's size leads to an edge. Two of the components switch themselves off for the second
 * split-screen player: m_iSplitPlayer is then 1 and their working methods return early.
 */
#include "Game/Hud/SmallLabels.h"

#include "Game/Hud/LabelEffects.h"
#include "Game/Hud/Objectives.h"
#include "Game/Hud/SmallHudSupport.h"
#include "OrvexEngine/Interface/Managers/InterfaceManager/Simple/SimpleLabel.h"
#include "OrvexEngine/Interface/Math/ColorRGBA.h"
#include "OrvexEngine/Interface/Objects/2D/Material.h"
#include "OrvexEngine/Interface/Objects/2D/Sprite2D.h"
#include "OrvexEngine/Interface/Objects/2D/Text2D.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"

namespace
{
const OrvexColorRGBAf SmallWHITE(1.0f, 1.0f, 1.0f, 1.0f);
const OrvexColorRGBAf SmallGREEN(0.0f, 1.0f, 0.0f, 1.0f);

// The caller owns the label. It starts at (0, 0), so each component has to place it afterwards.
CSimpleLabel* SmallMakeTextLabel(float fWidth, float fHeight, int32_t iPriority, int32_t iAlignment, float fScale)
{
    CSimpleLabel* pLabel = HudTextures::MakeLabel(0, fWidth, fHeight, 0.0f, 0.0f, iPriority);
    pLabel->SetAlignment(iAlignment);
    pLabel->SetTextScale(fScale);
    return pLabel;
}

void SmallSetTextColour(CSimpleLabel* pLabel, const OrvexColorRGBAf& colour)
{
    // A label without a text object is left as it is.
    if (CText2D* pText = pLabel->GetText2D())
        pText->SetColor(colour);
}

// f moved towards fTarget by at most fStep, stopping at it.
float SmallMoveTowards(float f, float fTarget, float fStep)
{
    // The result is fTarget itself once the step would pass it, not a value close to it: 0.95
    // towards 1.0 by 0.1 gives exactly 1.0. The pause and dim fades depend on this, as they
    // compare the result with the saved alpha by ==.
    if (f < fTarget)
        return f + fStep > fTarget ? fTarget : f + fStep;
    if (f > fTarget)
        return f - fStep < fTarget ? fTarget : f - fStep;
    return f;
}

// Accepts null, which CDataPlace needs because it may have no labels. A label that is visible but
// wholly transparent counts as 0.
int32_t SmallCountShownLabel(const CSimpleLabel* pLabel)
{
    return pLabel && pLabel->IsVisible() && pLabel->GetAlpha() > 0.0f ? 1 : 0;
}
} // namespace

// --- Variable label ---------------------------------------------------------------------------

CVariableLable::CVariableLable(int32_t iViewport) : CBaseHudComponent(iViewport)
{
    const float fHeight = SmallHud::FontHeight();
    m_pCaption = SmallMakeTextLabel(300.0f, fHeight, 18, 2, 0.92f);
    m_pValue = SmallMakeTextLabel(300.0f, fHeight, 18, 2, 1.2f);
    // The labels must exist by now, since SetViewport registers and hides them without a null
    // check.
    SetViewport(m_iViewport);
}

CVariableLable::~CVariableLable()
{
    delete m_pCaption;
    delete m_pValue;
}

void CVariableLable::SetViewport(int32_t iViewport)
{
    // Both labels are taken out first, so that a second call does not register them twice, and so
    // that viewport 2 leaves them unregistered.
    RemoveLabel(m_pCaption);
    RemoveLabel(m_pValue);
    if (iViewport == 2)
    {
        // From here on Update, Enable, SetValue and Disable do nothing, so the hidden labels
        // cannot be brought back by a later Enable.
        m_iSplitPlayer = 1;
        m_pCaption->SetVisible(false);
        m_pValue->SetVisible(false);
        CBaseHudComponent::SetViewport(2);
        return;
    }
    AddLabel(m_pCaption, true);
    AddLabel(m_pValue, true);
    // Viewport 1 is laid out as viewport 0; other values pass through unchanged.
    CBaseHudComponent::SetViewport(iViewport == 1 ? 0 : iViewport);
}

void CVariableLable::OnViewportChanged()
{
    float fWidth = 0.0f;
    float fHeight = 0.0f;
    HudEnv::GetViewportSize(m_iViewport, fWidth, fHeight);
    m_pCaption->SetScreen(m_iViewport);
    m_pValue->SetScreen(m_iViewport);
    // In a viewport of 1280 x 720 with a value label 30 high, the value goes to x = 640 - 230 =
    // 410 and y = 360 - 15 - 115 = 230. The caption shares its y and sits 26 units further left.
    const float fX = fWidth * 0.5f - 230.0f;
    const float fY = fHeight * 0.5f - m_pValue->GetHeight() * 0.5f - 115.0f;
    m_pValue->SetPosition(OrvexVector2f(fX, fY));
    m_pCaption->SetPosition(OrvexVector2f(fX - 26.0f, fY));
}

void CVariableLable::Update(float fDt)
{
    if (m_iSplitPlayer == 1)
        return;
    if (m_bEnabled)
        ++m_iEnabledFrames;
    UpdateFade(fDt);
}

void CVariableLable::Enable(const char* szKey)
{
    if (m_iSplitPlayer == 1)
        return;
    // Sets only the caption. The number keeps the text of the last SetValue, which may come before
    // or after Enable.
    m_sCaption = HudEnv::Caption(szKey);
    m_pCaption->SetText(m_sCaption.c_str());
    m_pCaption->SetVisible(true);
    m_pValue->SetVisible(true);
    m_bEnabled = true;
    OnViewportChanged();
}

void CVariableLable::SetValue(int32_t iValue)
{
    if (m_iSplitPlayer == 1)
        return;
    m_sValue = SmallHud::Number(iValue);
    m_pValue->SetText(m_sValue.c_str());
}

void CVariableLable::Disable()
{
    if (m_iSplitPlayer == 1)
        return;
    m_pCaption->SetVisible(false);
    m_pValue->SetVisible(false);
    m_bEnabled = false;
}

// --- Data place -------------------------------------------------------------------------------

CDataPlace::CDataPlace(int32_t iViewport) : CBaseHudComponent(iViewport)
{
    // The base class was given iViewport, but this component is laid out in viewport 0 whichever
    // player it belongs to.
    m_iViewport = 0;
    // For the second split-screen player no labels are made. m_pTitle and m_pText are either both
    // null or both set, so the other methods test m_pTitle alone.
    if (m_bSplitScreen && m_iSplitPlayer == 1)
        return;
    const float fScale = HudEnv::IsSmallScreen() ? 1.2f : 0.92f;
    const float fHeight = SmallHud::FontHeight();
    m_pTitle = SmallMakeTextLabel(300.0f, fHeight, 18, 0, fScale);
    m_pText = SmallMakeTextLabel(300.0f, fHeight, 18, 0, fScale);
    OnViewportChanged();
}

CDataPlace::~CDataPlace()
{
    delete m_pTitle;
    delete m_pText;
}

void CDataPlace::SetViewport(int32_t iViewport)
{
    // Viewport 2 marks the second player: labels already made are hidden, and Enable and Update
    // return early from now on.
    if (iViewport == 2)
    {
        m_iSplitPlayer = 1;
        if (m_pTitle)
        {
            m_pTitle->SetVisible(false);
            m_pText->SetVisible(false);
        }
    }
    // Always drawn on the whole screen.
    CBaseHudComponent::SetViewport(0);
}

void CDataPlace::OnViewportChanged()
{
    if (!m_pTitle)
        return;
    float fWidth = 0.0f;
    float fHeight = 0.0f;
    HudEnv::GetViewportSize(0, fWidth, fHeight);
    // The left margin is a fixed 250 units: at a width of 1280, x = 250 - 640 = -390.
    const float fX = 250.0f - fWidth * 0.5f;
    const float fTitleHeight = m_pTitle->GetHeight();
    m_pTitle->SetScreen(0);
    m_pText->SetScreen(0);
    // The text is the lower row and the title stands on top of it. With a height of 720 and labels
    // 30 high, the text is at 15 - 360 + 150 = -195 and the title one text height above, at -165.
    m_pText->SetPosition(OrvexVector2f(fX, fTitleHeight * 0.5f - fHeight * 0.5f + 150.0f));
    m_pTitle->SetPosition(OrvexVector2f(fX, m_pText->GetHeight() + fTitleHeight * 0.5f - fHeight * 0.5f + 150.0f));
}

// Needs both labels; the callers have checked m_pTitle before they get here.
void CDataPlace::SetLabelsAlpha(float fAlpha)
{
    m_pTitle->SetAlpha(fAlpha);
    m_pText->SetAlpha(fAlpha);
}

void CDataPlace::Enable(const char* szTitleKey, const char* szTextKey, int32_t iSeconds)
{
    if (!m_pTitle || m_iSplitPlayer == 1)
        return;
    m_sTitle = SmallHud::TextOrEmpty(szTitleKey);
    m_sText = SmallHud::TextOrEmpty(szTextKey);
    m_pTitle->SetText(m_sTitle.c_str());
    m_pText->SetText(m_sText.c_str());
    // The labels stand at full alpha for this many seconds and then fade. With 0 or a negative
    // number the fade begins at the next Update.
    m_fTimeLeft = static_cast<float>(iSeconds);
    // A countdown must end: -1 is the idle mark.
    if (m_fTimeLeft == -1.0f)
        m_fTimeLeft = 0.0f;
    m_pTitle->SetVisible(true);
    m_pText->SetVisible(true);
    SetLabelsAlpha(1.0f);
    m_fTextAlpha = 1.0f;
    // A fade back left from a pause menu opened while nothing was shown would pull the new text
    // towards the alpha of the old one.
    m_iPauseFade = PAUSE_NONE;
    OnViewportChanged();
    OrvexRunLog("data place: %s / %s for %d s", szTitleKey ? szTitleKey : "-", szTextKey ? szTextKey : "-",
                static_cast<int>(iSeconds));
}

void CDataPlace::SetPaused(bool bPaused)
{
    if (!m_pTitle)
        return;
    if (bPaused)
    {
        // The alpha is saved before the fade out changes it, since it is the value the fade back
        // has to return to. m_fTextAlpha is left alone, so a closing fade cut short by the pause
        // carries on from where it was.
        m_fSavedAlpha = m_pText->GetAlpha();
        m_iPauseFade = PAUSE_FADING_OUT;
    }
    else
        m_iPauseFade = PAUSE_FADING_BACK;
}

void CDataPlace::Update(float fDt)
{
    if (!m_pTitle || m_iSplitPlayer == 1 || m_fTimeLeft == -1.0f)
        return;
    ++m_iShownFrames;
    if (m_iPauseFade == PAUSE_NONE)
    {
        // The time left keeps falling below zero during the closing fade, while m_fTextAlpha drops
        // by one per second. With iSeconds = 5 the text therefore stands for about five seconds
        // and is gone about one second later.
        m_fTimeLeft -= fDt;
        if (m_fTimeLeft <= 0.0f)
        {
            m_fTextAlpha -= fDt;
            SetLabelsAlpha(m_fTextAlpha);
            if (m_fTextAlpha <= 0.0f)
            {
                // Back to the idle mark, so later calls return at the top until the next Enable.
                m_fTimeLeft = -1.0f;
                m_pTitle->SetVisible(false);
                m_pText->SetVisible(false);
            }
        }
        UpdateFade(fDt);
        return;
    }
    // The countdown does not move while a pause fade is set. Fading out from a saved alpha of 1
    // ends at 0 and stays there, as 0 is not the saved value; after SetPaused(false) the alpha
    // climbs back to exactly 1, the mode is cleared and the countdown goes on.
    const float fTarget = m_iPauseFade == PAUSE_FADING_OUT ? 0.0f : m_fSavedAlpha;
    const float fAlpha = SmallMoveTowards(m_pText->GetAlpha(), fTarget, PAUSE_FADE_RATE * fDt);
    SetLabelsAlpha(fAlpha);
    if (fAlpha == m_fSavedAlpha)
        m_iPauseFade = PAUSE_NONE;
}

int32_t CDataPlace::CountVisibleLabels() const { return SmallCountShownLabel(m_pTitle) + SmallCountShownLabel(m_pText); }

// --- Survival respawn-reached label -----------------------------------------------------------

CSurvivalFightRespawnReachedLabel::CSurvivalFightRespawnReachedLabel(int32_t iViewport) : CBaseHudComponent(iViewport)
{
    m_pCaption = SmallMakeTextLabel(32.0f, 32.0f, 5, 0, HudEnv::IsSmallScreen() ? 1.6f : 1.4f);
    SmallSetTextColour(m_pCaption, SmallWHITE);
    m_pCaption->SetText(HudEnv::Caption("STR_FAIL_Plane_Crash").c_str());
    // Comes after SetText because the layout measures the label's own text to centre it.
    OnViewportChanged();
}

CSurvivalFightRespawnReachedLabel::~CSurvivalFightRespawnReachedLabel() { delete m_pCaption; }

void CSurvivalFightRespawnReachedLabel::Activate()
{
    // Must be set before Show, which ignores calls until the label has been activated.
    m_bActive = true;
    Show(0.0f);
}

void CSurvivalFightRespawnReachedLabel::Show(float /*fFadeTime*/)
{
    if (m_bActive)
        m_bFadingIn = true;
}

// Leaves m_bActive set, so a later Show brings the label back without another Activate.
void CSurvivalFightRespawnReachedLabel::Hide(float /*fFadeTime*/) { m_bFadingIn = false; }

// Show and Hide only set the flag; the label itself changes here, at the next Update.
void CSurvivalFightRespawnReachedLabel::Update(float /*fDt*/) { m_pCaption->SetVisible(m_bFadingIn); }

void CSurvivalFightRespawnReachedLabel::OnViewportChanged()
{
    m_pCaption->SetScreen(m_iViewport);
    const char16_t* szText = m_pCaption->GetText2D() ? m_pCaption->GetText2D()->GetText() : nullptr;
    // The width is cut to whole units before it is halved: a text 101.7 wide counts as 101 and
    // starts at x = -50.5.
    const float fWidth = static_cast<float>(static_cast<int32_t>(m_pCaption->GetTextWidth(szText ? szText : u"")));
    m_pCaption->SetPosition(OrvexVector2f(-fWidth * 0.5f, 0.0f));
}

int32_t CSurvivalFightRespawnReachedLabel::CountVisibleLabels() const { return SmallCountShownLabel(m_pCaption); }

// --- Respawn information ----------------------------------------------------------------------

CRespawnInfo::CRespawnInfo(int32_t iViewport) : CBaseHudComponent(iViewport)
{
    float fWidth = 0.0f;
    float fHeight = 0.0f;
    HudEnv::GetViewportSize(iViewport, fWidth, fHeight);
    // Leaves 40 units free on each side: a viewport 1280 wide gives a label of 1200.
    m_pLabel = SmallMakeTextLabel(fWidth - 80.0f, SmallHud::FontHeight(), 10, 1, HudEnv::IsSmallScreen() ? 1.65f : 1.25f);
    OnViewportChanged();
    // The fade works on m_pLabel, so it is created after the label and deleted before it.
    m_pFadeIn = new CFadeInLabel(m_pLabel);
}

CRespawnInfo::~CRespawnInfo()
{
    delete m_pFadeIn;
    delete m_pLabel;
}

void CRespawnInfo::OnViewportChanged()
{
    float fWidth = 0.0f;
    float fHeight = 0.0f;
    HudEnv::GetViewportSize(m_iViewport, fWidth, fHeight);
    // Puts the line near the lower edge: with a height of 720 and a line height of 30, y = 15 -
    // 360 + 60 = -285.
    m_pLabel->SetPosition(OrvexVector2f(0.0f, SmallHud::FontHeight() * 0.5f - fHeight * 0.5f + 60.0f));
    m_pLabel->SetVisible(true);
    m_pLabel->SetScreen(m_iViewport);
}

void CRespawnInfo::SetCounts(int32_t iCurrent, int32_t iTotal)
{
    m_iCurrent = iCurrent;
    m_iTotal = iTotal;
    // For 2 of 5 the line reads as the caption, a space and "2/5".
    m_sText = HudEnv::Caption("STR_INF_Respawn") + u" " + SmallHud::Number(iCurrent) + u"/" + SmallHud::Number(iTotal);
    m_pLabel->SetText(m_sText.c_str());
}

void CRespawnInfo::FadeIn(bool bIn)
{
    // This only starts the fade. It moves on in Update, and there only while the line is neither
    // dimmed nor in cinematic mode.
    if (bIn)
        m_pFadeIn->FadeIn(FADE_TIME);
    else
        m_pFadeIn->FadeOut(FADE_TIME);
}

void CRespawnInfo::SetDimmed(bool bDim)
{
    if (bDim)
    {
        // Remembers the alpha the line has now, so that undimming returns to it even when a fade
        // was only partly done.
        m_fSavedAlpha = m_pLabel->GetAlpha();
        m_iDimMode = DIM_OUT;
    }
    else
        m_iDimMode = DIM_BACK;
}

void CRespawnInfo::Update(float fDt)
{
    if (m_iDimMode == DIM_NONE)
    {
        // Cinematic mode forces the line transparent without updating m_pFadeIn, so the fade
        // object does not move on in the meantime.
        if (SmallHud::IsCinematicMode())
            m_pLabel->SetAlpha(0.0f);
        else
            m_pFadeIn->Update(fDt);
    }
    else
    {
        const float fTarget = m_iDimMode == DIM_OUT ? 0.0f : m_fSavedAlpha;
        const float fAlpha = SmallMoveTowards(m_pLabel->GetAlpha(), fTarget, DIM_RATE * fDt);
        // Dimming from 0.8 runs down to 0 and holds there, because 0 differs from the saved alpha.
        // Undimming climbs until the value is exactly 0.8, and from the next frame m_pFadeIn is in
        // charge again.
        if (fAlpha == m_fSavedAlpha)
            m_iDimMode = DIM_NONE;
        m_pLabel->SetAlpha(fAlpha);
    }
    // A transparent line is not drawn.
    m_pLabel->SetVisible(m_pLabel->GetAlpha() > 0.0f);
}

int32_t CRespawnInfo::CountVisibleLabels() const { return SmallCountShownLabel(m_pLabel); }

// --- Wingman orders ---------------------------------------------------------------------------

CWingmanOrders::CWingmanOrders(int32_t iViewport) : CBaseHudComponent(iViewport)
{
    const bool bSmall = HudEnv::IsSmallScreen();
    float fScale = bSmall ? 1.45f : 1.0f;
    // In split screen the scale is chosen anew, not multiplied: 1.75 on a small screen and 1.45
    // otherwise.
    if (m_bSplitScreen)
        fScale = bSmall ? 1.75f : 1.45f;
    m_pCaption = SmallMakeTextLabel(400.0f, 100.0f, 2, 1, fScale);
    AddLabel(m_pCaption, false);
    SmallSetTextColour(m_pCaption, SmallGREEN);
    m_pCaption->SetPosition(OrvexVector2f(0.0f, 160.0f));
    m_pCaption->SetScreen(iViewport);
    m_pCaption->SetText(u"");
}

CWingmanOrders::~CWingmanOrders() { delete m_pCaption; }

// The debug orders have fixed texts that do not go through the text manager. An id that is not
// listed gives the empty text.
std::u16string CWingmanOrders::OrderText(int32_t iOrder)
{
    switch (iOrder)
    {
    case WO_ATTACK_MY_TARGET: return SmallHud::TextOrEmpty("STR_INF_Attack_my_target");
    case WO_FOLLOW_ME: return SmallHud::TextOrEmpty("STR_INF_Folow_me");
    case WO_PROTECT_ME: return SmallHud::TextOrEmpty("STR_INF_Protect_me");
    case WO_FIRE_AT_WILL: return SmallHud::TextOrEmpty("STR_INF_Fire_at_will");
    case WO_DEBUG_ATTACK_LEADER_TARGET: return u"debug_ ATTACK_LEADER_TARGET";
    case WO_DEBUG_FOLLOW_LEADER: return u"debug_ FOLLOW_LEADER";
    case WO_DEBUG_PROTECT_LEADER: return u"debug_ PROTECT_LEADER";
    case WO_DEBUG_ATTACK_ANY_LEADER_TARGET: return u"debug_ ATTACK_ANY_LEADER_TARGET";
    case WO_NO_TARGET: return SmallHud::TextOrEmpty("STR_INF_No_target");
    default: return std::u16string();
    }
}

void CWingmanOrders::SetWingmanOrder(int32_t iOrder)
{
    // There is no return here: if the report comes back, the order goes on with the empty text of
    // OrderText's default case.
    if (iOrder < 0 || iOrder >= WO_COUNT)
        ORVEX_REPORT("CWingmanOrders::SetWingmanOrder", "CWingmanOrders::SetWingmanOrder: there is no such wingman order ID");
    m_sText = OrderText(iOrder);
    // A new order replaces the text and starts the full time again, whatever was left of the
    // previous one.
    m_fTimeLeft = SHOW_TIME;
    m_bTextShown = true;
    ++m_iOrders;
    m_pCaption->SetSize(OrvexVector2f(300.0f, SmallHud::FontHeight()));
    m_pCaption->SetText(m_sText.c_str());
    // m_bAllowed holds what the last Update found. While an objectives message is active the text
    // and the timer are set, but the caption stays hidden.
    if (m_bAllowed)
        m_pCaption->SetVisible(true);
}

void CWingmanOrders::ClearOrder(float /*fFadeTime*/)
{
    // The timer is not reset. It runs out without effect, since Update hides the caption only
    // while m_bTextShown is set.
    m_bTextShown = false;
    m_pCaption->SetVisible(false);
}

void CWingmanOrders::Update(float fDt)
{
    if (m_pObjectives)
    {
        // An active objectives message takes precedence over the order and hides it at once.
        // Without m_pObjectives, m_bAllowed keeps its value.
        const bool bMessage = m_pObjectives->IsActive();
        m_bAllowed = !bMessage;
        if (bMessage)
            m_pCaption->SetVisible(false);
    }
    if (m_fTimeLeft > 0.0f)
        m_fTimeLeft -= fDt;
    else if (m_bTextShown)
    {
        // Clearing the flag makes this run once per order, in the first Update that finds no time
        // left.
        m_bTextShown = false;
        m_pCaption->SetVisible(false);
    }
    UpdateFade(fDt);
}

// --- Free-for-all scoreboard ------------------------------------------------------------------

CSkyduelScoreboard::CSkyduelScoreboard(int32_t iViewport) : CBaseHudComponent(iViewport)
{
    float fScale = m_bSplitScreen ? 1.5f : 1.1f;
    // A small screen overrides the split-screen choice as well; there the Japanese layout uses the
    // smaller 1.1 in place of 1.8.
    if (HudEnv::IsSmallScreen())
        fScale = SmallHud::IsJapanese() ? 1.1f : 1.8f;
    m_pLabel = SmallMakeTextLabel(32.0f, 32.0f, 5, 0, fScale);
    m_pLabel->SetScreen(iViewport);
    SmallSetTextColour(m_pLabel, SmallWHITE);
    SetScore(0, 0);
    SetScore(0, 1);
    // The scores come first because the layout measures m_sText. Outside free-for-all SetScore
    // returns early and leaves the text alone.
    OnViewportChanged();
}

CSkyduelScoreboard::~CSkyduelScoreboard() { delete m_pLabel; }

void CSkyduelScoreboard::Show(float /*fFadeTime*/)
{
    // In other game types the request is ignored, so Update keeps the label hidden.
    if (SmallHud::HasGameType(GAME_TYPE_FREE_FOR_ALL))
        m_bShown = true;
}

void CSkyduelScoreboard::Hide(float /*fFadeTime*/) { m_bShown = false; }

void CSkyduelScoreboard::Update(float /*fDt*/) { m_pLabel->SetVisible(m_bShown); }

void CSkyduelScoreboard::SetScore(int32_t iScore, int32_t iIndex)
{
    if (!SmallHud::HasGameType(GAME_TYPE_FREE_FOR_ALL) || (iIndex != 0 && iIndex != 1))
        return;
    m_aiScores[iIndex] = iScore;
    // The text is built again only when the number differs from the one last shown, so callers may
    // pass the score every frame.
    if (m_aiScores[iIndex] == m_aiShownScores[iIndex])
        return;
    m_aiShownScores[iIndex] = m_aiScores[iIndex];
    // In split screen the line holds just the score that was passed in. Otherwise it holds both
    // teams' scores, so a change of either one rebuilds the whole line.
    if (m_bSplitScreen)
        m_sText = HudEnv::Caption("STR_INF_Points") + u" " + SmallHud::Number(m_aiScores[iIndex]);
    else
        m_sText = HudEnv::Caption("STR_INF_Team_1") + u": " + SmallHud::Number(m_aiScores[0]) + u"    /    " +
                  HudEnv::Caption("STR_INF_Team_2") + u": " + SmallHud::Number(m_aiScores[1]);
    ++m_iTextBuilds;
    m_pLabel->SetText(m_sText.c_str());
}

void CSkyduelScoreboard::OnViewportChanged()
{
    float fWidth = 0.0f;
    float fHeight = 0.0f;
    HudEnv::GetViewportSize(m_iViewport, fWidth, fHeight);
    const float w = m_pLabel->GetTextWidth(m_sText.c_str());
    m_pLabel->SetScreen(m_iViewport);
    if (!m_bSplitScreen)
    {
        // Centred, 76 units below the upper edge: a text 200 wide in a viewport 720 high goes to
        // (-100, 284).
        m_pLabel->SetPosition(OrvexVector2f(-w * 0.5f, fHeight * 0.5f - 76.0f));
        return;
    }
    OrvexVector2f vOffset(0.0f, 0.0f);
    if (HudEnv::IsSmallScreen())
        vOffset = SmallHud::IsJapanese() ? OrvexVector2f(-8.0f, -15.0f) : OrvexVector2f(0.0f, -10.0f);
    // Taking w away keeps the end of the text 92 units from the right edge however long it is:
    // with a width of 1280 and w = 100, x = 640 - 92 - 100 = 448, before the small-screen offset.
    m_vPosition = OrvexVector2f(fWidth * 0.5f - 92.0f - w + vOffset.x, fHeight * 0.5f - 160.0f + vOffset.y);
    m_pLabel->SetPosition(m_vPosition);
}

int32_t CSkyduelScoreboard::CountVisibleLabels() const { return SmallCountShownLabel(m_pLabel); }

// --- Motion-controller warning ----------------------------------------------------------------

CPS3MoveWarning::CPS3MoveWarning(int32_t iViewport) : CBaseHudComponent(iViewport)
{
    const bool bSmall = HudEnv::IsSmallScreen();
    float fScale = bSmall ? 1.3f : 1.1f;
    if (m_bSplitScreen)
        fScale = 1.5f;
    for (CSimpleLabel*& pLine : m_apLines)
    {
        pLine = SmallMakeTextLabel(32.0f, 32.0f, -13, 0, fScale);
        pLine->SetScreen(iViewport);
        SmallSetTextColour(pLine, SmallWHITE);
        // Lines, panel and icon all start transparent; SetWarning and Update bring them in.
        pLine->SetAlpha(0.0f);
    }
    if (bSmall)
        m_fPanelAlpha = 1.0f;
    m_pPanel = new CSprite2D;
    m_pPanel->SetScreen(iViewport);
    m_pPanel->SetVisible(false);
    m_pPanel->SetPriority(-10);
    m_pPanel->GetMaterial()->SetColor(OrvexColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f));
    m_pIcon = HudTextures::MakeSprite(ICON_TEXTURE, HudTextures::GetWidth(ICON_TEXTURE) * 0.8f,
                                      HudTextures::GetHeight(ICON_TEXTURE) * 0.8f, 0.0f, 0.0f, -15);
    m_pIcon->SetScreen(iViewport);
    m_pIcon->SetAlpha(0.0f);
    // The layout uses the lines, the panel and the icon, so all of them have to exist by this
    // point.
    OnViewportChanged();
}

CPS3MoveWarning::~CPS3MoveWarning()
{
    for (CSimpleLabel* pLine : m_apLines)
        delete pLine;
    delete m_pPanel;
    delete m_pIcon;
}

void CPS3MoveWarning::SetWarning(bool bOn)
{
    m_bFading = true;
    m_bWarningOn = bOn;
    // The fade starts from its far end whatever the level is now, so a repeated call with the same
    // value plays the fade again. Callers should pass changes only.
    m_fLevel = bOn ? 0.0f : 1.0f;
    ApplyVisibility();
}

void CPS3MoveWarning::ApplyVisibility()
{
    // Shown by the HUD, and not wholly transparent: a warning that is off is not drawn at all.
    const bool bVisible = m_bFadingIn && (m_bWarningOn || m_bFading);
    for (CSimpleLabel* pLine : m_apLines)
        pLine->SetVisible(bVisible);
    m_pPanel->SetVisible(bVisible);
    m_pIcon->SetVisible(bVisible);
}

void CPS3MoveWarning::Show(float /*fFadeTime*/)
{
    m_bFadingIn = true;
    ApplyVisibility();
}

void CPS3MoveWarning::Hide(float /*fFadeTime*/)
{
    m_bFadingIn = false;
    ApplyVisibility();
}

void CPS3MoveWarning::Update(float fDt)
{
    if (m_bFading)
    {
        // The level moves by one per second, so a fade takes a second. The clamp makes it land on
        // exactly 0 or 1, which the == tests below need to end the fade.
        if (fDt != 0.0f)
            m_fLevel = HudEnv::Clamp01(m_bWarningOn ? m_fLevel + fDt : m_fLevel - fDt);
        for (CSimpleLabel* pLine : m_apLines)
            pLine->SetAlpha(m_fLevel);
        m_pPanel->SetAlpha(m_fPanelAlpha * m_fLevel);
        m_pIcon->SetAlpha(m_fLevel);
        if (m_fLevel == 0.0f || m_fLevel == 1.0f)
            m_bFading = false;
        // Once a fade out has ended, this call is what hides the parts, as m_bWarningOn and
        // m_bFading are now both false.
        ApplyVisibility();
        return;
    }
    if (!m_bWarningOn)
        return;
    // The pulse starts after the fade in and changes only the icon; the text and the panel stay as
    // the fade left them. m_fPulseTime has to be above zero, and one sweep from 0.1 to 1 takes 0.9
    // of it.
    const float fStep = fDt / m_fPulseTime;
    m_fLevel = m_bPulseUp ? m_fLevel + fStep : m_fLevel - fStep;
    m_fLevel = m_fLevel < 0.1f ? 0.1f : (m_fLevel > 1.0f ? 1.0f : m_fLevel);
    // The curve keeps the icon bright for longer than a straight line would: level 0.1 gives 0.19,
    // 0.5 gives 0.75 and 1 gives 1.
    m_pIcon->SetAlpha(1.0f - (1.0f - m_fLevel) * (1.0f - m_fLevel));
    // The direction turns at both ends. The exact comparison works because the clamp above assigns
    // these same constants.
    if (m_fLevel == 1.0f || m_fLevel == 0.1f)
        m_bPulseUp = !m_bPulseUp;
}

void CPS3MoveWarning::SplitLines(const std::u16string& sText, int32_t iLines, std::u16string* asLines)
{
    const size_t uLength = sText.size();
    size_t uStart = 0;
    for (int32_t k = 0; k + 1 < iLines; ++k)
    {
        // Each cut is made at the first space at or after an equal share of the text, so words
        // stay whole and a line may be longer than its share. "ab cd ef gh" has 11 characters; in
        // two lines the search starts at 5, finds the space there and gives "ab cd" and "ef gh".
        // iLines must be at least 1; with 1 the loop does not run and the whole text is the last
        // line.
        const size_t uSpace = sText.find(u' ', uStart + uLength / static_cast<size_t>(iLines));
        if (uSpace == std::u16string::npos)
        {
            asLines[k].clear();
            uStart = 0;
            continue;
        }
        asLines[k] = sText.substr(uStart, uSpace - uStart);
        uStart = uSpace + 1;
    }
    asLines[iLines - 1] = uStart < uLength ? sText.substr(uStart) : std::u16string();
}

void CPS3MoveWarning::OnViewportChanged()
{
    const std::u16string sText = HudEnv::Caption("ES_INF_Cant_see_move");
    const float w = m_apLines[0]->GetTextWidth(sText.c_str());
    float W = 0.0f;
    float H = 0.0f;
    HudEnv::GetViewportSize(m_iViewport, W, H);
    const bool bSmall = HudEnv::IsSmallScreen();
    float x = 0.0f;
    float y = 0.0f;
    int32_t n = 1;
    if (SmallHud::HasGameType(GAME_TYPE_SINGLE_SCREEN))
        x = bSmall ? 20.0f : 40.0f;
    // Tested second, so the split-screen margin replaces the single-screen one if both bits are
    // set.
    if (SmallHud::HasGameType(GAME_TYPE_SPLIT_SCREEN))
    {
        y = 25.0f;
        x = bSmall ? 50.0f : 100.0f;
        const float fLines = w / 240.0f;
        // One line per full 240 units of text, from 1 up to LINES: a width of 600 gives 2.5 and so
        // 2 lines, a width of 200 gives 1.
        n = fLines >= static_cast<float>(LINES) ? LINES : (fLines >= 1.0f ? static_cast<int32_t>(fLines) : 1);
    }
    // The vertical middle of the text block, not its top. On a large single screen of 1280 x 720
    // it is (40 - 640 + 90, 360 - 0 - 90) = (-510, 270).
    const OrvexVector2f o(x - W * 0.5f + 90.0f, H * 0.5f - y - 90.0f);
    SplitLines(sText, n, m_asLines);
    // Empties the lines that are not used, so that text from an earlier layout with more lines
    // does not stay on screen.
    for (int32_t k = n; k < LINES; ++k)
        m_asLines[k].clear();
    const float h = m_apLines[0]->GetHeight() + 5.0f;
    const float T = h * static_cast<float>(n);
    // The least text width of the panel; a longer line widens it in the loop below.
    float M = 240.0f;
    for (int32_t k = 0; k < LINES; ++k)
    {
        m_apLines[k]->SetText(m_asLines[k].c_str());
        if (k >= n)
            continue;
        m_apLines[k]->SetScreen(m_iViewport);
        // Stacks the lines evenly about o.y, the first on top. With two lines and h = 35, T is 70
        // and they sit at o.y + 17.5 and o.y - 17.5.
        m_apLines[k]->SetPosition(OrvexVector2f(o.x - 15.0f, o.y + T * 0.5f - static_cast<float>(k) * h - h * 0.5f));
        const float fWidth = m_apLines[k]->GetTextWidth(m_asLines[k].c_str());
        M = fWidth > M ? fWidth : M;
    }
    // Sized only now, because M is the widest line after the loop. The panel makes room for the
    // icon beside the text.
    m_pPanel->SetSize(m_pIcon->GetWidth() + M + 30.0f, T + 50.0f);
    m_pPanel->SetScreen(m_iViewport);
    m_pPanel->SetPosition(o.x + M * 0.5f, o.y);
    m_pIcon->SetScreen(m_iViewport);
    // The icon goes past the widest line, at o.x + M + 10: with M = 240 that is o.x + 250.
    m_pIcon->SetPosition(o.x + M * 0.5f + M * 0.5f + 10.0f, o.y);
}
