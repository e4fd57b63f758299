/*
 * Draws the skip logo over the simple curtain's black fade. Init loads and places the logo; each
 * Update lets the base fade advance, then multiplies its level by the pulse for the logo's alpha
 * and copies the quad's visibility. Init, DeInit, Update and the fades hold the same recursive
 * mutex, so an update on the secondary thread never meets a logo that the main thread has half
 * replaced.
 */
#include "Game/Curtains/VNSkipCutsceneCurtain.h"

#include "Game/Curtains/VNSimpleCurtain.h"

#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlayColoredQuad.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlayRenderer.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlaySprite2D.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Objects/2D/Texture.h"

#include <algorithm>
#include <cmath>

CVNSkipCutsceneCurtain::~CVNSkipCutsceneCurtain()
{
    // The sprite goes before the texture it shows; after DeInit both are null and the deletes do
    // nothing.
    delete m_pLogo;
    delete m_pLogoTexture;
}

float CVNSkipCutsceneCurtain::ComputePulse(float fPulseTime)
{
    // 0.6 at 0 s; at 0.375 s the sine is 1 and 1.2 is cut to 1; at 1.125 s it is 0. The cut keeps
    // the logo at full strength while the sine is above 2/3.
    return std::min(1.0f, (std::sin(fPulseTime * PULSE_RATE) + 1.0f) * 0.5f * 1.2f);
}

void CVNSkipCutsceneCurtain::Init()
{
    std::lock_guard<std::recursive_mutex> lock(m_CurtainMutex);
    CSimpleCurtain::Init();
    // A second Init without a DeInit in between replaces the old pair instead of leaking it.
    delete m_pLogo;
    delete m_pLogoTexture;
    m_pLogoTexture = new CTexture(LOGO_TEXTURE, false);
    m_pLogo = MakeCurtainSprite(m_pLogoTexture, 2);
    // Half the picture's pixel size on the first viewport (its pixels per unit; 1 without one).
    float fScaleX = 1.0f;
    float fScaleY = 1.0f;
    COrvexEngine* pEngine = GetOrvexEngine();
    CRenderManager* pRender = pEngine ? pEngine->GetRenderManager() : nullptr;
    if (const SScreenViewport* pViewport = pRender ? pRender->GetScreenViewport(0) : nullptr)
    {
        // The size is divided by the scale, so zero or less counts as 1. A 256 pixel wide picture
        // at scale 2 becomes 64 units.
        fScaleX = pViewport->m_fScaleX > 0.0f ? pViewport->m_fScaleX : 1.0f;
        fScaleY = pViewport->m_fScaleY > 0.0f ? pViewport->m_fScaleY : 1.0f;
    }
    m_pLogo->SetSize(static_cast<float>(m_pLogoTexture->GetWidth()) / fScaleX * 0.5f,
                     static_cast<float>(m_pLogoTexture->GetHeight()) / fScaleY * 0.5f);
    const OrvexVector2f vRef = COverlayRenderer::GetReferenceSize();
    // (295, 168) on an 810 x 456 reference screen.
    m_pLogo->SetPosition(OrvexVector2f(vRef.x * 0.5f - 110.0f, vRef.y * 0.5f - 60.0f));
    m_fPulseTime = 0.0f;
}

void CVNSkipCutsceneCurtain::DeInit()
{
    std::lock_guard<std::recursive_mutex> lock(m_CurtainMutex);
    delete m_pLogo;
    // Null makes a later Update stop after the base fade.
    m_pLogo = nullptr;
    delete m_pLogoTexture;
    m_pLogoTexture = nullptr;
    CSimpleCurtain::DeInit();
}

void CVNSkipCutsceneCurtain::Update(float fDt)
{
    std::lock_guard<std::recursive_mutex> lock(m_CurtainMutex);
    // The base goes first, so GetAlpha below is this update's level.
    CSimpleCurtain::Update(fDt);
    if (!m_pLogo)
        return;
    if (GetState() != CURTAIN_HIDDEN)
    {
        // The time stands still while hidden; only Init sets it back to 0.
        m_fPulseTime += fDt;
        m_pLogo->GetMaterial().SetColor(OrvexColorRGBAf(1.0f, 1.0f, 1.0f, GetAlpha() * ComputePulse(m_fPulseTime)));
    }
    const bool bQuad = GetQuad() && GetQuad()->IsVisible();
    if (bQuad != m_pLogo->IsVisible())
        m_pLogo->SetVisible(bQuad);
}

void CVNSkipCutsceneCurtain::FadeIn()
{
    std::lock_guard<std::recursive_mutex> lock(m_CurtainMutex);
    CSimpleCurtain::FadeIn();
}

void CVNSkipCutsceneCurtain::FadeOut()
{
    std::lock_guard<std::recursive_mutex> lock(m_CurtainMutex);
    CSimpleCurtain::FadeOut();
}

void CVNSkipCutsceneCurtain::HideImmediately()
{
    std::lock_guard<std::recursive_mutex> lock(m_CurtainMutex);
    CSimpleCurtain::HideImmediately();
}

void CVNSkipCutsceneCurtain::ShowImmediately()
{
    std::lock_guard<std::recursive_mutex> lock(m_CurtainMutex);
    CSimpleCurtain::ShowImmediately();
}

float CVNSkipCutsceneCurtain::GetPulseTime() const
{
    std::lock_guard<std::recursive_mutex> lock(m_CurtainMutex);
    return m_fPulseTime;
}
