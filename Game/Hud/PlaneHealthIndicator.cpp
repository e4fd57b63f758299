/*
 * Draws a plane's health as a segmented bar and flashes a ring when it changes. Refresh does all
 * the health drawing and is reached from the plane's event, from Update, from SetPlane and from
 * OnViewportChanged; the last two first set FORCE_REDRAW so that its unchanged-percentage exit is
 * not taken. Visibility depends on two flags: m_bFadingIn, which here simply means shown, and
 * m_bSuppressed, which overrides it. Update also fades the ring out.
 */
#include "Game/Hud/PlaneHealthIndicator.h"

#include "Game/Objects/InteractiveObject.h"
#include "OrvexEngine/Interface/Objects/2D/Sprite2D.h"
#include "OrvexEngine/Interface/Objects/2D/Texture.h"

#include <algorithm>

namespace
{
constexpr const char* HEALTH_BAR_TEXTURE = "VorennaProject/UI/NewHUD/hud_bar.dds";
constexpr const char* HEALTH_FRAME_TEXTURE = "VorennaProject/UI/NewHUD/hud_bar_frame.dds";
constexpr const char* HEALTH_BASE_TEXTURE = "VorennaProject/UI/NewHUD/HealthBar/HealthBar_Base.dds";
constexpr const char* HEALTH_RING_TEXTURE = "VorennaProject/UI/NewHUD/HealthBar/HealthBar_Ring.dds";
constexpr const char* HEALTH_PLANE_TEXTURE = "VorennaProject/UI/NewHUD/HealthBar/HealthBar_Plane.dds";

// Sizes the sprite from its texture, so a texture 100 wide at scale 0.8 gives 80. The position is
// left at 0, 0 for OnViewportChanged to set.
CSprite2D* MakeScaled(const char* szTexture, float fScaleX, float fScaleY, int32_t iPriority)
{
    const CTexture* pTexture = HudTextures::Get(szTexture);
    return HudTextures::MakeSprite(szTexture, static_cast<float>(pTexture->GetWidth()) * fScaleX,
                                   static_cast<float>(pTexture->GetHeight()) * fScaleY, 0.0f, 0.0f, iPriority);
}
} // namespace

CPlaneHealthIndicator::CPlaneHealthIndicator(int32_t iViewport) : CBaseHudComponent(iViewport)
{
    m_bSmallLayout = HudEnv::IsSmallScreen();
    // Fixed for the component's lifetime; the later loops rely on the sprites below this count
    // existing.
    m_iSegmentCount = m_bSmallLayout || m_bSplitScreen ? 20 : MAX_SEGMENTS;
    const float s = m_bSmallLayout ? 0.5f : 0.75f;
    m_pFrame = MakeScaled(HEALTH_FRAME_TEXTURE, s * 0.8f, 0.8f, 18);
    // Fewer segments are made wider: the width factor is 35 / 25 * 0.8 = 1.12 for 25 segments and
    // 35 / 20 * 0.8 = 1.4 for 20.
    for (int32_t i = 0; i < m_iSegmentCount; ++i)
        m_apSegments[i] = MakeScaled(HEALTH_BAR_TEXTURE, 35.0f / static_cast<float>(m_iSegmentCount) * 0.8f, 0.8f, 17);
    m_pBase = MakeScaled(HEALTH_BASE_TEXTURE, 0.85f, 0.85f, 3);
    m_pRing = MakeScaled(HEALTH_RING_TEXTURE, 0.85f, 0.85f, 3);
    m_pRing->SetAlpha(0.0f);
    m_pPlaneIcon = MakeScaled(HEALTH_PLANE_TEXTURE, 0.8f, 0.8f, 1);
    // Needs every sprite to exist already. No plane is set yet, so this only places them.
    OnViewportChanged();
}

CPlaneHealthIndicator::~CPlaneHealthIndicator()
{
    // Unsubscribes before the sprites go, since the event handler draws on them.
    SetPlane(nullptr);
    delete m_pFrame;
    // Covers the whole array; slots past the segment count are null, which delete accepts.
    for (CSprite2D* pSprite : m_apSegments)
        delete pSprite;
    delete m_pBase;
    delete m_pRing;
    delete m_pPlaneIcon;
}

// Passing the current plane again removes and re-adds the handler, so it stays subscribed once.
void CPlaneHealthIndicator::SetPlane(CInteractiveObject* pPlane)
{
    // The previous plane (a respawn leaves it behind) no longer calls this component.
    if (m_pPlane)
        m_pPlane->GetHealthRatioEvent().Remove(this, &CPlaneHealthIndicator::OnHealthRatio);
    m_pPlane = pPlane;
    if (!pPlane)
        return;
    pPlane->GetHealthRatioEvent().Add(this, &CPlaneHealthIndicator::OnHealthRatio);
    m_iLastPercent = FORCE_REDRAW;
    Refresh();
}

void CPlaneHealthIndicator::OnHealthRatio(float) { Refresh(); }

// Switches visibility only. Unlit segments and an idle ring remain hidden through their zero
// alpha.
void CPlaneHealthIndicator::SetAllVisible(bool bVisible)
{
    for (int32_t i = 0; i < m_iSegmentCount; ++i)
        m_apSegments[i]->SetVisible(bVisible);
    m_pFrame->SetVisible(bVisible);
    m_pBase->SetVisible(bVisible);
    m_pRing->SetVisible(bVisible);
    m_pPlaneIcon->SetVisible(bVisible);
}

// The fade time is ignored. While suppressed, the request is only remembered in m_bFadingIn, and
// SetSuppressed(false) carries it out.
void CPlaneHealthIndicator::Show(float)
{
    if (m_bFadingIn)
        return;
    m_bFadingIn = true;
    if (!m_bSuppressed)
        SetAllVisible(true);
}

void CPlaneHealthIndicator::Hide(float)
{
    if (!m_bFadingIn)
        return;
    m_bFadingIn = false;
    SetAllVisible(false);
}

void CPlaneHealthIndicator::SetSuppressed(bool bSuppressed)
{
    m_bSuppressed = bSuppressed;
    if (bSuppressed)
        SetAllVisible(false);
    else if (m_bFadingIn)
        SetAllVisible(true);
}

void CPlaneHealthIndicator::OnViewportChanged()
{
    float W;
    float H;
    HudEnv::GetViewportSize(m_iViewport, W, H);
    const float mx = m_bSplitScreen ? 40.0f : 25.0f;
    const float my = m_bSplitScreen ? 15.0f : 0.0f;
    const float a = m_bSmallLayout ? 35.0f : 18.0f;
    const float b = m_bSmallLayout ? 35.0f : 17.0f;
    const float x0 = m_bSmallLayout ? 60.0f : 0.0f;
    const float s = m_bSmallLayout ? 0.5f : 0.75f;
    // Coordinates are measured from the viewport's centre. For 1280 x 720 in the normal layout
    // without a split screen, x = 640 - 216 - 25 = 399 and y = -360 + 70 = -290.
    m_fX = W * 0.5f - 216.0f - mx + x0;
    m_fY = my - H * 0.5f + 70.0f;
    m_pBase->SetPosition(m_fX + 52.0f, m_fY);
    m_pRing->SetPosition(m_fX + 52.0f, m_fY);
    m_pPlaneIcon->SetPosition(m_fX + 52.0f, m_fY + 2.0f);
    m_pBase->SetScreen(m_iViewport);
    m_pRing->SetScreen(m_iViewport);
    m_pPlaneIcon->SetScreen(m_iViewport);
    const float bx = m_fX - 41.0f + b;
    const float by = m_fY - 3.0f;
    // The segment count cancels out over the whole bar: at s = 0.75, 25 steps of 4.2 and 20 steps
    // of 5.25 both span 105.
    const float fStep = 35.0f / static_cast<float>(m_iSegmentCount) * s * 4.0f;
    for (int32_t i = 0; i < m_iSegmentCount; ++i)
    {
        m_apSegments[i]->SetPosition(bx + static_cast<float>(i) * fStep + a - 68.0f, by + 1.0f);
        m_apSegments[i]->SetScreen(m_iViewport);
    }
    m_pFrame->SetPosition(bx, by);
    m_pFrame->SetScreen(m_iViewport);
    m_iLastPercent = FORCE_REDRAW;
    Refresh();
}

void CPlaneHealthIndicator::Refresh()
{
    if (!m_pPlane)
        return;
    // Counts calls made with a plane set, including those that find nothing to redraw.
    ++m_iRefreshes;
    const float h = std::min(1.0f, std::max(0.0f, m_pPlane->GetDisplayHealthRatio()));
    // Truncates, so 0.999 counts as 99 and only a full ratio gives 100.
    const int32_t p = static_cast<int32_t>(h * 100.0f);
    if (p == m_iLastPercent)
        return;
    m_bRingFlash = true;
    // A change during a flash starts the flash again from full alpha.
    m_fRingTime = 0.0f;
    if (p < m_iLastPercent)
        HudEnv::SetSpriteRGB(m_pRing, 1.0f, 0.0f, 0.0f);
    else
        HudEnv::SetSpriteRGB(m_pRing, 0.0f, 1.0f, 0.0f);
    m_iLastPercent = p;
    for (int32_t i = 0; i < m_iSegmentCount; ++i)
    {
        // Blends linearly between the two end colours; h = 0.5 gives about 0.716, 0.398, 0.115.
        HudEnv::SetSpriteRGB(m_apSegments[i], 0.431f * h + 1.0f * (1.0f - h), 0.764f * h + 0.031f * (1.0f - h),
                             0.215f * h + 0.015f * (1.0f - h));
        // Segment i lights when count * h exceeds i: with 25 segments, h = 0.5 gives 12.5 and
        // lights 0 to 12, thirteen in all, while h = 0 lights none.
        m_apSegments[i]->SetAlpha(static_cast<float>(m_iSegmentCount) * h > static_cast<float>(i) ? 1.0f : 0.0f);
    }
}

void CPlaneHealthIndicator::Update(float fDt)
{
    // Checked every frame, so a Show made in hardcore mode lasts only until the next Update.
    if (HudEnv::IsHardcore())
    {
        if (m_bFadingIn)
            Hide(0.0f);
    }
    else if (!m_bFadingIn)
        return;
    Refresh();
    if (!m_bRingFlash)
        return;
    // Alpha is written before the time advances, and the time is capped at RING_DURATION, so the
    // last write is exactly 0. With 0.2 s frames it goes 1, 0.33, 0.
    m_pRing->SetAlpha(1.0f - m_fRingTime / RING_DURATION);
    if (m_fRingTime >= RING_DURATION)
        m_bRingFlash = false;
    else
        m_fRingTime = std::min(RING_DURATION, m_fRingTime + fDt);
}

int32_t CPlaneHealthIndicator::CountVisibleSprites() const
{
    CSprite2D* const apOthers[] = {m_pFrame, m_pBase, m_pRing, m_pPlaneIcon};
    return CountShown(m_apSegments, m_iSegmentCount) + CountShown(apOthers, 4);
}
