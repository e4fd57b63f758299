/*
 * Places, sizes and fades ten additive sprites and one full-screen wash from the sun's position on
 * the screen. The constructor creates the masks hidden; after SetSunDirection, Update projects the
 * sun through the current view's camera and hands the result to UpdateForView, which does the
 * placing. Each placement uses the half size stored by the placement before it. m_bHidden mirrors
 * the masks' visibility, so the bitmasks are written only when it changes.
 */
#include "Game/World/LensFlares/LensFlares.h"

#include "Game/World/ViewRenderContext.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "Platform/Vision/Resources/VisTextureManager.h"
#include "Platform/Vision/Scene/VisContextCamera.h"
#include "Platform/Vision/VisRenderer.h"
#include "Platform/Vision/VisScreenMask.h"
#include "Platform/Vision/VisVideo.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

const char* const CLensFlares::SPRITE_TEXTURE_FORMAT = "VorennaProject/FX/lens_flare/l%02d.dds";
const char* const CLensFlares::WASH_TEXTURE_NAME = "ThisTextureDoesntExists_DontWorry_Its_OK";
const float CLensFlares::SPRITE_POSITION_FACTORS[SPRITE_COUNT] = {1.4f,   1.2f, 0.7f, 0.5f,  0.2f,
                                                                  -0.25f, -0.5f, -0.9f, -1.3f, -1.6f};

namespace
{
constexpr uint32_t LENS_FLARE_ALL_CONTEXTS = 0xFFFFFFFFu;

// Packs the alpha into the top byte over white, truncating: 0.9 gives 229, so 0xE5FFFFFF. The
// alpha must lie within 0 to 1, or it does not fit the byte.
uint32_t LensFlareWhite(float fAlpha)
{
    return (static_cast<uint32_t>(static_cast<int>(fAlpha * 255.0f)) << 24) | 0x00FFFFFFu;
}

// A new mask, hidden, without its depth write, with one reference held by the caller.
VisScreenMask_cl* LensFlareMask(VTextureObject* pTexture, VisTransparency_e eTransparency)
{
    VisScreenMask_cl* pMask = new VisScreenMask_cl;
    pMask->AddRef();
    pMask->SetTextureObject(pTexture);
    // Hidden from the start to agree with m_bHidden, which begins true; the first view that sees
    // the sun turns the masks on.
    pMask->SetVisibleBitmask(0);
    pMask->SetTransparency(eTransparency);
    pMask->SetOptions(pMask->GetOptions() & ~static_cast<uint32_t>(VisScreenMask_cl::OPTION_DEPTH_WRITE));
    return pMask;
}
} // namespace

struct CLensFlares::SSprite
{
    VisScreenMask_cl* m_pMask = nullptr; // one reference
    float m_fPositionFactor = 0.0f;
    float m_fHalfSize = 0.0f;            // pixels, as of the previous update
};

CLensFlares::CLensFlares() : CLensFlares(Vision::Video.GetXRes(), Vision::Video.GetYRes()) {}

CLensFlares::CLensFlares(int32_t iVideoWidth, int32_t iVideoHeight) : m_pSprites(new SSprite[SPRITE_COUNT])
{
    for (int i = 0; i < SPRITE_COUNT; ++i)
    {
        char szName[64];
        std::snprintf(szName, sizeof(szName), SPRITE_TEXTURE_FORMAT, i + 1);
        VTextureObject* pTexture = Vision::TextureManager.Load2DTexture(szName);
        SSprite& sprite = m_pSprites[i];
        sprite.m_pMask = LensFlareMask(pTexture, VIS_TRANSP_ADDITIVE);
        sprite.m_fPositionFactor = SPRITE_POSITION_FACTORS[i];
        // A missing texture leaves the half size at 0, and UpdateForView then gives the sprite no
        // size.
        if (pTexture)
            sprite.m_fHalfSize =
                static_cast<float>(std::max(pTexture->GetTextureWidth(), pTexture->GetTextureHeight())) * 0.5f;
    }
    // The wash's texture does not exist: it is not looked for, and the mask draws plain white.
    m_pWash = LensFlareMask(nullptr, VIS_TRANSP_ALPHA);
    m_pWash->SetTargetSize(static_cast<float>(iVideoWidth), static_cast<float>(iVideoHeight));
    m_pWash->SetPos(0.0f, 0.0f);
    m_pWash->SetColor(0xFFFFFFFFu);
    m_fVideoAspect = iVideoHeight > 0 ? static_cast<float>(iVideoWidth) / static_cast<float>(iVideoHeight) : 0.0f;
}

// The masks are released by hand while the array still exists; unique_ptr frees only the array,
// after this body, and needs SSprite to be complete here.
CLensFlares::~CLensFlares()
{
    for (int i = 0; i < SPRITE_COUNT; ++i)
        m_pSprites[i].m_pMask->Release();
    m_pWash->Release();
}

VisScreenMask_cl* CLensFlares::GetSprite(int iIndex) const
{
    return iIndex >= 0 && iIndex < SPRITE_COUNT ? m_pSprites[iIndex].m_pMask : nullptr;
}

VisScreenMask_cl* CLensFlares::GetWash() const
{
    return m_pWash;
}

float CLensFlares::GetSpriteHalfSize(int iIndex) const
{
    return iIndex >= 0 && iIndex < SPRITE_COUNT ? m_pSprites[iIndex].m_fHalfSize : 0.0f;
}

void CLensFlares::SetSunDirection(const OrvexVector3f& vDirection)
{
    // The vector is scaled but not normalised, so the distance is SUN_DISTANCE only for a
    // direction of length 1.
    m_vSunSource = OrvexVector3f(vDirection.x * SUN_DISTANCE, vDirection.y * SUN_DISTANCE, vDirection.z * SUN_DISTANCE);
}

void CLensFlares::SetAllVisible(bool bVisible)
{
    const uint32_t uMask = bVisible ? LENS_FLARE_ALL_CONTEXTS : 0u;
    for (int i = 0; i < SPRITE_COUNT; ++i)
        m_pSprites[i].m_pMask->SetVisibleBitmask(uMask);
    m_pWash->SetVisibleBitmask(uMask);
    m_bHidden = !bVisible;
}

void CLensFlares::Update()
{
    SLensFlareView view;
    view.m_iVideoWidth = Vision::Video.GetXRes();
    view.m_iVideoHeight = Vision::Video.GetYRes();
    if (view.m_iVideoWidth <= 0 || view.m_iVideoHeight <= 0)
        return;
    // Each view places the flare with its own camera.
    const VisRenderContext_cl* pContext = GetViewRenderContext();
    // The sun follows the main camera horizontally, so it never comes nearer.
    OrvexVector3f vSource = m_vSunSource;
    if (const VisContextCamera_cl* pCamera = VisRenderContext_cl::GetMainRenderContext()->GetCamera())
    {
        vSource.x += pCamera->GetPosition().x;
        vSource.y += pCamera->GetPosition().y;
    }
    view.m_bVisible = pContext->Project2D(VisVector_cl(vSource.x, vSource.y, vSource.z), view.m_fSunX, view.m_fSunY);
    // If a link of this chain is null the aspect stays 0, and UpdateForView takes the video's own.
    if (COrvexEngine* pEngine = GetOrvexEngine())
        if (CRenderManager* pRender = pEngine->GetRenderManager())
            if (const SScreenViewport* pViewport = pRender->GetCurrentScreenViewport())
                view.m_fScreenAspect = pViewport->m_fAspect;
    UpdateForView(view);
}

void CLensFlares::UpdateForView(const SLensFlareView& view)
{
    // Without a video size there is no screen to place anything on (the half sizes would be 0).
    if (view.m_iVideoWidth <= 0 || view.m_iVideoHeight <= 0)
        return;
    // Leaving here keeps the alphas and half sizes of the last view that saw the sun.
    if (!view.m_bVisible)
    {
        if (!m_bHidden)
            SetAllVisible(false);
        return;
    }
    if (m_bHidden)
        SetAllVisible(true);

    const float fWidth = static_cast<float>(view.m_iVideoWidth);
    const float fHeight = static_cast<float>(view.m_iVideoHeight);
    const float r = m_fVideoAspect > 0.0f ? m_fVideoAspect : fWidth / fHeight;
    const float a = view.m_fScreenAspect > 0.0f ? view.m_fScreenAspect : r;
    float fHalfWidth, fHalfHeight;
    // The half sizes give the point the flare is strung around. For a 1920 x 1080 video with a
    // equal to r they are 960 and 540; with a = 0.889, half of r, the half width becomes 1920.
    if (a < 1.0f)
    {
        fHalfWidth = fWidth * r / (2.0f * a);
        fHalfHeight = fHeight * 0.5f;
    }
    else
    {
        fHalfWidth = fWidth * 0.5f;
        fHalfHeight = fHeight * a / (2.0f * r);
    }

    // 0 at the centre, 1 on the edge.
    const float m = std::max(std::fabs(view.m_fSunX - fHalfWidth) / fHalfWidth,
                             std::fabs(view.m_fSunY - fHalfHeight) / fHalfHeight);
    // The sprites fade only near the edge: m = 0.95 gives 8 x 0.05 = 0.4, while the default cap of
    // 0.9 holds from m = 0.8875 inward. Beyond the edge m exceeds 1 and the outer max stops at 0.
    m_fFlareAlpha = std::max(0.0f, std::min(8.0f * (1.0f - m), m_fFlaresMaxAlpha));
    // The wash rises more slowly and reaches its default cap of 0.6 at m = 0.25.
    m_fWashAlpha = std::max(0.0f, std::min(0.8f * (1.0f - m), m_fBlindMaxAlpha));

    for (int i = 0; i < SPRITE_COUNT; ++i)
    {
        SSprite& sprite = m_pSprites[i];
        const float f = sprite.m_fPositionFactor;
        const float s = sprite.m_fHalfSize;
        // The corner is the centre plus f times the sun's offset, less the half size. With the sun
        // at x = 1200, a half width of 960, f = -0.5 and s = 64 it is -120 + 896 = 776, across the
        // centre from the sun.
        sprite.m_pMask->SetPos((view.m_fSunX - fHalfWidth) * f + (fHalfWidth - s),
                               (view.m_fSunY - fHalfHeight) * f + (fHalfHeight - s));
        const VTextureObject* pTexture = sprite.m_pMask->GetTextureObject();
        const float w = pTexture ? static_cast<float>(pTexture->GetTextureWidth()) : 0.0f;
        const float h = pTexture ? static_cast<float>(pTexture->GetTextureHeight()) : 0.0f;
        if (a < 1.0f)
        {
            const int iWidth = static_cast<int>(w * r);
            sprite.m_pMask->SetTargetSize(static_cast<float>(iWidth) / a, h);
            sprite.m_fHalfSize = std::max(static_cast<float>(iWidth), h) * 0.5f;
        }
        else
        {
            // The height is cut to a whole number before a scales it: h = 100 and r = 1.778 give
            // 56, drawn as 99.6 when a equals r. The new half size compares w with the 56, not
            // with the scaled value.
            const int iHeight = static_cast<int>(h / r);
            sprite.m_pMask->SetTargetSize(w, static_cast<float>(iHeight) * a);
            sprite.m_fHalfSize = std::max(w, static_cast<float>(iHeight)) * 0.5f;
        }
        sprite.m_pMask->SetColor(LensFlareWhite(m_fFlareAlpha));
    }
    m_pWash->SetColor(LensFlareWhite(m_fWashAlpha));
}
