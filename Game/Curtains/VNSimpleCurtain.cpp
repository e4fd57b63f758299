/*
 * Draws a black fading curtain with a random picture, a logo and a spinning propeller over it.
 * Init builds the sprites hidden, and Update then advances the base's fade and passes its level on
 * to them, showing or hiding them together with the base's quad. CRotatingPropeller keeps two
 * sprites that turn and fade as one. Sizes are in reference units, with 720 video lines as the
 * scale for textures. The curtain's calls take one recursive mutex, so a derived curtain can hold
 * it while calling down into this one.
 */
#include "Game/Curtains/VNSimpleCurtain.h"

#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlayColoredQuad.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlayRenderer.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlaySprite2D.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Objects/2D/Texture.h"
#include "Platform/Win32/Rand.h"


namespace
{
constexpr float VIDEO_LINES = 720.0f;

CRenderManager* CurtainRenderManager()
{
    COrvexEngine* pEngine = GetOrvexEngine();
    return pEngine ? pEngine->GetRenderManager() : nullptr;
}

void SetSpriteAlpha(COverlaySprite2D* pSprite, float fAlpha)
{
    // Replaces the whole colour with white at the given alpha, so any tint set on the material is
    // lost.
    if (pSprite)
        pSprite->GetMaterial().SetColor(OrvexColorRGBAf(1.0f, 1.0f, 1.0f, fAlpha));
}
} // namespace

COverlaySprite2D* MakeCurtainSprite(CTexture* pTexture, int iPriority)
{
    // The caller owns the sprite and also keeps ownership of the texture, which must live as long
    // as the sprite uses it. The sprite stays hidden until an owner shows it.
    auto* pSprite = new COverlaySprite2D;
    pSprite->SetVisible(false);
    pSprite->SetPriority(iPriority);
    CMaterial material;
    material.SetColor(OrvexColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f));
    material.SetTexture(pTexture);
    pSprite->SetMaterial(material);
    return pSprite;
}

// --- CRotatingPropeller ----------------------------------------------------------------------

OrvexVector2f CRotatingPropeller::ComputeScale(float fVideoWidth, float fVideoHeight, const OrvexVector2f& vReference)
{
    // The fallback of 1 avoids dividing by a reference height of zero.
    const float fLines = vReference.y > 0.0f ? VIDEO_LINES / vReference.y : 1.0f;
    // Without a video mode the rings take the size they have on a 720-line screen.
    if (!(fVideoWidth > 0.0f) || !(fVideoHeight > 0.0f) || !(vReference.x > 0.0f) || !(vReference.y > 0.0f))
        return OrvexVector2f(fLines, fLines);
    // The result is a divisor from texture pixels to reference units. With a reference height of
    // 360, a 1080-line video gives 3, so 120 pixels become 40 units. At 480 lines the extra factor
    // of 2 gives 2.67 and 45 units, which is 60 video pixels: the rings shrink on small screens.
    OrvexVector2f vScale(fVideoWidth / vReference.x, fVideoHeight / vReference.y);
    if (fVideoHeight < VIDEO_LINES)
        vScale = OrvexVector2f(vScale.x * fLines, vScale.y * fLines);
    return vScale;
}

CRotatingPropeller::CRotatingPropeller()
    : m_pFrontTexture(new CTexture(FRONT_TEXTURE, false)), m_pBackTexture(new CTexture(BACK_TEXTURE, false)),
      m_pFront(MakeCurtainSprite(m_pFrontTexture, 3)), m_pBack(MakeCurtainSprite(m_pBackTexture, 2))
{
    CRenderManager* pRender = CurtainRenderManager();
    const OrvexVector2f vScale =
        ComputeScale(pRender ? static_cast<float>(pRender->GetWindowWidth()) : 0.0f,
                     pRender ? static_cast<float>(pRender->GetWindowHeight()) : 0.0f, COverlayRenderer::GetReferenceSize());
    // Both rings take the size of the back texture so that they cover each other, while GetWidth
    // and GetHeight report the front texture in pixels.
    const OrvexVector2f vSize(static_cast<float>(m_pBackTexture->GetWidth()) / vScale.x,
                              static_cast<float>(m_pBackTexture->GetHeight()) / vScale.y);
    m_pBack->SetSize(vSize);
    m_pFront->SetSize(vSize);
}

CRotatingPropeller::~CRotatingPropeller()
{
    // Sprites go before the textures their materials use.
    delete m_pFront;
    delete m_pBack;
    delete m_pFrontTexture;
    delete m_pBackTexture;
}

void CRotatingPropeller::Update(float fDt)
{
    // Both rings turn by the same angle, so they never drift apart.
    m_pFront->Rotate(TURN_RATE * fDt);
    m_pBack->Rotate(TURN_RATE * fDt);
}

void CRotatingPropeller::SetVisible(bool bVisible)
{
    m_pFront->SetVisible(bVisible);
    m_pBack->SetVisible(bVisible);
}

void CRotatingPropeller::SetAlpha(float fAlpha)
{
    SetSpriteAlpha(m_pFront, fAlpha);
    SetSpriteAlpha(m_pBack, fAlpha);
}

void CRotatingPropeller::SetPosition(float fX, float fY)
{
    m_pFront->SetPosition(OrvexVector2f(fX, fY));
    // The back ring is offset as a shadow; GetPosition reports the front ring, without the offset.
    m_pBack->SetPosition(OrvexVector2f(fX, fY + SHADOW_DROP));
}

OrvexVector2f CRotatingPropeller::GetPosition() const { return m_pFront->GetPosition(); }
OrvexVector2f CRotatingPropeller::GetSize() const { return m_pFront->GetSize(); }
float CRotatingPropeller::GetWidth() const { return static_cast<float>(m_pFrontTexture->GetWidth()); }
float CRotatingPropeller::GetHeight() const { return static_cast<float>(m_pFrontTexture->GetHeight()); }

// --- CVNSimpleCurtain ------------------------------------------------------------------------

CVNSimpleCurtain::CVNSimpleCurtain() : CSimpleCurtain(0.0f, 0.0f, 0.0f, 1.0f, FADE_TIME) {}

CVNSimpleCurtain::~CVNSimpleCurtain()
{
    // The scene manager calls DeInit first; a curtain never installed still frees what it made.
    delete m_pPropeller;
    // Each pointer is null after DeInit, so deleting again here does nothing.
    delete m_pBackground;
    delete m_pLogo;
    delete m_pBackgroundTexture;
    delete m_pLogoTexture;
}

OrvexVector2f CVNSimpleCurtain::ReferenceSize() { return COverlayRenderer::GetReferenceSize(); }

// An exact comparison: a reference width that is off even slightly counts as not wide.
bool CVNSimpleCurtain::IsWide() { return ReferenceSize().x == COverlayRenderer::REFERENCE_WIDTH_WIDE; }

int32_t CVNSimpleCurtain::VideoHeight()
{
    CRenderManager* pRender = CurtainRenderManager();
    // 0 without a render manager, which callers then treat as a screen of fewer than 720 lines.
    return pRender ? pRender->GetWindowHeight() : 0;
}

void CVNSimpleCurtain::PlaceLogo(bool bWide, float fRefHeight, float fTextureWidth, float fTextureHeight,
                                 OrvexVector2f& vSize, OrvexVector2f& vPosition)
{
    // Only the size scales with the reference height; the positions are fixed units. At height
    // 360, a 400 x 200 logo becomes 200 x 100 when wide and 120 x 60 otherwise.
    const float s = fRefHeight / VIDEO_LINES;
    const float fShare = bWide ? 1.0f : 0.6f;
    vSize = OrvexVector2f(fTextureWidth * s * fShare, fTextureHeight * s * fShare);
    vPosition = bWide ? OrvexVector2f(220.0f, -115.0f) : OrvexVector2f(175.0f, -105.0f);
}

void CVNSimpleCurtain::Init()
{
    std::lock_guard<std::recursive_mutex> lock(m_CurtainMutex);
    CSimpleCurtain::Init();
    const OrvexVector2f vRef = ReferenceSize();
    const float s = vRef.y / VIDEO_LINES;
    m_fBackgroundOpacity = 1.0f;
    // Seeding here also serves later draws from the same generator, such as those of a derived
    // curtain's Init.
    MsvcSrand(MsvcClockSeed());
    m_iBackground = MsvcRand() % 3;
    // Deleting before each new object lets Init run again without a DeInit in between.
    delete m_pBackground;
    delete m_pBackgroundTexture;
    m_pBackgroundTexture = new CTexture(BACKGROUNDS[m_iBackground], false);
    m_pBackground = MakeCurtainSprite(m_pBackgroundTexture, 1);
    m_pBackground->SetPosition(OrvexVector2f(0.0f, 0.0f));
    m_pBackground->SetSize(vRef);
    delete m_pLogo;
    delete m_pLogoTexture;
    m_pLogoTexture = new CTexture(LOGO_TEXTURE, false);
    m_pLogo = MakeCurtainSprite(m_pLogoTexture, 2);
    OrvexVector2f vSize;
    OrvexVector2f vPosition;
    PlaceLogo(IsWide(), vRef.y, static_cast<float>(m_pLogoTexture->GetWidth()),
              static_cast<float>(m_pLogoTexture->GetHeight()), vSize, vPosition);
    m_pLogo->SetSize(vSize);
    m_pLogo->SetPosition(vPosition);
    delete m_pPropeller;
    m_pPropeller = new CRotatingPropeller;
    const float w = m_pPropeller->GetWidth();
    const float h = m_pPropeller->GetHeight();
    // Positions are measured from the screen's centre, so half the reference size is its edge.
    // With a 640 x 360 reference and a 100 x 100 texture, x is 320 - 155 * 0.5 = 242.5; y is 180 -
    // 50 = 130 on a tall screen and 180 - 90 = 90 on a short one.
    const float a = VideoHeight() >= static_cast<int32_t>(VIDEO_LINES) ? (h * 0.5f + 50.0f) * s : vRef.y * 0.25f;
    m_pPropeller->SetPosition(vRef.x * 0.5f - (w * 0.5f + 105.0f) * s, vRef.y * 0.5f - a);
}

void CVNSimpleCurtain::FadeIn()
{
    // The lock keeps a fade started on one thread from changing the state in the middle of an
    // Update on another.
    std::lock_guard<std::recursive_mutex> lock(m_CurtainMutex);
    CSimpleCurtain::FadeIn();
}

void CVNSimpleCurtain::FadeOut()
{
    std::lock_guard<std::recursive_mutex> lock(m_CurtainMutex);
    CSimpleCurtain::FadeOut();
}

void CVNSimpleCurtain::HideImmediately()
{
    std::lock_guard<std::recursive_mutex> lock(m_CurtainMutex);
    CSimpleCurtain::HideImmediately();
}

void CVNSimpleCurtain::ShowImmediately()
{
    std::lock_guard<std::recursive_mutex> lock(m_CurtainMutex);
    CSimpleCurtain::ShowImmediately();
}

void CVNSimpleCurtain::DeInit()
{
    std::lock_guard<std::recursive_mutex> lock(m_CurtainMutex);
    delete m_pPropeller;
    // The null pointers make a later Update stop after the base's part instead of touching deleted
    // sprites.
    m_pPropeller = nullptr;
    delete m_pBackground;
    m_pBackground = nullptr;
    delete m_pBackgroundTexture;
    m_pBackgroundTexture = nullptr;
    delete m_pLogoTexture;
    m_pLogoTexture = nullptr;
    delete m_pLogo;
    m_pLogo = nullptr;
    // -1 tells GetBackgroundIndex's callers that no picture is chosen.
    m_iBackground = -1;
    CSimpleCurtain::DeInit();
}

void CVNSimpleCurtain::Update(float fDt)
{
    std::lock_guard<std::recursive_mutex> lock(m_CurtainMutex);
    // The base moves the fade first, so the level read below belongs to this update.
    CSimpleCurtain::Update(fDt);
    if (!m_pPropeller || !m_pBackground || !m_pLogo)
        return;
    const float fLevel = GetAlpha();
    if (GetState() != CURTAIN_HIDDEN)
    {
        m_pPropeller->Update(fDt);
        m_pPropeller->SetAlpha(fLevel);
        // Only the picture takes the extra opacity: at 0.5 and a level of 0.5 it is drawn at 0.25,
        // while the logo and propeller stay at 0.5. At opacity 0 the black quad is left in the
        // picture's place.
        SetSpriteAlpha(m_pBackground, m_fBackgroundOpacity * fLevel);
        SetSpriteAlpha(m_pLogo, fLevel);
    }
    // Outside the hidden check on purpose: the update in which the curtain becomes hidden must
    // still hide the sprites. The picture's visibility stands for all three.
    const bool bQuad = GetQuad() && GetQuad()->IsVisible();
    if (bQuad != m_pBackground->IsVisible())
    {
        m_pPropeller->SetVisible(bQuad);
        m_pBackground->SetVisible(bQuad);
        m_pLogo->SetVisible(bQuad);
    }
}

void CVNSimpleCurtain::SetBackgroundOpacity(float fOpacity)
{
    std::lock_guard<std::recursive_mutex> lock(m_CurtainMutex);
    // Only stored here; the next Update applies it to the sprite.
    m_fBackgroundOpacity = fOpacity;
}

float CVNSimpleCurtain::GetBackgroundOpacity() const
{
    std::lock_guard<std::recursive_mutex> lock(m_CurtainMutex);
    return m_fBackgroundOpacity;
}

int32_t CVNSimpleCurtain::GetBackgroundIndex() const
{
    std::lock_guard<std::recursive_mutex> lock(m_CurtainMutex);
    return m_iBackground;
}
