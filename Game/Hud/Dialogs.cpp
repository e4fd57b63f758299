/*
 * Shows a timed line of speech page by page, and a separate turn-back warning. ShowDialog stores
 * the line, counts its pages and lays out the first; Update then compares the time left with a
 * threshold worked out from the lines already shown, and scrolls the text box when a page is used
 * up. Layout places text, speaker and background together from the number of empty lines on the
 * page, so it runs again when that number, the viewport or the letterbox changes. The dialogue and
 * the warning exclude each other when either is being shown.
 */
#include "Game/Hud/Dialogs.h"

#include "Game/GlobalData/FontManager.h"
#include "Game/GlobalData/GlobalData.h"
#include "OrvexEngine/Interface/Managers/InterfaceManager/Simple/SimpleLabel.h"
#include "OrvexEngine/Interface/Managers/InterfaceManager/Simple/SimpleScrollableTextBox.h"
#include "OrvexEngine/Interface/Math/ColorRGBA.h"
#include "OrvexEngine/Interface/Math/Vector2f.h"
#include "OrvexEngine/Interface/Objects/2D/Font.h"
#include "OrvexEngine/Interface/Objects/2D/Material.h"
#include "OrvexEngine/Interface/Objects/2D/Sprite2D.h"
#include "OrvexEngine/Interface/Objects/2D/Text2D.h"
#include "OrvexEngine/Interface/Useful/OrvexWideString.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"

#include <algorithm>

namespace
{
constexpr int32_t DIALOG_PRIORITY = 9;
constexpr int32_t DIALOG_BACKGROUND_PRIORITY = 10;
constexpr float SPEAKER_GREY = 0.716f;
constexpr float WARNING_SCALE = 1.15f;
// Line height of a font that draws nothing, so the layout stays finite.
constexpr float FALLBACK_LINE_HEIGHT = 20.0f;
} // namespace

// The layout heights here derive from this value. A missing font and a font of height 0 both end
// in the fallback, so the divisions and offsets keep a usable line height.
float CDialogs::GetLineHeight() const
{
    const float fHeight = m_pFont ? static_cast<float>(m_pFont->GetHeight()) : 0.0f;
    return (fHeight > 0.0f ? fHeight : FALLBACK_LINE_HEIGHT) * m_fScale;
}

CDialogs::CDialogs() : CBaseHudComponent(0)
{
    // The size must be known before the widgets are made, since their widths are shares of it: at
    // 1280 the text box is 1280 * 0.484375 = 620 wide and the background 640.
    HudEnv::GetViewportSize(0, m_fViewportWidth, m_fViewportHeight);
    m_fBackgroundAlpha = HudEnv::IsSmallScreen() ? 0.75f : 0.5f;
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    CFontManager* pFonts = pGlobalData ? pGlobalData->GetFontManager() : nullptr;
    m_pFont = pFonts ? pFonts->GetFont(0) : nullptr;
    const float h = GetLineHeight();
    const bool bJapanese = CFontManager::GetSubtitlesLanguage() == CFontManager::LANGUAGE_JAPANESE;

    m_pTextBox = new CSimpleScrollableTextBox(m_fViewportWidth * TEXT_BOX_WIDTH_SHARE, PAGE_LINES * h, m_pFont, 1.0f);
    m_pTextBox->SetTextColor(OrvexColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f));
    m_pTextBox->SetPriority(DIALOG_PRIORITY);
    m_pTextBox->SetExtraLines(PAGE_LINES);
    // Japanese text has no spaces between words, so wrapping by words would find no place to break
    // a line.
    if (bJapanese)
        m_pTextBox->SetWrapByWords(false);

    m_pWarningLabel = HudTextures::MakeLabel(0, m_fViewportWidth, h, 0.0f, 0.0f, DIALOG_PRIORITY);
    m_pWarningLabel->SetTextScale(WARNING_SCALE);
    // With two labels, ShowDialog splits the speaker's name into two rows and Layout makes room
    // for both.
    const int32_t iSpeakers = bJapanese && HudEnv::IsSmallScreen() ? 2 : 1;
    for (int32_t i = 0; i < iSpeakers; ++i)
    {
        CSimpleLabel* pLabel = HudTextures::MakeLabel(0, m_fViewportWidth * TEXT_BOX_WIDTH_SHARE, h, 0.0f, 0.0f, DIALOG_PRIORITY);
        pLabel->SetAlignment(0);
        m_SpeakerLabels.PushBack(pLabel);
    }
    m_pBackground = HudTextures::MakeSprite("fake", m_fViewportWidth * TEXT_BOX_WIDTH_SHARE + 20.0f, h + 10.0f, 0.0f, 0.0f,
                                            DIALOG_BACKGROUND_PRIORITY);
    m_pBackground->GetMaterial()->SetColor(OrvexColorRGBAf(0.0f, 0.0f, 0.0f, m_fBackgroundAlpha));
    m_pTextBox->SetVisible(false);
    // Comes last because it touches every widget created above and lays them out.
    SetViewport(0);
}

CDialogs::~CDialogs()
{
    delete m_pBackground;
    delete m_pTextBox;
    delete m_pWarningLabel;
    for (int32_t i = 0; i < m_SpeakerLabels.GetCount(); ++i)
        delete m_SpeakerLabels[i];
}

void CDialogs::SetViewport(int32_t iViewport)
{
    m_iViewport = iViewport;
    HudEnv::GetViewportSize(iViewport, m_fViewportWidth, m_fViewportHeight);
    m_pTextBox->SetScreen(iViewport);
    m_pWarningLabel->SetScreen(iViewport);
    for (int32_t i = 0; i < m_SpeakerLabels.GetCount(); ++i)
        m_SpeakerLabels[i]->SetScreen(iViewport);
    m_pBackground->SetScreen(iViewport);
    PlaceWarning();
    // The current page is kept; its empty lines are the page's end minus the line count. Page 2 of
    // a text of 5 lines has 2 * 3 - 5 = 1.
    Layout(std::max(0, PAGE_LINES * m_iPage - m_pTextBox->GetLineCount()));
}

void CDialogs::PlaceWarning()
{
    const float h = GetLineHeight();
    // At a viewport height of 720 and a line height of 20, y is 360 - 10 - 43.2 - 5 = 301.8, just
    // below the top edge.
    m_pWarningLabel->SetPosition(
        OrvexVector2f(0.0f, 0.5f * m_fViewportHeight - 0.5f * h - 0.06f * m_fViewportHeight - 5.0f));
}

// iEmpty is the number of unused lines at the bottom of the page. The box sinks by a third of its
// height for each, so the last line with text stays at the same height on the screen. With H = 60,
// a viewport height of 720 and an offset of 40, the box's y is -290 for a full page and -310 for
// one empty line.
void CDialogs::Layout(int32_t iEmpty)
{
    const float h = GetLineHeight();
    const float H = m_pTextBox->GetHeight();
    const int32_t n = m_SpeakerLabels.GetCount();
    const OrvexVector2f vBox(-5.0f, (H - m_fViewportHeight) * 0.5f + m_fBottomOffset - H / 3.0f * static_cast<float>(iEmpty));
    m_pTextBox->SetPosition(vBox);
    const float fBackHeight = static_cast<float>(n + PAGE_LINES) * h - static_cast<float>(iEmpty) * h + 30.0f;
    m_pBackground->SetSize(m_pBackground->GetWidth(), fBackHeight);
    const float L = n > 0 ? m_SpeakerLabels[0]->GetHeight() : h;
    m_pBackground->SetPosition(vBox.x + 5.0f, vBox.y + L * static_cast<float>(n) + (H - fBackHeight) * 0.5f + 16.0f);
    // Label 0 is the topmost row, so the two halves of a split name read downwards.
    for (int32_t j = 0; j < n; ++j)
        m_SpeakerLabels[j]->SetPosition(OrvexVector2f(vBox.x, vBox.y + L * static_cast<float>(n - j) + h + 10.0f));
}

void CDialogs::ShowDialog(const char16_t* szSpeaker, const char16_t* szText, float fTime)
{
    m_fBottomOffset = m_bLetterboxed ? 0.12f * m_fViewportHeight + 5.0f : 40.0f;
    m_bDialogShown = true;
    m_sText = szText ? szText : u"";
    m_sSpeaker = szSpeaker ? szSpeaker : u"";
    m_fTimeLeft = m_fTotalTime = fTime;
    m_iPage = 1;

    m_pTextBox->ResetScroll();
    m_pTextBox->SetText(m_sText.c_str(), u'\n');
    // An earlier text may have hidden the third line for a short last page, so all lines are
    // switched on again.
    for (int32_t i = 0; i < PAGE_LINES; ++i)
        m_pTextBox->SetVisibleLine(true, i);
    const int32_t n = m_SpeakerLabels.GetCount();
    if (n == 1)
        m_SpeakerLabels[0]->SetText(m_sSpeaker.c_str());
    else if (n == 2)
    {
        // Halves in UTF-16 units, the second taking the odd one.
        const size_t uHalf = m_sSpeaker.size() / 2;
        m_SpeakerLabels[0]->SetText(m_sSpeaker.substr(0, uHalf).c_str());
        m_SpeakerLabels[1]->SetText(m_sSpeaker.substr(uHalf).c_str());
    }

    const int32_t iLines = m_pTextBox->GetLineCount();
    // Rounds up: 7 lines give (7 + 2) / 3 = 3 pages, and an empty text gives 0.
    m_iPageCount = (iLines + PAGE_LINES - 1) / PAGE_LINES;
    // True when the last of several pages would hold a single line: 7 lines give (7 - 4) % 3 = 0,
    // while 5 give 1. A text of one line is left out by the first test.
    m_bShortLastPage = iLines >= 4 && (iLines - 4) % PAGE_LINES == 0;
    int32_t iEmpty = std::max(0, PAGE_LINES * m_iPage - iLines);
    for (int32_t i = 0; i < n; ++i)
        m_SpeakerLabels[i]->SetVisible(true);
    m_pTextBox->SetVisible(true);
    m_pBackground->SetVisible(true);
    // On page 1 this holds for a text of 4 lines, which is shown as 2 and 2 instead of 3 and 1.
    if (m_bShortLastPage && m_iPageCount == m_iPage + 1)
    {
        m_pTextBox->SetVisibleLine(false, PAGE_LINES - 1);
        iEmpty = 1;
    }
    Layout(iEmpty);
    m_pWarningLabel->SetVisible(false);
    // The new text takes the component's present alpha, which may be partway through a fade.
    ApplyFadeColours();
    OrvexRunLog("dialogue display: %s: %s, %d pages", OrvexWideString::ToUtf8(m_sSpeaker.c_str()).c_str(),
                OrvexWideString::ToUtf8(m_sText.c_str()).c_str(), static_cast<int>(m_iPageCount));
}

// Hiding leaves the line's time running, so IsBusy can stay true until Update finds that time used
// up.
void CDialogs::HideDialog()
{
    if (!m_bDialogShown)
        return;
    m_pTextBox->SetVisible(false);
    m_pBackground->SetVisible(false);
    for (int32_t i = 0; i < m_SpeakerLabels.GetCount(); ++i)
        m_SpeakerLabels[i]->SetVisible(false);
    m_bDialogShown = false;
}

bool CDialogs::IsBusy() const { return m_pBackground->IsVisible() || m_bBusy; }

// The warning is not touched here. SetTurnBackZone reads this flag when the zone changes, so the
// letterbox has to be set before the zone for the warning to appear.
void CDialogs::SetLetterboxed(bool bLetterboxed)
{
    m_bLetterboxed = bLetterboxed;
    m_fBottomOffset = m_bLetterboxed ? 0.12f * m_fViewportHeight + 5.0f : 40.0f;
    Layout(std::max(0, PAGE_LINES * m_iPage - m_pTextBox->GetLineCount() - 1));
}

void CDialogs::SetTurnBackZone(int32_t iZone)
{
    if (iZone == m_iZone)
        return;
    m_iZone = iZone;
    // Values outside 0 to 3 leave the label as it was.
    if (iZone > 3 || iZone < 0)
        return;
    if (iZone == 0)
    {
        m_pWarningLabel->SetVisible(false);
        return;
    }
    // The spoken line has precedence: the zone is stored, but no warning is put up over a
    // dialogue.
    if (m_bDialogShown)
        return;
    m_pWarningLabel->SetText(HudEnv::Caption(iZone == 1 ? "STR_TUT_Inf_Descending" : "STR_TUT_Inf_Returning").c_str());
    m_pWarningLabel->SetVisible(m_bLetterboxed);
}

void CDialogs::ApplyFadeColours()
{
    m_pTextBox->SetTextColor(OrvexColorRGBAf(1.0f, 1.0f, 1.0f, m_fAlpha));
    m_pWarningLabel->SetAlpha(m_fAlpha);
    for (int32_t i = 0; i < m_SpeakerLabels.GetCount(); ++i)
    {
        if (m_SpeakerLabels[i]->GetText2D())
            m_SpeakerLabels[i]->GetText2D()->SetColor(OrvexColorRGBAf(SPEAKER_GREY, SPEAKER_GREY, SPEAKER_GREY, m_fAlpha));
        m_SpeakerLabels[i]->SetAlpha(m_fAlpha);
    }
    // The two alphas multiply, so the box keeps its translucency during a fade: 0.5 at half fade
    // gives 0.25.
    m_pBackground->SetAlpha(m_fBackgroundAlpha * m_fAlpha);
}

void CDialogs::Update(float fDt)
{
    if (m_fTimeLeft > 0.0f)
    {
        m_bBusy = true;
        const int32_t iLines = m_pTextBox->GetLineCount();
        const int32_t p = m_iPage;
        const int32_t e = PAGE_LINES * p;
        // An empty text has no lines; 1 keeps the divisor from being zero.
        const float fLines = static_cast<float>(std::max(1, iLines));
        // The page turns once the time left falls below this. For 5 lines over 10 s, page 1 has
        // shown 3 lines, so the threshold is (1 - 3/5) * 10 = 4 s; page 2 reaches the end of the
        // text and gets 0, which stops further turns.
        float fThreshold;
        // One line fewer than a full page counts as shown here. For 4 lines over 10 s the
        // threshold is (1 - 2/4) * 10 * 0.8 = 4 s, so the first page stays for 6 s and the last
        // for 4 s.
        if (m_bShortLastPage && m_iPageCount == p + 1)
            fThreshold = (1.0f - static_cast<float>(e - 1) / fLines) * m_fTotalTime * SHORT_PAGES_SHARE;
        else if (m_bShortLastPage && m_iPageCount == p)
            fThreshold = 0.0f;
        else
            fThreshold = (1.0f - static_cast<float>(e - std::max(0, e - iLines)) / fLines) * m_fTotalTime;
        if (fThreshold > m_fTimeLeft)
        {
            int32_t iEmpty;
            if (m_bShortLastPage && m_iPageCount == p + 1)
            {
                // Two steps, not three: the page before showed two new lines, and a third step
                // would skip one unread.
                m_pTextBox->ScrollDown();
                m_pTextBox->ScrollDown();
                m_pTextBox->SetVisibleLine(true, PAGE_LINES - 1);
                iEmpty = 1;
            }
            else
            {
                for (int32_t i = 0; i < PAGE_LINES; ++i)
                    m_pTextBox->ScrollDown();
                // This is the next page's end minus the line count, as m_iPage has not been raised
                // yet: from page 1 of 5 lines, 3 - 5 + 3 = 1.
                iEmpty = PAGE_LINES * p - iLines + PAGE_LINES;
            }
            ++m_iPage;
            // A full page follows another full page, so the layout already fits.
            if (iEmpty > 0)
                Layout(iEmpty);
        }
        if (!m_bFadingIn && !m_bFadingOut)
            m_fTimeLeft -= fDt;
    }
    else
        m_bBusy = false;

    if (AdvanceAlpha(fDt))
        ApplyFadeColours();
}

int32_t CDialogs::CountVisibleSprites() const
{
    CSprite2D* const apSprites[] = {m_pBackground};
    return CountShown(apSprites, 1);
}

// The text box counts as one label however many lines it shows.
int32_t CDialogs::CountVisibleLabels() const
{
    int32_t iCount = (m_pTextBox->IsVisible() ? 1 : 0) + (m_pWarningLabel->IsVisible() ? 1 : 0);
    for (int32_t i = 0; i < m_SpeakerLabels.GetCount(); ++i)
        iCount += m_SpeakerLabels[i]->IsVisible() ? 1 : 0;
    return iCount;
}
