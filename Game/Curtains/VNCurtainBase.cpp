/*
 * Drives all elements of an error screen from a single level between 0 (hidden) and 1 (covering).
 * Init builds the elements and enters them in four lists, one for each kind. FadeIn and FadeOut
 * only change the state; Update then moves the level frame by frame, and ApplyAlpha hands it to
 * whatever the lists hold. The immediate calls set state and level together. The lock is recursive
 * because these methods call one another while holding it.
 */
#include "Game/Curtains/VNCurtainBase.h"

#include "Game/Curtains/VNSimpleCurtain.h"
#include "Game/GlobalData/FontManager.h"
#include "Game/GlobalData/GlobalData.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlayColoredQuad.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlayPostprocessing.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlaySprite2D.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlayText2D.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Postprocessing/Shader.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Postprocessing/ShaderPostprocessing.h"
#include "OrvexEngine/Interface/Objects/2D/Texture.h"

#include <algorithm>

namespace
{
// Clamps the level to 0..1 first, then drops the fraction: 0.5 of 255 gives 127.
uint8_t LevelByte(float fLevel, float fMax) { return static_cast<uint8_t>(std::min(1.0f, std::max(0.0f, fLevel)) * fMax); }
} // namespace

CVNCurtainBase::CVNCurtainBase() = default;

// A derived destructor has run its own DeInit by now; this second pass finds null pointers and
// deletes nothing.
CVNCurtainBase::~CVNCurtainBase() { DeInit(); }

void CVNCurtainBase::Init()
{
    std::lock_guard<std::recursive_mutex> lock(m_CurtainMutex);
    // DeInit is virtual, so a repeated Init also frees what a derived class built. Derived classes
    // must therefore create their elements after this Init, not before it.
    DeInit();
    m_pBlur = new CShaderBlur;
    m_pBlurEffect = new CShaderPostprocessing(m_pBlur, 3, true);
    const float* afRect = m_pBlurEffect->GetRectangle();
    // The rectangle holds left, top, right, bottom. A width of 1280 means a half-size target of
    // 640 and a horizontal offset of 1.5 / 640, about 0.0023.
    const float fWidth = afRect[2] - afRect[0];
    const float fHeight = afRect[3] - afRect[1];
    // Samples a pixel and a half apart on the half-size target (none while it has no size).
    m_pBlur->m_fBlurOffsetX = fWidth > 0.0f ? 1.5f / (fWidth * 0.5f) : 0.0f;
    m_pBlur->m_fBlurOffsetY = fHeight > 0.0f ? 1.5f / (fHeight * 0.5f) : 0.0f;
    m_pBlurPass = new COverlayPostprocessing(m_pBlurEffect);
    m_pBlurPass->SetPriority(99988);
    m_pBlurPass->SetVisible(false);
    m_pGrey = new CShaderColorMtx;
    m_pGrey->SetSaturation(0.0f);
    m_pGrey->SetBrightness(0.4f);
    m_pGreyEffect = new CShaderPostprocessing(m_pGrey, 1, false);
    m_pGreyPass = new COverlayPostprocessing(m_pGreyEffect);
    m_pGreyPass->SetPriority(99989);
    m_pGreyPass->SetVisible(false);
    m_pLogoTexture = new CTexture(LOGO_TEXTURE, false);
    m_pLogo = MakeCurtainSprite(m_pLogoTexture, 99990);
    m_pLogo->SetSize(static_cast<float>(m_pLogoTexture->GetWidth()), static_cast<float>(m_pLogoTexture->GetHeight()));
    m_pLogo->SetPosition(OrvexVector2f(0.0f, -50.0f));
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    CFontManager* pFonts = pGlobalData ? pGlobalData->GetFontManager() : nullptr;
    m_pMessage = new COverlayText2D(pFonts ? pFonts->GetFont(0) : nullptr);
    m_pMessage->SetVisible(false);
    m_pMessage->SetPriority(99991);
    m_pMessage->SetAreaSize(450.0f, 200.0f);
    m_pMessage->SetAlignment(COverlayText2D::ALIGN_CENTER);
    m_pMessage->SetPosition(OrvexVector2f(0.0f, 100.0f));
    // The lists take the same pointers that the members own. They are replaced here, so a derived
    // Init may append to them only afterwards.
    m_vTexts.assign(1, m_pMessage);
    m_vQuads.clear();
    m_vSprites.assign(1, m_pLogo);
    m_vPasses = {m_pBlurPass, m_pGreyPass};
    m_fFadeOutDelay = 0.0f;
}

void CVNCurtainBase::DeInit()
{
    std::lock_guard<std::recursive_mutex> lock(m_CurtainMutex);
    // The lists are emptied before anything is deleted, so that a later ApplyAlpha meets no
    // dangling pointer.
    m_vTexts.clear();
    m_vQuads.clear();
    m_vSprites.clear();
    m_vPasses.clear();
    // Each pass before its effect, each effect before its shader.
    delete m_pGreyPass;
    m_pGreyPass = nullptr;
    delete m_pGreyEffect;
    m_pGreyEffect = nullptr;
    delete m_pGrey;
    m_pGrey = nullptr;
    delete m_pBlurPass;
    m_pBlurPass = nullptr;
    delete m_pBlurEffect;
    m_pBlurEffect = nullptr;
    delete m_pBlur;
    m_pBlur = nullptr;
    // The logo is drawn with the texture, so it is deleted before it.
    delete m_pLogo;
    m_pLogo = nullptr;
    delete m_pLogoTexture;
    m_pLogoTexture = nullptr;
    delete m_pMessage;
    m_pMessage = nullptr;
}

void CVNCurtainBase::Update(float fDt)
{
    std::lock_guard<std::recursive_mutex> lock(m_CurtainMutex);
    if (fDt == 0.0f)
        return;
    const int32_t iState = m_iState.load();
    if (iState == CURTAIN_FADING_OUT)
    {
        // The frame that uses up the delay returns too. With steps of 0.25 s the delay goes 0.3,
        // 0.05, -0.2, and the level first drops in the third frame, by 0.25 / 0.7, about 0.36.
        if (m_fFadeOutDelay > 0.0f)
        {
            m_fFadeOutDelay -= fDt;
            return;
        }
        m_fLevel -= fDt / FADE_TIME;
        if (m_fLevel < 0.0f)
        {
            m_fLevel = 0.0f;
            m_iState.store(CURTAIN_HIDDEN);
        }
        ApplyAlpha();
    }
    else if (iState == CURTAIN_FADING_IN)
    {
        // A full fade takes FADE_TIME; one begun at level 0.5 needs only half of it. The state
        // changes when the level passes 1, not when it just reaches it.
        m_fLevel += fDt / FADE_TIME;
        if (m_fLevel > 1.0f)
        {
            m_fLevel = 1.0f;
            m_iState.store(CURTAIN_COVERING);
        }
        ApplyAlpha();
    }
}

void CVNCurtainBase::ApplyAlpha()
{
    std::lock_guard<std::recursive_mutex> lock(m_CurtainMutex);
    // The exact comparison works because the fade out and HideImmediately both set the level to
    // precisely 0.
    const bool bVisible = m_fLevel != 0.0f;
    for (COverlayText2D* pText : m_vTexts)
    {
        // Texts return their colour as floats but take bytes here, so the three colour parts are
        // scaled back and only the alpha comes from the level.
        const OrvexColorRGBAf c = pText->GetColor();
        pText->SetColor(OrvexColorRGBA(LevelByte(c.r, 255.0f), LevelByte(c.g, 255.0f), LevelByte(c.b, 255.0f),
                                       LevelByte(m_fLevel, 255.0f)));
        pText->SetVisible(bVisible);
    }
    for (COverlayColoredQuad* pQuad : m_vQuads)
    {
        OrvexColorRGBA c = pQuad->GetColor();
        // Quads stay translucent even at full level: 96 of 255 is about 38 % opacity. Level 0.5
        // gives 48.
        c.a = LevelByte(m_fLevel, 96.0f);
        pQuad->SetColor(c);
        pQuad->SetVisible(bVisible);
    }
    for (COverlaySprite2D* pSprite : m_vSprites)
    {
        OrvexColorRGBAf c = pSprite->GetMaterial().GetColor();
        c.a = m_fLevel;
        pSprite->GetMaterial().SetColor(c);
        pSprite->SetVisible(bVisible);
    }
    for (COverlayPostprocessing* pPass : m_vPasses)
    {
        OrvexColorRGBA c = pPass->GetColor();
        c.a = LevelByte(m_fLevel, 255.0f);
        pPass->SetColor(c);
        pPass->SetVisible(bVisible);
    }
}

// Called during a fade out, it turns round from the level reached. What is left of the delay does
// not matter, since only the fading-out state reads it and FadeOut sets it anew.
void CVNCurtainBase::FadeIn()
{
    std::lock_guard<std::recursive_mutex> lock(m_CurtainMutex);
    const int32_t iState = m_iState.load();
    if (iState != CURTAIN_COVERING && iState != CURTAIN_FADING_IN)
        m_iState.store(CURTAIN_FADING_IN);
}

// A repeated call returns early and so does not restart the delay. Called during a fade in, it
// holds the partial level for the delay, then lowers it.
void CVNCurtainBase::FadeOut()
{
    std::lock_guard<std::recursive_mutex> lock(m_CurtainMutex);
    const int32_t iState = m_iState.load();
    if (iState == CURTAIN_HIDDEN || iState == CURTAIN_FADING_OUT)
        return;
    m_iState.store(CURTAIN_FADING_OUT);
    m_fFadeOutDelay = FADE_OUT_DELAY;
}

void CVNCurtainBase::HideImmediately()
{
    std::lock_guard<std::recursive_mutex> lock(m_CurtainMutex);
    if (m_iState.load() == CURTAIN_HIDDEN)
        return;
    // State and level change under one lock, so Update cannot continue a fade from a half-changed
    // pair.
    m_iState.store(CURTAIN_HIDDEN);
    m_fLevel = 0.0f;
    ApplyAlpha();
}

void CVNCurtainBase::ShowImmediately()
{
    std::lock_guard<std::recursive_mutex> lock(m_CurtainMutex);
    if (m_iState.load() == CURTAIN_COVERING)
        return;
    m_iState.store(CURTAIN_COVERING);
    m_fLevel = 1.0f;
    ApplyAlpha();
}

// The text goes straight to the overlay and is not kept: before Init or after DeInit it is
// dropped.
void CVNCurtainBase::SetMessageText(const std::u16string& sText)
{
    std::lock_guard<std::recursive_mutex> lock(m_CurtainMutex);
    if (m_pMessage)
        m_pMessage->SetText(sText.c_str());
}

float CVNCurtainBase::GetLevel() const
{
    std::lock_guard<std::recursive_mutex> lock(m_CurtainMutex);
    return m_fLevel;
}

float CVNCurtainBase::GetFadeOutDelay() const
{
    std::lock_guard<std::recursive_mutex> lock(m_CurtainMutex);
    return m_fFadeOutDelay;
}
