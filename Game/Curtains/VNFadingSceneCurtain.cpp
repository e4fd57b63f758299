/*
 * Runs a loading screen on top of the simple curtain, with a four-state machine that swaps three
 * pictures while the screen is covered. Update drives it: it ticks the machine, whose events come
 * back through OnStateEvent and set the background opacity, and then the base's Update multiplies
 * that opacity by the fade level. FadeIn and ShowImmediately open a covering and call ReloadHints,
 * which ends in ShowRandomHint and LayoutHint. These methods call each other with the curtain's
 * mutex held, so it has to be recursive. Init must run before there is anything to show, and
 * DeInit frees what it made.
 */
#include "Game/Curtains/VNFadingSceneCurtain.h"

#include "Game/GlobalData/FontManager.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/ProfileData/Profile.h"
#include "Game/GlobalData/ProfileData/ProfileData.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlayColoredQuad.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlaySprite2D.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlayText2D.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Managers/SceneManager/OrvexScene.h"
#include "OrvexEngine/Interface/Managers/SceneManager/OrvexSceneManager.h"
#include "OrvexEngine/Interface/Managers/TextManager/TextManager.h"
#include "OrvexEngine/Interface/Objects/2D/Font.h"
#include "OrvexEngine/Interface/Objects/2D/Texture.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Platform/Win32/Rand.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// ReloadHints walks this table in order, so a position here is also the index in m_vHints and
// m_vHintKeys. The numbers have gaps, so the position is not the hint's number: index 6 is
// STR_INF_Hint_8. Keep HINT_COUNT equal to the number of entries; a shorter list would end in null
// pointers, which ReloadHints would add to a string.
const char* const CVNFadingSceneCurtain::HINT_KEYS[HINT_COUNT] = {
    "STR_INF_Hint_1",  "STR_INF_Hint_2",  "STR_INF_Hint_3",  "STR_INF_Hint_4",  "STR_INF_Hint_5",
    "STR_INF_Hint_6",  "STR_INF_Hint_8",  "STR_INF_Hint_10", "STR_INF_Hint_11", "STR_INF_Hint_13",
    "STR_INF_Hint_14", "STR_INF_Hint_15", "STR_INF_Hint_17", "STR_INF_Hint_18", "STR_INF_Hint_20",
    "STR_INF_Hint_21", "STR_INF_Hint_22", "STR_INF_Hint_23", "STR_INF_Hint_24", "STR_INF_Hint_25",
    "STR_INF_Hint_26", "STR_INF_Hint_27", "STR_INF_Hint_29", "STR_INF_Hint_30", "STR_INF_Hint_31",
    "STR_INF_Hint_32", "STR_INF_Hint_33", "STR_INF_Hint_34", "STR_INF_Hint_35", "STR_INF_Hint_36"};

namespace
{
// The index of "_JAP" in GetLanguageSuffix's table. The two must stay in step, because the
// language chooses both the text and the way it is broken into lines.
constexpr int32_t LANGUAGE_JAPANESE = 6;
// The timer event the states send to themselves. It must differ from the machine's own enter and
// update events, since OnStateEvent tells the three apart by value.
constexpr int32_t CYCLE_EVENT = 0;
// Serves both as the limit between the tall and the short layout and as the divisor that turns
// texture pixels into reference units.
constexpr float LOADING_VIDEO_LINES = 720.0f;

// The text of the key, or null.
const char16_t* LoadingText(const std::string& sKey)
{
    // A missing engine or text manager gives the same null as a missing key, so callers need only
    // one fallback. ReloadHints copies the hint texts it gets here instead of keeping the
    // pointers.
    COrvexEngine* pEngine = GetOrvexEngine();
    const CTextManager* pTexts = pEngine ? pEngine->GetTextManager() : nullptr;
    return pTexts ? pTexts->GetText(sKey.c_str()) : nullptr;
}

COverlayText2D* MakeLoadingText(CFont* pFont, int32_t iAlignment, float fScale, float fWidth, float fHeight)
{
    // The text starts hidden; SetTextsVisible shows it once the curtain's quad is visible. The
    // caller owns the result.
    auto* pText = new COverlayText2D(pFont);
    pText->SetVisible(false);
    pText->SetPriority(3);
    pText->SetScale(fScale);
    pText->SetAlignment(iAlignment);
    pText->SetAreaSize(fWidth, fHeight);
    pText->SetColor(OrvexColorRGBA(255, 255, 255, 255));
    return pText;
}

// The file name of a picture path ("loading_01.dds").
const char* PictureName(const char* szPath)
{
    // Only backslashes count as separators, as in the curtain's texture paths; a path without one
    // is returned whole. The result points into the argument.
    const char* szSlash = std::strrchr(szPath, '\\');
    return szSlash ? szSlash + 1 : szPath;
}
} // namespace

CVNFadingSceneCurtain::CVNFadingSceneCurtain() = default;

CVNFadingSceneCurtain::~CVNFadingSceneCurtain()
{
    // Unbinding comes first so that the machine, a member that outlives this body, no longer
    // refers to a curtain being taken apart. After DeInit the vectors are empty and the pointers
    // null, so the deletes below do nothing.
    m_Cycle.GetHandler().Unbind();
    for (COverlayText2D* pLine : m_vLines)
        delete pLine;
    for (CTexture* pTexture : m_vBackgrounds)
        delete pTexture;
    delete m_pLoading;
    delete m_pFrame;
    delete m_pFrameTexture;
}

const char* CVNFadingSceneCurtain::GetLanguageSuffix(int32_t iLanguage)
{
    // Indexed directly by the language number, so the order matters; index 0 is also the fallback
    // for numbers outside 1 to 7.
    static const char* const SUFFIXES[] = {"_GB", "_FR", "_DE", "_ES", "_IT", "_PL", "_JAP", "_RUS"};
    return iLanguage >= 1 && iLanguage <= 7 ? SUFFIXES[iLanguage] : SUFFIXES[0];
}

CVNFadingSceneCurtain::SHintLayout CVNFadingSceneCurtain::LayoutHint(const std::u16string& sText, bool bJapanese,
                                                                     bool bTall, float fTextY, float fTextScale)
{
    SHintLayout layout;
    // An empty text keeps the defaults: no lines, and a y of 0 for each.
    if (sText.empty())
        return layout;
    const size_t uLength = sText.size();
    const size_t m = bJapanese ? (bTall ? 40u : 25u) : 60u;
    size_t n = uLength;
    int32_t L = 1;
    // Counts the lines by taking full lines off the length. 60 characters stay on one line, 61
    // need two, and 130 need three (130, 70, 10). The limit of LINE_COUNT means that a longer text
    // gets longer lines, not more of them.
    while (n > m && L < LINE_COUNT)
    {
        n -= m;
        ++L;
    }
    layout.m_iLineCount = L;
    // Lines are evened out instead of filled up: 130 characters on three lines aim at 43 each, not
    // at 60, 60 and 10.
    const size_t t = uLength / static_cast<size_t>(L);
    const float d = fTextScale * 8.0f;
    // d is half the distance between lines, so moving up by d for each extra line keeps the block
    // centred. With text y 145, scale 1 and three lines, d is 8 and the lines lie at 127.5, 143.5
    // and 159.5.
    const float y0 = fTextY - 1.5f - static_cast<float>(L - 1) * d;
    int32_t k = 1;
    size_t b = 0;
    // Stops once only the last line is open, because that line takes all the remaining text
    // whatever its length.
    for (size_t j = 0; j < uLength && k < L; ++j)
    {
        const bool bBlank = sText[j] == u' ';
        // The break comes at the first blank more than t characters after the line's start, so
        // lines run slightly over the target and words stay whole. Japanese may break at any
        // character, as its text need not contain blanks.
        if (j > b + t && (bBlank || bJapanese))
        {
            layout.m_Lines[k - 1] = sText.substr(b, j - b);
            // A blank at the break is dropped; any other character opens the next line.
            b = bBlank ? j + 1 : j;
            ++k;
        }
    }
    // b equals the length when the text ended in the blank just used as a break, which leaves this
    // line empty. Too few blanks leave later lines empty too, although m_iLineCount still says L.
    layout.m_Lines[k - 1] = b < uLength ? sText.substr(b) : std::u16string();
    for (int32_t i = 0; i < LINE_COUNT; ++i)
        layout.m_afY[i] = y0 + static_cast<float>(i) * 2.0f * d;
    return layout;
}

int32_t CVNFadingSceneCurtain::ProfileLanguage() const
{
    // Any missing link in the chain gives 0, which GetLanguageSuffix turns into "_GB".
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    CProfileData* pProfiles = pGlobalData && pGlobalData->HasProfileData() ? pGlobalData->GetProfileData() : nullptr;
    const SProfile* pProfile = pProfiles ? pProfiles->GetProfile(0) : nullptr;
    return pProfile ? pProfile->GetSubtitlesLanguage() : 0;
}

void CVNFadingSceneCurtain::Init()
{
    std::lock_guard<std::recursive_mutex> lock(m_CurtainMutex);
    // The base must go first: it creates the background sprite and the propeller used below and
    // seeds the random generator.
    CVNSimpleCurtain::Init();
    const OrvexVector2f vRef = ReferenceSize();
    const float s = vRef.y / LOADING_VIDEO_LINES;
    const bool bTall = VideoHeight() >= static_cast<int32_t>(LOADING_VIDEO_LINES);
    m_fCrossFade = 1.0f;
    // Bound before the first GoToState, so that the enter event of state 0, which starts the 12 s
    // timer, reaches OnStateEvent.
    m_Cycle.GetHandler().Bind(this, &CVNFadingSceneCurtain::OnStateEvent);
    m_Cycle.SetStatesCount(4);
    m_Cycle.GoToState(0);
    for (const char* szPicture : BACKGROUNDS)
        m_vBackgrounds.push_back(new CTexture(szPicture, false));
    m_iBackgroundIndex = MsvcRand() % 3;
    // Replaces the picture the base chose for its sprite. The base keeps its own texture and frees
    // it itself.
    ShowPicture(m_iBackgroundIndex);
    // Full width, the picture's proportions; without a first picture the reference height.
    const CTexture* pFirst = m_vBackgrounds[0];
    if (COverlaySprite2D* pBackground = BackgroundSprite())
    {
        // The zero check guards the division. A 1280 x 720 picture on a reference width of 640
        // becomes 640 x 360.
        if (pFirst->GetWidth() > 0 && pFirst->GetHeight() > 0)
            pBackground->SetSize(vRef.x, std::trunc(static_cast<float>(pFirst->GetHeight()) * vRef.x /
                                                    static_cast<float>(pFirst->GetWidth())));
        else
        {
            ORVEX_REPORT_BAD_INPUT("CVNFadingSceneCurtain::Init", BACKGROUNDS[0],
                                   "the loading picture cannot be read; its height is the screen's");
            pBackground->SetSize(vRef.x, vRef.y);
        }
    }
    m_fTextY = bTall ? 145.0f : 175.0f;
    m_fTextScale = bTall ? 1.0f : 1.1f;
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    CFontManager* pFonts = pGlobalData ? pGlobalData->GetFontManager() : nullptr;
    m_pFont = pFonts ? pFonts->GetFont(0) : nullptr;
    // All lines start at the same height; ShowRandomHint gives each its own y from the layout.
    for (int32_t i = 0; i < LINE_COUNT; ++i)
    {
        COverlayText2D* pLine =
            MakeLoadingText(m_pFont, COverlayText2D::ALIGN_CENTER, m_fTextScale, 300.0f, 100.0f);
        pLine->SetPosition(OrvexVector2f(0.0f, m_fTextY));
        m_vLines.push_back(pLine);
    }
    m_pLoading = MakeLoadingText(m_pFont, COverlayText2D::ALIGN_RIGHT_OR_BOTTOM, m_fTextScale * 1.5f, 200.0f, 250.0f);
    const float f = m_pFont ? static_cast<float>(m_pFont->GetHeight()) : 0.0f;
    // The label is placed from the propeller's left edge, half its width from its position, and is
    // right-aligned so that a longer word grows away from it. Without a font, f is 0 and only the
    // propeller's height counts.
    if (const CRotatingPropeller* pPropeller = Propeller())
    {
        const OrvexVector2f vAt = pPropeller->GetPosition();
        const OrvexVector2f vSize = pPropeller->GetSize();
        m_pLoading->SetPosition(OrvexVector2f(vAt.x - vSize.x * 0.5f, vAt.y + (vSize.y - f) * 0.5f));
    }
    m_pFrameTexture = new CTexture(FRAME_TEXTURE, false);
    m_pFrame = MakeCurtainSprite(m_pFrameTexture, 2);
    if (bTall)
        m_pFrame->SetSize(static_cast<float>(m_pFrameTexture->GetWidth()) * s,
                          static_cast<float>(m_pFrameTexture->GetHeight()) * s);
    else
    {
        COrvexEngine* pEngine = GetOrvexEngine();
        CRenderManager* pRender = pEngine ? pEngine->GetRenderManager() : nullptr;
        const float fVideoWidth = pRender ? static_cast<float>(pRender->GetWindowWidth()) : 0.0f;
        m_pFrame->SetSize(fVideoWidth * 1.35f, f * static_cast<float>(LINE_COUNT) * m_fTextScale);
    }
    m_pFrame->SetPosition(OrvexVector2f(0.0f, m_fTextY));
    // Last, because it fills the label and the lines made above and lays the hint out with
    // m_fTextY and m_fTextScale.
    ReloadHints();
}

void CVNFadingSceneCurtain::DeInit()
{
    std::lock_guard<std::recursive_mutex> lock(m_CurtainMutex);
    // The base deletes the background sprite, whose material holds one of the pictures, before the
    // pictures themselves are deleted below.
    CVNSimpleCurtain::DeInit();
    m_Cycle.GetHandler().Unbind();
    for (CTexture* pTexture : m_vBackgrounds)
        delete pTexture;
    m_vBackgrounds.clear();
    for (COverlayText2D* pLine : m_vLines)
        delete pLine;
    m_vLines.clear();
    delete m_pLoading;
    m_pLoading = nullptr;
    delete m_pFrameTexture;
    m_pFrameTexture = nullptr;
    delete m_pFrame;
    m_pFrame = nullptr;
}

void CVNFadingSceneCurtain::ShowPicture(int32_t iIndex)
{
    COverlaySprite2D* pBackground = BackgroundSprite();
    // The sprite is null before Init and after DeInit; an index without a picture leaves the
    // current one in place.
    if (!pBackground || iIndex < 0 || iIndex >= static_cast<int32_t>(m_vBackgrounds.size()))
        return;
    pBackground->GetMaterial().SetTexture(m_vBackgrounds[static_cast<size_t>(iIndex)]);
}

void CVNFadingSceneCurtain::ReloadHints()
{
    std::lock_guard<std::recursive_mutex> lock(m_CurtainMutex);
    ++m_iReloads;
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    CFontManager* pFonts = pGlobalData ? pGlobalData->GetFontManager() : nullptr;
    m_pFont = pFonts ? pFonts->GetFont(0) : nullptr;
    if (m_pLoading && m_pFont)
        m_pLoading->SetFont(m_pFont);
    m_vHints.clear();
    m_vHintKeys.clear();
    const std::string sSuffix = GetLanguageSuffix(ProfileLanguage());
    if (m_pLoading)
    {
        const char16_t* szLoading = LoadingText(LOADING_KEY + sSuffix);
        if (!szLoading)
            szLoading = LoadingText(LOADING_KEY);
        m_pLoading->SetText(szLoading ? szLoading : u"");
    }
    for (const char* szKey : HINT_KEYS)
    {
        std::string sKey = szKey + sSuffix;
        const char16_t* szText = LoadingText(sKey);
        // The sample texts name the hints without a language.
        if (!szText)
        {
            sKey = szKey;
            szText = LoadingText(sKey);
        }
        // A hint without text still gets an entry, so that both vectors stay the same length and
        // one index fits both.
        m_vHints.push_back(szText ? std::u16string(szText) : std::u16string());
        m_vHintKeys.push_back(sKey);
    }
    ShowRandomHint();
}

void CVNFadingSceneCurtain::ShowRandomHint()
{
    std::lock_guard<std::recursive_mutex> lock(m_CurtainMutex);
    if (m_vHints.empty())
        return;
    // The second remainder keeps the index valid should the list ever be shorter than HINT_COUNT;
    // after ReloadHints it has exactly that many entries.
    const size_t uIndex = static_cast<size_t>(MsvcRand() % HINT_COUNT) % m_vHints.size();
    const std::u16string sHint = m_vHints[uIndex];
    if (sHint.empty())
        return;
    m_sHintKey = m_vHintKeys[uIndex];
    const bool bTall = VideoHeight() >= static_cast<int32_t>(LOADING_VIDEO_LINES);
    const SHintLayout layout =
        LayoutHint(sHint, ProfileLanguage() == LANGUAGE_JAPANESE, bTall, m_fTextY, m_fTextScale);
    // Lines the layout left empty are written as well, which clears the rest of a longer previous
    // hint.
    for (size_t i = 0; i < m_vLines.size() && i < static_cast<size_t>(LINE_COUNT); ++i)
    {
        m_vLines[i]->SetText(layout.m_Lines[i].c_str());
        m_vLines[i]->SetPosition(OrvexVector2f(0.0f, layout.m_afY[i]));
    }
}

void CVNFadingSceneCurtain::OnStateEvent(CStateMachine::SStateEventInfo* pInfo)
{
    // Runs inside the machine's update, with the curtain's lock already held by Update. The states
    // go round 0 (picture shown), 1 (fading to black), 2 (black) and 3 (fading back).
    const bool bEnter = pInfo->m_iEvent == CStateMachine::STATE_EVENT_ENTER;
    const bool bTick = pInfo->m_iEvent == CStateMachine::STATE_EVENT_UPDATE;
    const bool bOwn = pInfo->m_iEvent == CYCLE_EVENT;
    switch (pInfo->m_iState)
    {
    case 0:
        if (bEnter)
            m_Cycle.SendEvent(CYCLE_EVENT, SHOW_TIME);
        else if (bOwn)
            m_Cycle.GoToState(1);
        break;
    case 1:
        if (bTick)
        {
            // A step of 0.07 s lowers the level by 0.1. The clamp lands on exactly 0, which makes
            // the equality test below reliable even when a step overshoots.
            m_fCrossFade = std::max(0.0f, m_fCrossFade - pInfo->m_fDt / CROSS_TIME);
            // A cosine ease that starts and ends softly: level 1 gives opacity 1, 0.5 gives 0.5
            // and 0 gives 0.
            SetBackgroundOpacity(1.0f - (std::cos(m_fCrossFade * 3.14159f) + 1.0f) * 0.5f);
            if (m_fCrossFade == 0.0f)
                m_Cycle.GoToState(2);
        }
        break;
    case 2:
        if (bEnter)
            m_Cycle.SendEvent(CYCLE_EVENT, BLACK_TIME);
        else if (bOwn)
        {
            // Picture and hint change here because the picture's opacity is 0, so the swap of the
            // picture is not seen. The index wraps from 2 to 0.
            m_iBackgroundIndex = (m_iBackgroundIndex + 1) % 3;
            ShowPicture(m_iBackgroundIndex);
            ShowRandomHint();
            m_Cycle.GoToState(3);
        }
        break;
    case 3:
        if (bTick)
        {
            m_fCrossFade = std::min(1.0f, m_fCrossFade + pInfo->m_fDt / CROSS_TIME);
            SetBackgroundOpacity(1.0f - (std::cos(m_fCrossFade * 3.14159f) + 1.0f) * 0.5f);
            // Back at full opacity, state 0 starts a new 12 s wait on entry.
            if (m_fCrossFade == 1.0f)
                m_Cycle.GoToState(0);
        }
        break;
    default:
        break;
    }
}

void CVNFadingSceneCurtain::SetTextsVisible(bool bVisible)
{
    if (m_pFrame)
        m_pFrame->SetVisible(bVisible);
    for (COverlayText2D* pLine : m_vLines)
        pLine->SetVisible(bVisible);
    if (m_pLoading)
        m_pLoading->SetVisible(bVisible);
}

void CVNFadingSceneCurtain::Update(float fDt)
{
    std::lock_guard<std::recursive_mutex> lock(m_CurtainMutex);
    // Ticked before the base's Update, so that an opacity set by the cycle is used in the same
    // update. While hidden the cycle stands still and later goes on from the state it was in.
    if (GetState() != CURTAIN_HIDDEN)
        m_Cycle.Update(fDt);
    CVNSimpleCurtain::Update(fDt);
    if (!m_pFrame)
        return;
    // The texts follow the quad's visibility, and the frame stands for all of them in the
    // comparison, so they must be switched together through SetTextsVisible.
    const bool bQuad = GetQuad() && GetQuad()->IsVisible();
    if (bQuad != m_pFrame->IsVisible())
        SetTextsVisible(bQuad);
    if (GetState() == CURTAIN_HIDDEN)
    {
        SetTextsVisible(false);
        // m_bCovering is cleared at once, so each covering is logged a single time although Update
        // keeps coming here while hidden.
        if (m_bCovering)
        {
            m_bCovering = false;
            COrvexEngine* pEngine = GetOrvexEngine();
            COrvexSceneManager* pScenes = pEngine ? pEngine->GetSceneManager() : nullptr;
            const COrvexScene* pScene = pScenes ? pScenes->GetCurrentScene() : nullptr;
            OrvexRunLog("loading curtain: covered %s for %.1f s, picture %s, hint %s, %d updates on the secondary thread",
                        pScene ? pScene->GetName() : "no scene", static_cast<double>(m_fCoveredTime),
                        PictureName(BACKGROUNDS[m_iBackgroundIndex]), m_sHintKey.empty() ? "none" : m_sHintKey.c_str(),
                        static_cast<int>(m_iUpdates));
        }
        return;
    }
    if (m_bCovering)
    {
        m_fCoveredTime += fDt;
        ++m_iUpdates;
    }
    const float fLevel = GetAlpha();
    m_pFrame->GetMaterial().SetColor(OrvexColorRGBAf(1.0f, 1.0f, 1.0f, fLevel));
    // The clamp comes before the cast because converting a float outside the byte's range is
    // undefined. A level of 0.5 gives 127.
    const OrvexColorRGBA color(255, 255, 255, static_cast<uint8_t>(std::min(1.0f, std::max(0.0f, fLevel)) * 255.0f));
    for (COverlayText2D* pLine : m_vLines)
        pLine->SetColor(color);
    if (m_pLoading)
        m_pLoading->SetColor(color);
}

void CVNFadingSceneCurtain::FadeIn()
{
    std::lock_guard<std::recursive_mutex> lock(m_CurtainMutex);
    CVNSimpleCurtain::FadeIn();
    // Calling FadeIn or ShowImmediately again while covered continues the same covering: time and
    // update count are kept, but the hints are still reloaded.
    if (!m_bCovering)
    {
        m_bCovering = true;
        m_fCoveredTime = 0.0f;
        m_iUpdates = 0;
    }
    ReloadHints();
}

void CVNFadingSceneCurtain::ShowImmediately()
{
    std::lock_guard<std::recursive_mutex> lock(m_CurtainMutex);
    CVNSimpleCurtain::ShowImmediately();
    if (!m_bCovering)
    {
        m_bCovering = true;
        m_fCoveredTime = 0.0f;
        m_iUpdates = 0;
    }
    ReloadHints();
}

int32_t CVNFadingSceneCurtain::GetCycleState() const
{
    std::lock_guard<std::recursive_mutex> lock(m_CurtainMutex);
    return m_Cycle.GetCurrentState();
}

float CVNFadingSceneCurtain::GetCrossFade() const
{
    std::lock_guard<std::recursive_mutex> lock(m_CurtainMutex);
    return m_fCrossFade;
}

int32_t CVNFadingSceneCurtain::GetPictureIndex() const
{
    // This is the cycle's picture; the base's GetBackgroundIndex still reports the one drawn in
    // its own Init.
    std::lock_guard<std::recursive_mutex> lock(m_CurtainMutex);
    return m_iBackgroundIndex;
}

std::string CVNFadingSceneCurtain::GetHintKey() const
{
    std::lock_guard<std::recursive_mutex> lock(m_CurtainMutex);
    return m_sHintKey;
}

std::u16string CVNFadingSceneCurtain::GetLine(int32_t i) const
{
    std::lock_guard<std::recursive_mutex> lock(m_CurtainMutex);
    // There are no lines before Init or after DeInit, so any index then gives an empty string.
    if (i < 0 || i >= static_cast<int32_t>(m_vLines.size()))
        return std::u16string();
    const OrvexWideString sText = m_vLines[static_cast<size_t>(i)]->GetText();
    return std::u16string(sText.GetBuffer());
}

int32_t CVNFadingSceneCurtain::GetUpdateCount() const
{
    std::lock_guard<std::recursive_mutex> lock(m_CurtainMutex);
    return m_iUpdates;
}

int32_t CVNFadingSceneCurtain::GetReloadCount() const
{
    std::lock_guard<std::recursive_mutex> lock(m_CurtainMutex);
    return m_iReloads;
}
