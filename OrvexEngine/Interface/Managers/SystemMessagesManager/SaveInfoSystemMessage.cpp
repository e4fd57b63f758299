/*
 * Shows a fading indicator made of three sprites, a caption and a text broken into centred lines.
 * Show and Hide only choose the direction of the fade; Update moves the level, turns it into one
 * alpha for all overlays and settles the state at either end. Something must therefore keep
 * calling Update for a fade to finish. The table's lock guards the lines, overlays and level,
 * while the atomic state is also read without it by the blocking calls.
 */
#include "OrvexEngine/Interface/Managers/SystemMessagesManager/SaveInfoSystemMessage.h"

#include "OrvexEngine/Interface/Managers/OSManager/OSManager.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlaySprite2D.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlayText2D.h"
#include "OrvexEngine/Interface/Objects/2D/Texture.h"
#include "Platform/Win32/CriticalSection.h"

namespace
{
// Reference units.
constexpr float BACKGROUND_Y = 20.0f;
constexpr float CAPTION_AREA_WIDTH = 100.0f;
constexpr float CAPTION_AREA_HEIGHT = 50.0f;
constexpr float LINE_AREA_WIDTH = 500.0f;
constexpr float LINE_AREA_HEIGHT = 250.0f;
constexpr char16_t BLANK = u' ';
constexpr char16_t LINE_FEED = u'\n';

// Index of the first unit equal to c at or after iFrom, or -1.
int32_t FindFrom(const OrvexWideString& sText, char16_t c, int32_t iFrom)
{
    for (int32_t i = iFrom; i < sText.GetLength(); ++i)
        if (sText[i] == c)
            return i;
    return -1;
}

COverlayText2D* NewHiddenText(CFont* pFont, int32_t iHorizontal, float fAreaWidth, float fAreaHeight)
{
    COverlayText2D* pText = new COverlayText2D(pFont);
    pText->SetPriority(OVERLAY_PRIORITY_SAVING_TEXT);
    pText->SetAlignment(iHorizontal, COverlayText2D::ALIGN_CENTER);
    pText->SetAreaSize(fAreaWidth, fAreaHeight);
    pText->SetColor(OrvexColorRGBA(255, 255, 255, 0));
    pText->SetVisible(false);
    return pText;
}

// Transparent until the first fade step, like the texts, so that Show never flashes a sprite.
COverlaySprite2D* NewHiddenSprite(int32_t iPriority, float fX, float fY)
{
    COverlaySprite2D* pSprite = new COverlaySprite2D;
    pSprite->SetPriority(iPriority);
    pSprite->SetPosition(fX, fY);
    pSprite->GetMaterial().SetColor(OrvexColorRGBAf(1.0f, 1.0f, 1.0f, 0.0f));
    pSprite->SetVisible(false);
    return pSprite;
}

// The colour is read back as fractions of 1 and written as bytes. Adding 0.5 rounds to the nearest
// byte, so repeated fade steps do not darken the text by truncation.
void SetTextAlpha(COverlayText2D* pText, int32_t iAlpha)
{
    const OrvexColorRGBAf color = pText->GetColor();
    pText->SetColor(OrvexColorRGBA(static_cast<uint8_t>(color.r * 255.0f + 0.5f), static_cast<uint8_t>(color.g * 255.0f + 0.5f),
                                   static_cast<uint8_t>(color.b * 255.0f + 0.5f), static_cast<uint8_t>(iAlpha)));
}

void SetSpriteAlpha(COverlaySprite2D* pSprite, float fAlpha)
{
    OrvexColorRGBAf color = pSprite->GetMaterial().GetColor();
    color.a = fAlpha;
    pSprite->GetMaterial().SetColor(color);
}
} // namespace

CSaveInfoSystemMessage::CSaveInfoSystemMessage(const char16_t* szText, const char16_t* szCaption, CFont* pFont)
    : m_sText(szText), m_vLines(5, 1.5f), m_vLineTexts(5, 1.5f), m_pFont(pFont)
{
    const float fReferenceHeight = COverlayRenderer::GetReferenceSize().y;
    m_pBackgroundSprite = NewHiddenSprite(OVERLAY_PRIORITY_SAVING_BACKGROUND, 0.0f, BACKGROUND_Y);
    m_pTurningSprite = NewHiddenSprite(OVERLAY_PRIORITY_SAVING_ICON, 0.0f, 0.0f);
    // Half the height less a third of it is a sixth: a reference height of 720 puts the sprite at
    // 120.
    m_pSecondSprite = NewHiddenSprite(OVERLAY_PRIORITY_SAVING_ICON, 0.0f, fReferenceHeight / 2.0f - fReferenceHeight / 3.0f);
    m_pCaption = NewHiddenText(pFont, COverlayText2D::ALIGN_LEFT_OR_TOP, CAPTION_AREA_WIDTH, CAPTION_AREA_HEIGHT);
    m_pCaption->SetText(szCaption);

    // The order matters: the limit steers the breaking, and the overlays are made from the
    // finished lines.
    ChooseLineLimit();
    BreakIntoLines(m_sText, m_iLineLimit, m_bWordBreaking, m_vLines);
    BuildLineTexts();
}

CSaveInfoSystemMessage::~CSaveInfoSystemMessage()
{
    for (CTexture*& pTexture : m_apImageTextures)
    {
        delete pTexture;
        pTexture = nullptr;
    }
    DeleteLineTexts();
    delete m_pCaption;
    delete m_pBackgroundSprite;
    delete m_pTurningSprite;
    delete m_pSecondSprite;
}

void CSaveInfoSystemMessage::ChooseLineLimit()
{
    COSManager* pOSManager = GetSystemMessagesOSManager();
    // Japanese is written without blanks between words, so its lines are broken between
    // characters. Without an OS manager the text is broken at words.
    const bool bJapanese = pOSManager && pOSManager->GetLanguage() == COSManager::LANGUAGE_JAPANESE;
    m_bWordBreaking = !bJapanese;
    m_iLineLimit = bJapanese ? LINE_LIMIT_NO_WORD_BREAKING : LINE_LIMIT;
}

// Fills lines greedily and appends them to vLines, which the caller must have emptied. With a
// limit of 10, "Saving game data" gives "Saving " and "game data": 7 + 4 + 1 = 12 is too long,
// while 5 + 4 + 1 = 10 still fits. A broken line keeps its trailing blank, a word longer than the
// limit is not split, and an empty text gives one empty line.
void CSaveInfoSystemMessage::BreakIntoLines(const OrvexWideString& sText, int32_t iLimit, bool bWordBreaking,
                                            CVectorSimple<OrvexWideString>& vLines)
{
    const int32_t iLength = sText.GetLength();
    OrvexWideString sLine;
    int32_t iCursor = 0;
    for (;;)
    {
        OrvexWideString sUnit;
        int32_t iNext = 0;
        bool bLast = false;
        if (bWordBreaking)
        {
            // A blank anywhere later takes precedence over an earlier line feed.
            int32_t iEnd = FindFrom(sText, BLANK, iCursor);
            // Line feeds separate units only after the last blank, where a blank then replaces
            // them. Earlier ones stay inside their unit and count as one character.
            if (iEnd < 0)
                iEnd = FindFrom(sText, LINE_FEED, iCursor);
            if (iEnd < 0)
            {
                iEnd = iLength;
                bLast = true;
            }
            sUnit = sText.SubStr(iCursor, iEnd - iCursor);
            iNext = iEnd + 1;
        }
        else
        {
            // The last character ends the loop, and so does an empty text, for which the unit
            // stays empty. As the separator is counted here too, a limit of 10 gives lines of 9
            // characters.
            bLast = iCursor >= iLength - 1;
            if (iCursor < iLength)
                sUnit = sText.SubStr(iCursor, 1);
            iNext = iCursor + 1;
        }
        // The separator counts in both modes.
        if (sLine.GetLength() + sUnit.GetLength() + 1 > iLimit)
        {
            vLines.PushBack(sLine);
            sLine.Reset();
        }
        sLine += sUnit;
        if (bLast)
        {
            vLines.PushBack(sLine);
            return;
        }
        if (bWordBreaking)
            sLine += BLANK;
        iCursor = iNext;
    }
}

void CSaveInfoSystemMessage::BuildLineTexts()
{
    // A rebuild while the indicator is visible gives the new texts the alpha of the current level,
    // so they join a running fade instead of starting transparent.
    const bool bShown = m_iState.load() != STATE_HIDDEN;
    const int32_t iAlpha = static_cast<int32_t>(m_fLevel * 5.0f * 255.0f);
    for (int32_t i = 0; i < m_vLines.GetCount(); ++i)
    {
        COverlayText2D* pText = NewHiddenText(m_pFont, COverlayText2D::ALIGN_CENTER, LINE_AREA_WIDTH, LINE_AREA_HEIGHT);
        pText->SetText(m_vLines[i].GetBuffer());
        pText->SetPosition(0.0f, LINE_SPACING * static_cast<float>(i));
        if (bShown)
        {
            SetTextAlpha(pText, iAlpha);
            pText->SetVisible(true);
        }
        m_vLineTexts.PushBack(pText);
    }
}

void CSaveInfoSystemMessage::DeleteLineTexts()
{
    for (int32_t i = 0; i < m_vLineTexts.GetCount(); ++i)
        delete m_vLineTexts[i];
    m_vLineTexts.Clear();
}

void CSaveInfoSystemMessage::Rebuild(const char16_t* szText, const char16_t* szCaption, CFont* pFont)
{
    CCriticalSectionLock lock(GetSystemMessagesLock());
    m_sText = szText;
    m_pFont = pFont;
    m_pCaption->SetFont(pFont);
    m_pCaption->SetText(szCaption);
    // Breaking and building both append, so the old overlays and lines have to go first.
    DeleteLineTexts();
    m_vLines.Clear();
    ChooseLineLimit();
    BreakIntoLines(m_sText, m_iLineLimit, m_bWordBreaking, m_vLines);
    BuildLineTexts();
}

void CSaveInfoSystemMessage::LayOutImages()
{
    COverlaySprite2D* apSprites[IMAGE_COUNT] = {m_pBackgroundSprite, m_pTurningSprite, m_pSecondSprite};
    for (int32_t i = 0; i < IMAGE_COUNT; ++i)
    {
        // An image without a name keeps its sprite without a texture or size from here.
        if (m_asImageNames[i].empty())
            continue;
        // Each texture is loaded by the first Show that needs it and kept until destruction; later
        // calls reuse it.
        if (!m_apImageTextures[i])
        {
            m_apImageTextures[i] = new CTexture;
            m_apImageTextures[i]->Load(m_asImageNames[i].c_str());
        }
        apSprites[i]->GetMaterial().SetTexture(m_apImageTextures[i]);
        apSprites[i]->SetSize(static_cast<float>(m_apImageTextures[i]->GetWidth()),
                              static_cast<float>(m_apImageTextures[i]->GetHeight()));
    }
}

void CSaveInfoSystemMessage::SetAllVisible(bool bVisible)
{
    m_pBackgroundSprite->SetVisible(bVisible);
    m_pTurningSprite->SetVisible(bVisible);
    m_pSecondSprite->SetVisible(bVisible);
    m_pCaption->SetVisible(bVisible);
    for (int32_t i = 0; i < m_vLineTexts.GetCount(); ++i)
        m_vLineTexts[i]->SetVisible(bVisible);
}

void CSaveInfoSystemMessage::ApplyAlpha(int32_t iAlpha)
{
    for (int32_t i = 0; i < m_vLineTexts.GetCount(); ++i)
        SetTextAlpha(m_vLineTexts[i], iAlpha);
    SetTextAlpha(m_pCaption, iAlpha);
    // Texts take the alpha as a byte, sprites as a fraction: 51 becomes 0.2.
    const float fAlpha = static_cast<float>(iAlpha) / 255.0f;
    SetSpriteAlpha(m_pBackgroundSprite, fAlpha);
    SetSpriteAlpha(m_pTurningSprite, fAlpha);
    SetSpriteAlpha(m_pSecondSprite, fAlpha);
}

void CSaveInfoSystemMessage::Show()
{
    CCriticalSectionLock lock(GetSystemMessagesLock());
    if (m_iState.load() == STATE_SHOWN)
        return;
    LayOutImages();
    SetAllVisible(true);
    // The level is left alone, so a Show during a fade-out turns the fade round from where it
    // stands.
    m_iState.store(STATE_FADING_IN);
}

void CSaveInfoSystemMessage::Hide()
{
    CCriticalSectionLock lock(GetSystemMessagesLock());
    // A hidden indicator has nothing to fade out, and no fade-out may end for it.
    if (m_iState.load() == STATE_HIDDEN)
        return;
    m_iState.store(STATE_FADING_OUT);
}

void CSaveInfoSystemMessage::HideIfShown()
{
    CCriticalSectionLock lock(GetSystemMessagesLock());
    // Hides at once, without a fade and without calling the finished event.
    m_iState.store(STATE_HIDDEN);
    SetAllVisible(false);
}

void CSaveInfoSystemMessage::Update(float fDt)
{
    CCriticalSectionLock lock(GetSystemMessagesLock());
    m_pTurningSprite->Rotate(fDt * TURN_SPEED);
    const int32_t iState = m_iState.load();
    if (iState == STATE_SHOWN || iState == STATE_HIDDEN)
        return;
    // Only the fade each state runs can end: a fade-in that has not risen yet (a step of 0
    // straight after Show) is not a fade-out that reached 0.
    const bool bFadingIn = iState == STATE_FADING_IN;
    // The level counts seconds of fading, up while fading in and down while fading out.
    m_fLevel += bFadingIn ? fDt : -fDt;
    if (bFadingIn && m_fLevel < 0.0f)
        m_fLevel = 0.0f;
    if (bFadingIn && m_fLevel >= FULL_LEVEL)
    {
        m_fLevel = FULL_LEVEL;
        m_iState.store(STATE_SHOWN);
    }
    else if (!bFadingIn && m_fLevel <= 0.0f)
    {
        m_fLevel = 0.0f;
        m_iState.store(STATE_HIDDEN);
        SetAllVisible(false);
        // The handler runs with the table's lock held, after the state and the overlays are
        // already hidden, so it must not wait for a thread that needs that lock.
        m_FinishedEvent.Call(*this);
    }
    // The factor 5 reaches full alpha at a level of 0.2; a level of 0.1 gives 127.
    int32_t iAlpha = static_cast<int32_t>(m_fLevel * 5.0f * 255.0f);
    iAlpha = iAlpha < 0 ? 0 : (iAlpha > 255 ? 255 : iAlpha);
    ApplyAlpha(iAlpha);
}

// Returns when the indicator is hidden again, not when it has finished fading in, so someone else
// has to call Hide meanwhile. When Begin answers false it returns straight after Show.
void CSaveInfoSystemMessage::ShowAndBlockUntilFinished()
{
    if (m_iState.load() == STATE_SHOWN)
        return;
    Show();
    if (!SystemMessageWait::Begin())
        return;
    // The waiting thread advances the fade as well, in case it is the secondary thread.
    if (SystemMessageWait::WaitUntil([this] { return m_iState.load() == STATE_HIDDEN; }, true))
        SystemMessageWait::End();
}

void CSaveInfoSystemMessage::HideAndBlockUntilFinished()
{
    if (m_iState.load() == STATE_HIDDEN)
        return;
    // Hide only starts the fade-out; the wait ends when Update has brought the level to 0, or when
    // HideIfShown cuts it short.
    Hide();
    SystemMessageWait::Run([this] { return m_iState.load() == STATE_HIDDEN; });
}

float CSaveInfoSystemMessage::GetLevel() const
{
    CCriticalSectionLock lock(GetSystemMessagesLock());
    return m_fLevel;
}

bool CSaveInfoSystemMessage::IsWordBreaking() const
{
    CCriticalSectionLock lock(GetSystemMessagesLock());
    return m_bWordBreaking;
}

int32_t CSaveInfoSystemMessage::GetLineCount() const
{
    CCriticalSectionLock lock(GetSystemMessagesLock());
    return m_vLines.GetCount();
}

OrvexWideString CSaveInfoSystemMessage::GetLine(int32_t iIndex) const
{
    CCriticalSectionLock lock(GetSystemMessagesLock());
    if (iIndex < 0 || iIndex >= m_vLines.GetCount())
        return OrvexWideString();
    return m_vLines[iIndex];
}

// The lock covers only the lookup. The overlay stays owned by the indicator, and the next Rebuild
// deletes it, so the pointer must not be kept across one.
const COverlayText2D* CSaveInfoSystemMessage::GetLineText(int32_t iIndex) const
{
    CCriticalSectionLock lock(GetSystemMessagesLock());
    if (iIndex < 0 || iIndex >= m_vLineTexts.GetCount())
        return nullptr;
    return m_vLineTexts[iIndex];
}
