/*
 * Announces an objective as a title over a block of text and drives its blinking, countdown and
 * fade. ShowObjective fills both labels, restarts the time and the blink, and reports the status
 * read from the title key. Update then runs the display frame by frame: blink first, then the
 * countdown, then the fade from the base class. The title's alpha is the product of the fade alpha
 * and the eased blink phase, so both effects can run at once.
 */
#include "Game/Hud/Objectives.h"

#include "Game/GlobalData/FontManager.h"
#include "Game/GlobalData/GlobalData.h"
#include "OrvexEngine/Interface/Managers/InterfaceManager/Simple/SimpleLabel.h"
#include "OrvexEngine/Interface/Managers/InterfaceManager/Simple/SimpleTextBox.h"
#include "OrvexEngine/Interface/Math/ColorRGBA.h"
#include "OrvexEngine/Interface/Math/Vector2f.h"
#include "OrvexEngine/Interface/Objects/2D/Font.h"
#include "OrvexEngine/Interface/Objects/2D/Text2D.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr int32_t OBJECTIVES_PRIORITY = 15;
constexpr float TEXT_WIDTH = 300.0f;
constexpr float TEXT_HEIGHT = 400.0f;
const OrvexColorRGBAf TITLE_COLOUR(0.88f, 0.29f, 0.16f, 1.0f);

struct SStatusKey
{
    const char* m_szKey;
    int32_t m_iStatus;
};
// Normal and bonus objectives share a status, so listeners of the status event cannot tell them
// apart.
constexpr SStatusKey STATUS_KEYS[] = {
    {"STR_INF_Obj_New", CObjectives::STATUS_NEW},
    {"STR_INF_Obj_Bonus_New", CObjectives::STATUS_NEW},
    {"STR_INF_Obj_Success", CObjectives::STATUS_COMPLETED},
    {"STR_INF_Obj_Bonus_Success", CObjectives::STATUS_COMPLETED},
};
} // namespace

// Compares the whole key, case included, with each row; a null key matches no row and ends at -1.
int32_t CObjectives::StatusOfKey(const char* szTitleKey)
{
    for (const SStatusKey& key : STATUS_KEYS)
        if (szTitleKey && std::strcmp(szTitleKey, key.m_szKey) == 0)
            return key.m_iStatus;
    return -1;
}

float CObjectives::Ease(float x) { return x < 0.5f ? 2.0f * x * x : 1.0f - 2.0f * (x - 1.0f) * (x - 1.0f); }

CObjectives::CObjectives() : CBaseHudComponent(0)
{
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    CFontManager* pFonts = pGlobalData ? pGlobalData->GetFontManager() : nullptr;
    // Without global data or a font manager the font stays null, and ShowObjective then counts its
    // height as 0.
    m_pFont = pFonts ? pFonts->GetFont(0) : nullptr;
    m_pTitle = HudTextures::MakeLabel(0, 400.0f, 100.0f, 0.0f, PANEL_Y + TITLE_Y, OBJECTIVES_PRIORITY);
    m_pTitle->SetAlignment(1);
    if (m_pTitle->GetText2D())
        m_pTitle->GetText2D()->SetColor(TITLE_COLOUR);
    CSimpleTextBox::SDesc desc;
    desc.m_fWidth = TEXT_WIDTH;
    desc.m_fHeight = TEXT_HEIGHT;
    desc.m_pFont = m_pFont;
    m_pTextBox = new CSimpleTextBox(desc);
    m_pTextBox->SetHorizontalAlignment(1);
    m_pTextBox->SetLineSpacing(3.0f);
    m_pTextBox->SetTextColor(OrvexColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f));
    m_pTextBox->SetPriority(OBJECTIVES_PRIORITY);
    m_pTextBox->SetVisible(false);
    if (HudEnv::IsSmallScreen())
    {
        m_pTitle->SetTextScale(1.3f);
        m_pTextBox->SetScale(1.3f);
    }
    // Must come after both labels are created, because SetViewport uses them without a null check.
    SetViewport(0);
}

CObjectives::~CObjectives()
{
    m_StatusEvent.Unbind();
    delete m_pTitle;
    delete m_pTextBox;
}

void CObjectives::SetViewport(int32_t iViewport)
{
    m_iViewport = iViewport;
    m_pTitle->SetScreen(iViewport);
    m_pTextBox->SetScreen(iViewport);
}

// Copies both keys, so the caller's strings need not outlive the call. A null key is stored as an
// empty string.
void CObjectives::ShowObjective(const char* szTitleKey, float fTime, const char* szTextKey)
{
    const float fLift = m_bLetterboxed ? LETTERBOX_LIFT : 0.0f;
    // The difference between these two is the time already shown, which Update compares with
    // BLINK_TIME.
    m_fTimeLeft = m_fTotalTime = fTime;
    m_bActive = true;
    m_sKey = szTitleKey ? szTitleKey : "";
    m_sSecondKey = szTextKey ? szTextKey : "";
    const bool bHasText = szTextKey != nullptr;
    if (bHasText)
        m_sText = HudEnv::Caption(szTextKey);
    const int32_t iStatus = StatusOfKey(m_sKey.c_str());
    // Listeners run after the keys and the time are set but before the labels receive the new
    // text.
    if (iStatus >= 0)
        m_StatusEvent.Call(iStatus);
    m_bHasTitle = !m_sKey.empty();
    const float fFontHeight = m_pFont ? static_cast<float>(m_pFont->GetHeight()) : 0.0f;
    // The title normally sits at 200 + 160 = 360; with the letterbox lift it moves to 200 + 90 =
    // 290.
    const float fTitleY = TITLE_Y - fLift;
    m_pTitle->SetPosition(OrvexVector2f(0.0f, PANEL_Y + fTitleY));
    if (m_bHasTitle)
    {
        m_pTitle->SetSize(OrvexVector2f(TEXT_WIDTH, fFontHeight));
        m_pTitle->SetText(HudEnv::Caption(m_sKey.c_str()).c_str());
        m_pTitle->SetVisible(true);
    }
    if (bHasText)
    {
        m_pTextBox->SetSize(OrvexVector2f(TEXT_WIDTH, TEXT_HEIGHT));
        m_pTextBox->SetText(m_sText.c_str(), u'\n');
        m_pTextBox->SetVisible(true);
        // The 200 equals half of TEXT_HEIGHT, so change them together. With a font height of 20
        // and no lift, y is 360 - 10 - 200 - 3 = 147.
        m_pTextBox->SetPosition(OrvexVector2f(0.0f, PANEL_Y + fTitleY - 0.5f * fFontHeight - 200.0f - 3.0f));
    }
    m_bBlinking = true;
    m_fBlinkPhase = 0.0f;
    OrvexRunLog("%s: %s %s", GetLogName(), m_sKey.c_str(), m_sSecondKey.c_str());
}

// Sets the alpha in the text's colour as well as on the label; the colour part is skipped while
// the label has no text object.
void CObjectives::ApplyTitleAlpha(float fAlpha)
{
    if (m_pTitle->GetText2D())
        m_pTitle->GetText2D()->SetColor(OrvexColorRGBAf(TITLE_COLOUR.r, TITLE_COLOUR.g, TITLE_COLOUR.b, fAlpha));
    m_pTitle->SetAlpha(fAlpha);
}

void CObjectives::Update(float fDt)
{
    if (m_bBlinking)
    {
        if (m_bActive)
        {
            if (m_bBlinkDown)
            {
                // At 1.5 per second, falling from 1 to 0.3 takes about 0.47 s, and the first rise
                // from 0 to 1 about 0.67 s.
                m_fBlinkPhase -= BLINK_SPEED * fDt;
                if (m_fBlinkPhase <= BLINK_LOW)
                {
                    m_fBlinkPhase = BLINK_LOW;
                    m_bBlinkDown = false;
                }
            }
            else
            {
                m_fBlinkPhase += BLINK_SPEED * fDt;
                if (m_fBlinkPhase >= 1.0f)
                {
                    m_fBlinkPhase = 1.0f;
                    m_bBlinkDown = true;
                }
            }
            ApplyTitleAlpha(m_fAlpha * Ease(m_fBlinkPhase));
        }
        // Elapsed time comes from the countdown, so a fade that halts the countdown also prolongs
        // the blinking.
        if (m_fTotalTime - m_fTimeLeft > BLINK_TIME)
        {
            m_bBlinking = false;
            m_fBlinkPhase = 1.0f;
            ApplyTitleAlpha(m_fAlpha);
        }
    }
    // The frame that brings the time to zero or below still shows the labels; the next Update
    // hides them.
    if (m_fTimeLeft > 0.0f)
    {
        if (!m_bFadingIn && !m_bFadingOut)
            m_fTimeLeft -= fDt;
    }
    else if (m_bActive)
    {
        m_bActive = false;
        m_pTextBox->SetVisible(false);
        m_pTitle->SetVisible(false);
    }
    if (AdvanceAlpha(fDt))
    {
        m_pTextBox->SetTextColor(OrvexColorRGBAf(1.0f, 1.0f, 1.0f, m_fAlpha));
        // Keeps the blink factor during a fade. After blinking the phase is 1 and Ease gives 1,
        // leaving the fade alpha alone.
        ApplyTitleAlpha(m_fAlpha * Ease(m_fBlinkPhase));
    }
}

int32_t CObjectives::CountVisibleLabels() const
{
    return (m_pTitle->IsVisible() ? 1 : 0) + (m_pTextBox->IsVisible() ? 1 : 0);
}
