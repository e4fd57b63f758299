/*
 * Fades groups of HUD sprites and labels in and out, and supplies the shared textures, counters
 * and game queries that components build on. Show and Hide only set flags and a rate; the
 * per-frame Update reaches UpdateFade, where AdvanceAlpha moves the alpha, and ApplyAlpha and
 * SetAllVisible pass the result to the listed elements. Sprites made by HudTextures point into a
 * cache keyed by file name, which the last component's destructor empties. The HudEnv queries walk
 * from the engine or the global data and fall back to a default when a link is null.
 */
#include "Game/Hud/HudComponent.h"

#include "Game/GlobalData/FontManager.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/TerrainInfo.h"
#include "Game/GlobalData/ProfileData/Profile.h"
#include "Game/GlobalData/ProfileData/ProfileData.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Managers/TextManager/TextManager.h"
#include "OrvexEngine/Interface/Managers/InterfaceManager/Simple/SimpleLabel.h"
#include "OrvexEngine/Interface/Managers/RenderManager/VertexBuffer.h"
#include "OrvexEngine/Interface/Math/ColorRGBA.h"
#include "OrvexEngine/Interface/Math/Vector2f.h"
#include "OrvexEngine/Interface/Objects/2D/Material.h"
#include "OrvexEngine/Interface/Objects/2D/Sprite2D.h"
#include "OrvexEngine/Interface/Objects/2D/Texture.h"

#include <map>
#include <memory>
#include <string>

namespace
{
// The HUD's textures are let go when the last component is gone.
int32_t g_iLiveComponents = 0;
} // namespace

CBaseHudComponent::CBaseHudComponent(int32_t iViewport) : m_iViewport(iViewport)
{
    ++g_iLiveComponents;
    m_bSplitScreen = IsSplitScreenGame();
    m_iSplitPlayer = iViewport == 2 ? 1 : 0;
}

CBaseHudComponent::~CBaseHudComponent()
{
    // A derived destructor runs before this one, so a component that deletes its sprites there has
    // let go of its textures by the time the cache is emptied. A component made later starts the
    // count again and loads textures anew.
    if (--g_iLiveComponents == 0)
        HudTextures::Release();
}

bool CBaseHudComponent::IsSplitScreenGame()
{
    const CGlobalData* pGlobalData = CGlobalData::GetInstance();
    return pGlobalData && (pGlobalData->m_session.m_gameType & GAME_TYPE_SPLIT_SCREEN) != 0;
}

bool CBaseHudComponent::IsHudSwitchOn(int32_t iSwitch)
{
    const CGlobalData* pGlobalData = CGlobalData::GetInstance();
    const STerrainInfo* pTerrain = pGlobalData ? pGlobalData->m_session.m_pTerrainInfo : nullptr;
    if (!pTerrain)
        return true;
    // With a terrain present, an index outside the table reads as off, whereas a missing terrain
    // reads as on.
    return iSwitch >= 0 && iSwitch < STerrainInfo::HUD_SWITCHES && pTerrain->m_auHudSwitches[iSwitch] != 0;
}

void CBaseHudComponent::Update(float fDt) { UpdateFade(fDt); }

void CBaseHudComponent::Show(float fFadeTime)
{
    // The guard looks at the running fade, not at m_bShown: a Show on a component already fully
    // shown starts a fade that ends at its first step, and AddFade counts it.
    if (m_bFadingIn)
        return;
    // A time of 0.5 s gives a rate of 2 per second; 0 is kept apart to avoid the division, and
    // AdvanceAlpha takes a rate not above 0 as a jump to the end.
    m_fFadeRate = fFadeTime == 0.0f ? 0.0f : 1.0f / fFadeTime;
    m_bFadingIn = true;
    m_bFadingOut = false;
    HudStats::AddFade();
}

void CBaseHudComponent::Hide(float fFadeTime)
{
    if (m_bFadingOut)
        return;
    // The rate is for the whole range from 0 to 1 and the alpha is not reset: a 0.5 s hide called
    // at alpha 0.4 is over after about 0.2 s.
    m_fFadeRate = fFadeTime == 0.0f ? 0.0f : 1.0f / fFadeTime;
    m_bFadingOut = true;
    m_bFadingIn = false;
    HudStats::AddFade();
}

void CBaseHudComponent::ApplyAlpha()
{
    for (int i = 0; i < m_Sprites.GetCount(); ++i)
        m_Sprites[i].m_pSprite->SetAlpha(m_fAlpha);
    for (int i = 0; i < m_Labels.GetCount(); ++i)
        m_Labels[i].m_pLabel->SetAlpha(m_fAlpha);
}

void CBaseHudComponent::SetAllVisible(bool bVisible)
{
    for (int i = 0; i < m_Sprites.GetCount(); ++i)
        m_Sprites[i].m_pSprite->SetVisible(bVisible);
    for (int i = 0; i < m_Labels.GetCount(); ++i)
        m_Labels[i].m_pLabel->SetVisible(bVisible);
}

void CBaseHudComponent::UpdateFade(float fDt)
{
    // Visibility goes first because AdvanceAlpha can clear m_bFadingIn in this same call; an
    // instant show would otherwise end without its elements being switched on.
    if (m_bFadingIn)
    {
        for (int i = 0; i < m_Sprites.GetCount(); ++i)
            if (m_Sprites[i].m_bShowOnFadeIn)
                m_Sprites[i].m_pSprite->SetVisible(true);
        for (int i = 0; i < m_Labels.GetCount(); ++i)
            if (m_Labels[i].m_bShowOnFadeIn)
                m_Labels[i].m_pLabel->SetVisible(true);
    }
    // Kept from before the step: AdvanceAlpha clears the member on the last frame, and the
    // difference between the two marks the end of the fade-out.
    const bool bFadingOut = m_bFadingOut;
    if (!AdvanceAlpha(fDt))
        return;
    if (bFadingOut && !m_bFadingOut)
        SetAllVisible(false);
    ApplyAlpha();
}

bool CBaseHudComponent::AdvanceAlpha(float fDt)
{
    if (m_bFadingIn)
    {
        // IsShown turns true with the first step, not with the call of Show, and stays true
        // through a fade-out until the alpha reaches 0.
        m_bShown = true;
        m_fAlpha = m_fFadeRate > 0.0f ? m_fAlpha + m_fFadeRate * fDt : 1.0f;
        if (m_fAlpha >= 1.0f)
        {
            m_fAlpha = 1.0f;
            m_bFadingIn = false;
        }
        return true;
    }
    if (m_bFadingOut)
    {
        m_fAlpha = m_fFadeRate > 0.0f ? m_fAlpha - m_fFadeRate * fDt : 0.0f;
        if (m_fAlpha <= 0.0f)
        {
            m_fAlpha = 0.0f;
            m_bFadingOut = false;
            m_bShown = false;
        }
        return true;
    }
    return false;
}

void CBaseHudComponent::SetViewport(int32_t iViewport)
{
    // Stored before the hook runs, so OnViewportChanged can read it. An element added after this
    // call is not put on the screen until the next SetViewport.
    m_iViewport = iViewport;
    for (int i = 0; i < m_Sprites.GetCount(); ++i)
        m_Sprites[i].m_pSprite->SetScreen(iViewport);
    for (int i = 0; i < m_Labels.GetCount(); ++i)
        m_Labels[i].m_pLabel->SetScreen(iViewport);
    OnViewportChanged();
}

void CBaseHudComponent::RemoveFromViewport()
{
    // Visible flags and m_iViewport stay as they are; only the screens are taken away, which is
    // why the sprite counts also ask for a screen.
    for (int i = 0; i < m_Sprites.GetCount(); ++i)
        m_Sprites[i].m_pSprite->RemoveScreen(m_iViewport);
    for (int i = 0; i < m_Labels.GetCount(); ++i)
        m_Labels[i].m_pLabel->RemoveScreen(m_iViewport);
}

void CBaseHudComponent::AddSprite(CSprite2D* pSprite, bool bShowOnFadeIn)
{
    SSpriteEntry entry;
    entry.m_pSprite = pSprite;
    entry.m_bShowOnFadeIn = bShowOnFadeIn;
    // Neither null nor a repeated sprite is filtered out. The loops over the list dereference the
    // pointer, so it must stay valid as long as the entry does.
    m_Sprites.PushBack(entry);
}

void CBaseHudComponent::AddLabel(CSimpleLabel* pLabel, bool bShowOnFadeIn)
{
    SLabelEntry entry;
    entry.m_pLabel = pLabel;
    entry.m_bShowOnFadeIn = bShowOnFadeIn;
    m_Labels.PushBack(entry);
}

// Matches by address without touching the sprite. Call it before deleting a listed sprite while
// the component lives on, or the next fade step or SetViewport uses a dead pointer.
void CBaseHudComponent::RemoveSprite(const CSprite2D* pSprite)
{
    for (int i = 0; i < m_Sprites.GetCount(); ++i)
        if (m_Sprites[i].m_pSprite == pSprite)
        {
            m_Sprites.RemoveAt(i);
            return;
        }
}

void CBaseHudComponent::RemoveLabel(const CSimpleLabel* pLabel)
{
    for (int i = 0; i < m_Labels.GetCount(); ++i)
        if (m_Labels[i].m_pLabel == pLabel)
        {
            m_Labels.RemoveAt(i);
            return;
        }
}

int32_t CBaseHudComponent::CountShown(CSprite2D* const* apSprites, int32_t iCount)
{
    int32_t iShown = 0;
    for (int32_t i = 0; i < iCount; ++i)
        iShown += apSprites[i] && apSprites[i]->IsVisible() && !apSprites[i]->GetScreens().IsEmpty() ? 1 : 0;
    return iShown;
}

int32_t CBaseHudComponent::CountVisibleSprites() const
{
    int32_t iCount = 0;
    for (int i = 0; i < m_Sprites.GetCount(); ++i)
        iCount += m_Sprites[i].m_pSprite->IsVisible() && !m_Sprites[i].m_pSprite->GetScreens().IsEmpty() ? 1 : 0;
    return iCount;
}

int32_t CBaseHudComponent::CountVisibleLabels() const
{
    int32_t iCount = 0;
    for (int i = 0; i < m_Labels.GetCount(); ++i)
        iCount += m_Labels[i].m_pLabel->IsVisible() ? 1 : 0;
    return iCount;
}

namespace
{
HudStats::SCounts g_HudCounts;

std::map<std::string, std::unique_ptr<CTexture>>& TextureCache()
{
    // Built on first use, so it does not depend on the order in which statics of different source
    // files are initialised.
    static std::map<std::string, std::unique_ptr<CTexture>> cache;
    return cache;
}
} // namespace

HudStats::SCounts HudStats::Get() { return g_HudCounts; }
void HudStats::Reset() { g_HudCounts = SCounts(); }
void HudStats::AddDrawn(int32_t iSprites, int32_t iTexts)
{
    g_HudCounts.m_iSprites += iSprites;
    g_HudCounts.m_iTexts += iTexts;
}
void HudStats::AddFade() { ++g_HudCounts.m_iFades; }

CTexture* HudTextures::Get(const char* szFileName)
{
    const std::string sName = szFileName ? szFileName : "";
    std::unique_ptr<CTexture>& pTexture = TextureCache()[sName];
    if (!pTexture)
    {
        pTexture = std::make_unique<CTexture>();
        // The loader reports a file it cannot load; the name keeps its stand-in for the rest of
        // the mission, so it is reported once.
        if (!pTexture->Load(sName.c_str(), true))
            pTexture = std::make_unique<CTexture>(sName.c_str(), OrvexVector2f(1.0f, 1.0f));
    }
    // The cache keeps ownership. Adding other names does not move the texture, but Release ends
    // its life and with it the pointers handed out.
    return pTexture.get();
}

void HudTextures::Release() { TextureCache().clear(); }

float HudTextures::GetWidth(const char* szFileName) { return static_cast<float>(Get(szFileName)->GetWidth()); }

float HudTextures::GetHeight(const char* szFileName) { return static_cast<float>(Get(szFileName)->GetHeight()); }

void HudTextures::GetCellUV(int32_t iColumns, int32_t iRows, int32_t iCell, float afUV[4])
{
    const int32_t iC = iColumns < 1 ? 1 : iColumns;
    const int32_t iR = iRows < 1 ? 1 : iRows;
    // Cell 6 of a 4 x 2 atlas is column 2, row 1: u 0.5 to 0.75, v 0.5 to 1. The remainder of a
    // negative number is negative in C++, so cell -1 gives -1 and is lifted to 7 below.
    int32_t iIndex = iCell % (iC * iR);
    if (iIndex < 0)
        iIndex += iC * iR;
    const float fW = 1.0f / static_cast<float>(iC);
    const float fH = 1.0f / static_cast<float>(iR);
    afUV[0] = static_cast<float>(iIndex % iC) * fW;
    afUV[1] = static_cast<float>(iIndex / iC) * fH;
    afUV[2] = afUV[0] + fW;
    afUV[3] = afUV[1] + fH;
}

CSprite2D* HudTextures::MakeSprite(const char* szTexture, float fWidth, float fHeight, float fX, float fY, int32_t iPriority,
                                   int32_t iColumns, int32_t iRows, int32_t iCell)
{
    // The caller owns the sprite. No screen is set here; that is left to SetViewport once the
    // sprite is listed, or to the caller.
    CSprite2D* pSprite = new CSprite2D;
    pSprite->SetVisible(false);
    pSprite->GetMaterial()->SetTexture(Get(szTexture));
    pSprite->SetSize(fWidth, fHeight);
    pSprite->SetPosition(fX, fY);
    pSprite->SetPriority(iPriority);
    float afUV[4];
    GetCellUV(iColumns, iRows, iCell, afUV);
    HudEnv::SetSpriteUV(pSprite, afUV[0], afUV[1], afUV[2], afUV[3]);
    return pSprite;
}

CSimpleLabel* HudTextures::MakeLabel(int32_t iFont, float fWidth, float fHeight, float fX, float fY, int32_t iPriority)
{
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    CFontManager* pFonts = pGlobalData ? pGlobalData->GetFontManager() : nullptr;
    CSimpleLabel* pLabel = new CSimpleLabel(fWidth, fHeight, pFonts ? pFonts->GetFont(iFont) : nullptr);
    pLabel->SetAlignment(1);
    pLabel->SetPosition(OrvexVector2f(fX, fY));
    pLabel->SetPriority(iPriority);
    pLabel->SetVisible(false);
    return pLabel;
}

bool HudEnv::IsSmallScreen()
{
    COrvexEngine* pEngine = GetOrvexEngine();
    CRenderManager* pRender = pEngine ? pEngine->GetRenderManager() : nullptr;
    const SScreenViewport* pViewport = pRender ? pRender->GetScreenViewport(0) : nullptr;
    // Measured on viewport 0. A height of 0 or less does not count as small, nor does exactly 720.
    return pViewport && pViewport->m_fBottom - pViewport->m_fTop > 0.0f && pViewport->m_fBottom - pViewport->m_fTop < 720.0f;
}

void HudEnv::GetViewportSize(int32_t iViewport, float& fWidth, float& fHeight)
{
    // Defaults are written first so both outputs are set on each path; the viewport's sizes are
    // then taken together or not at all.
    fWidth = 1280.0f;
    fHeight = 720.0f;
    COrvexEngine* pEngine = GetOrvexEngine();
    CRenderManager* pRender = pEngine ? pEngine->GetRenderManager() : nullptr;
    const SScreenViewport* pViewport = pRender ? pRender->GetScreenViewport(iViewport) : nullptr;
    if (pViewport && pViewport->m_fReferenceWidth > 0.0f && pViewport->m_fReferenceHeight > 0.0f)
    {
        fWidth = pViewport->m_fReferenceWidth;
        fHeight = pViewport->m_fReferenceHeight;
    }
}

bool HudEnv::IsHardcore()
{
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    CProfileData* pProfiles = pGlobalData && pGlobalData->HasProfileData() ? pGlobalData->GetProfileData() : nullptr;
    const SProfile* pProfile = pProfiles ? pProfiles->GetProfile(0) : nullptr;
    return pProfile && pProfile->m_bHardcoreMode != 0;
}

int32_t HudEnv::GetGameType()
{
    const CGlobalData* pGlobalData = CGlobalData::GetInstance();
    return pGlobalData ? pGlobalData->m_session.m_gameType : 0;
}

std::u16string HudEnv::Caption(const char* szKey)
{
    COrvexEngine* pEngine = GetOrvexEngine();
    const CTextManager* pTexts = pEngine ? pEngine->GetTextManager() : nullptr;
    if (const char16_t* szText = pTexts && szKey ? pTexts->GetText(szKey) : nullptr)
        return szText;
    std::u16string sKey;
    // The key is widened byte by byte. Going through unsigned char keeps a byte such as 0xE9 as
    // 0x00E9; a signed char would extend its sign to 0xFFE9.
    for (const char* p = szKey ? szKey : ""; *p; ++p)
        sKey.push_back(static_cast<char16_t>(static_cast<unsigned char>(*p)));
    return sKey;
}

void HudEnv::SetSpriteUV(CSprite2D* pSprite, float fU0, float fV0, float fU1, float fV1)
{
    CVertexBuffer* pVertices = pSprite->GetVertexBuffer();
    const float afU[4] = {fU0, fU1, fU1, fU0};
    const float afV[4] = {fV0, fV0, fV1, fV1};
    for (int32_t i = 0; i < 4 && i < pVertices->GetVertexCount(); ++i)
    {
        pVertices->GetVertexForWrite(i).m_fU = afU[i];
        pVertices->GetVertexForWrite(i).m_fV = afV[i];
    }
    pSprite->Invalidate();
}

void HudEnv::SetSpriteRGB(CSprite2D* pSprite, float fR, float fG, float fB)
{
    // The fades keep their alpha in the same colour, so it is read back and a recolour in the
    // middle of a fade does not disturb it.
    const float fAlpha = pSprite->GetMaterial()->GetColor().a;
    pSprite->GetMaterial()->SetColor(OrvexColorRGBAf(fR, fG, fB, fAlpha));
}

