/*
 * Shows a movie's subtitles in one text box, a page of lines at a time. The constructor loads the
 * entries and sizes the box; Update then runs the timers, turns or hides pages and hands the next
 * entry to StartEntry once the movie time has passed its beginning. StartEntry sets the page count
 * and timers that Update works from. Entries are taken in list order and never revisited, so the
 * list has to be sorted by beginning.
 */
#include "Game/Video/Subtitles.h"

#include "Game/GlobalData/FontManager.h"
#include "Game/GlobalData/GlobalData.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/InterfaceManager/Simple/SimpleScrollableTextBox.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Screen.h"
#include "OrvexEngine/Interface/Managers/TextManager/TextManager.h"
#include "OrvexEngine/Interface/Math/ColorRGBA.h"
#include "OrvexEngine/Interface/Math/Vector2f.h"
#include "OrvexEngine/Interface/Objects/2D/Font.h"
#include "OrvexEngine/Interface/Useful/OrvexWideString.h"
#include "OrvexEngine/Interface/Useful/Report.h"

#include <cmath>
#include <string>

CSubtitles::CSubtitles(const char* szFileName) : m_sFileName(szFileName)
{
    CXMLConfigLoader::LoadXMLMovieSubtitles(m_sFileName.GetBuffer(), m_vEntries);

    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    CFontManager* pFonts = pGlobalData ? pGlobalData->GetFontManager() : nullptr;
    CFont* pFont = pFonts ? pFonts->GetFont(0) : nullptr;
    float fScreenWidth = 0.0f;
    float fScreenHeight = 0.0f;
    COrvexEngine* pEngine = GetOrvexEngine();
    CRenderManager* pRender = pEngine ? pEngine->GetRenderManager() : nullptr;
    // The screen count is checked before screen 0 is asked for; without a screen, width and height
    // stay 0.
    if (CScreen* pScreen = pRender && pRender->GetScreenCount() > 0 ? pRender->GetScreen(0) : nullptr)
    {
        fScreenWidth = pScreen->GetWidth();
        fScreenHeight = pScreen->GetHeight();
    }
    // A line of the box is a line of the font at the subtitles' scale, so that the box shows
    // three of them.
    const float fFontHeight = pFont && pFont->GetHeight() > 0 ? static_cast<float>(pFont->GetHeight()) : FALLBACK_LINE_HEIGHT;
    const float fLineHeight = fFontHeight * TEXT_SCALE;
    // Half a pixel more, so that rounding never takes the third line away.
    m_pTextBox = new CSimpleScrollableTextBox(WIDTH_SHARE * fScreenWidth, PAGE_LINES * fLineHeight + 0.5f, pFont, TEXT_SCALE);
    m_pTextBox->SetExtraLines(EXTRA_LINES);
    m_pTextBox->SetTextColor(OrvexColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f));
    m_pTextBox->SetPriority(PRIORITY);
    m_pTextBox->SetVisible(false);
    m_pTextBox->SetLineSpacing(LINE_SPACING);
    m_pTextBox->SetHorizontalAlignment(ALIGN_CENTRE);
    // With a line height of 24 and a screen height of 720, three lines give y = 72 - 360 = -288.
    m_pTextBox->SetPosition(OrvexVector2f(0.0f, PAGE_LINES * fLineHeight - 0.5f * fScreenHeight));
    m_pTextBox->SetScale(TEXT_SCALE);
}

CSubtitles::~CSubtitles() { delete m_pTextBox; }

void CSubtitles::Update(float fDt, float fMovieTime)
{
    // Both timers run on the frame time, while the start of an entry follows the movie time.
    m_fTimeLeft -= fDt;
    m_fPageTimer -= fDt;
    if (m_bShowing && m_fPageTimer < 0.0f)
    {
        ++m_iPage;
        // A single page, or a text with no lines, ends here at its first timeout, because m_iPage
        // becomes 1.
        if (m_iPage >= m_iPageCount)
        {
            m_bShowing = false;
            m_pTextBox->SetVisible(false);
        }
        else
        {
            for (int i = 0; i < PAGE_LINES; ++i)
                m_pTextBox->ScrollDown();
            // The last page gets whatever is left of the entry's time, which absorbs the frame
            // overshoot of earlier page turns and ends the text with its entry.
            m_fPageTimer = m_iPage == m_iPageCount - 1 ? m_fTimeLeft : m_fPageTime;
        }
    }
    const int iNext = m_iCurrentEntry + 1;
    if (iNext >= m_vEntries.GetCount())
        return;
    // At most one entry starts per call, so after a jump in movie time the skipped ones follow one
    // per update. A new entry replaces the text still showing.
    if (fMovieTime > m_vEntries[iNext].m_fBegin)
        StartEntry(iNext);
}

void CSubtitles::StartEntry(int iEntry)
{
    const SSubtitle& entry = m_vEntries[iEntry];
    m_iCurrentEntry = iEntry;
    ++m_iStarted;
    m_fTimeLeft = entry.m_fEnd - entry.m_fBegin;
    m_bShowing = true;
    // The previous entry may have left the box scrolled to a later page.
    m_pTextBox->ResetScroll();
    COrvexEngine* pEngine = GetOrvexEngine();
    CTextManager* pTexts = pEngine ? pEngine->GetTextManager() : nullptr;
    const char16_t* szText = pTexts ? pTexts->GetText(entry.m_sId.GetBuffer()) : nullptr;
    // Declared outside the block because szText may point into it until SetText has been called.
    std::u16string sKey;
    if (!szText)
    {
        // A key the tables lack shows as itself.
        ORVEX_REPORT("CSubtitles::Update", "no text for the subtitle key %s of %s", entry.m_sId.GetBuffer(),
                     m_sFileName.GetBuffer());
        for (const char* p = entry.m_sId.GetBuffer(); *p; ++p)
            sKey += static_cast<char16_t>(static_cast<unsigned char>(*p));
        szText = sKey.c_str();
    }
    m_pTextBox->SetText(szText, u'\n');
    m_pTextBox->SetVisible(true);
    m_iPage = 0;
    // The line counts depend on the text, so they are read only after SetText.
    const int iLines = m_pTextBox->GetTotalLineCount();
    const int iShown = m_pTextBox->GetShownLineCount();
    // Rounds up: 7 lines at 3 per page give (7 + 2) / 3 = 3 pages.
    m_iPageCount = (iLines + PAGE_LINES - 1) / PAGE_LINES;
    // Each full page gets its share of the time by lines: 7 lines over 7 seconds with 3 shown give
    // 3 seconds a page, leaving about 1 for the last. The test for 0 lines avoids a division by
    // zero.
    m_fPageTime = iLines > 0 ? m_fTimeLeft * (static_cast<float>(iShown) / static_cast<float>(iLines)) : m_fTimeLeft;
    m_fPageTimer = m_iPageCount > 1 ? m_fPageTime : m_fTimeLeft;
}
