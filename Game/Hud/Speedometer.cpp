/*
 * Draws a speed gauge from seven sprites: a bar cut by a shader pass, its base and back, three
 * digits and a units label. The setters only store speeds; Update moves the displayed speed
 * towards the target, turns it into the pass's reference through GetFraction and GetReference, and
 * hands the scaled number to ShowNumber, which picks texture cells and packs the digits to the
 * left. Show, Hide and SetSuppressed switch the sprites together from two flags, m_bFadingIn and
 * m_bSuppressed. OnViewportChanged computes the home positions ShowNumber relies on, so the
 * constructor runs it once all sprites exist.
 */
#include "Game/Hud/Speedometer.h"

#include "OrvexEngine/Interface/Managers/RenderManager/VertexBuffer.h"
#include "OrvexEngine/Interface/Math/ColorRGBA.h"
#include "OrvexEngine/Interface/Objects/2D/Material.h"
#include "OrvexEngine/Interface/Objects/2D/Sprite2D.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "Platform/Vision/Resources/VisMesh.h"
#include "Platform/Vision/Resources/VisShaderLibrary.h"

#include <cfloat>
#include <cmath>

namespace
{
// Fixed scale of the bar, its back and the base; the digits and the units label follow m_fScale,
// which depends on the screen size.
constexpr float kSpeedo_GaugeScale = 0.85f;
// Lower numbers draw over higher ones.
constexpr int32_t kSpeedo_UnitsPriority = 19;
constexpr int32_t kSpeedo_BarPriority = 22;
// At 14 the back lies over the base (19), which lies over the bar (22); the digits at 3 are on top
// of everything here.
constexpr int32_t kSpeedo_BarBackPriority = 14;
constexpr int32_t kSpeedo_BasePriority = 19;
constexpr int32_t kSpeedo_DigitPriority = 3;

// A missing library or effect is told once for the process: every player's speedometer of
// every mission would tell the same.
bool g_bSpeedoPassReported = false;

// The digits texture is a vertical strip of ten equal cells, so digit 3 covers V from 0.3 to 0.4.
// iDigit must be 0 to 9, which ShowNumber ensures by never dividing a number above 999.
void SpeedoSetDigitCell(CSprite2D* pSprite, int32_t iDigit)
{
    const float fV0 = static_cast<float>(iDigit) * 0.1f;
    CVertexBuffer* pVertices = pSprite->GetVertexBuffer();
    if (pVertices->GetVertexCount() < 4)
        return;
    pVertices->GetVertexForWrite(0).m_fV = fV0;
    pVertices->GetVertexForWrite(1).m_fV = fV0;
    pVertices->GetVertexForWrite(2).m_fV = fV0 + 0.1f;
    pVertices->GetVertexForWrite(3).m_fV = fV0 + 0.1f;
    pSprite->Invalidate();
}
} // namespace

// Defined here so that the header needs no shader types. Code that reaches into it, the destructor
// included, therefore has to stay in this file.
struct CSpeedometer::SEngineParts
{
    VSmartPtr<VShaderEffectLib> m_spShaderLib;
    VSmartPtr<VCompiledShaderPass> m_spBarPass;
};

CSpeedometer::CSpeedometer(int32_t iViewport)
    : CBaseHudComponent(iViewport), m_fScale(HudEnv::IsSmallScreen() ? 0.75f : 0.85f)
{
    m_pEngineParts = std::make_unique<SEngineParts>();
    const float fUnitsW = HudTextures::GetWidth(UNITS_TEXTURE);
    const float fUnitsH = HudTextures::GetHeight(UNITS_TEXTURE);
    m_pUnits = HudTextures::MakeSprite(UNITS_TEXTURE, fUnitsW * m_fScale, fUnitsH * m_fScale, 0.0f, 0.0f, kSpeedo_UnitsPriority);
    m_pBar = HudTextures::MakeSprite(BAR_TEXTURE, HudTextures::GetWidth(BAR_TEXTURE) * kSpeedo_GaugeScale,
                                     HudTextures::GetHeight(BAR_TEXTURE) * kSpeedo_GaugeScale, 0.0f, 0.0f, kSpeedo_BarPriority);
    HudEnv::SetSpriteUV(m_pBar, 0.0f, 1.0f, 1.0f, 0.0f); // flipped vertically
    m_pBarBack = HudTextures::MakeSprite(BAR_BACK_TEXTURE, HudTextures::GetWidth(BAR_BACK_TEXTURE) * kSpeedo_GaugeScale,
                                         HudTextures::GetHeight(BAR_BACK_TEXTURE) * kSpeedo_GaugeScale, 0.0f, 0.0f,
                                         kSpeedo_BarBackPriority);
    m_pBase = HudTextures::MakeSprite(BASE_TEXTURE, HudTextures::GetWidth(BASE_TEXTURE) * kSpeedo_GaugeScale,
                                      HudTextures::GetHeight(BASE_TEXTURE) * kSpeedo_GaugeScale, 0.0f, 0.0f, kSpeedo_BasePriority);
    // 0.6 on a normal screen, 0.5 on a small one.
    const float fDigitScale = m_fScale - 0.25f;
    for (CSprite2D*& pDigit : m_apDigits)
    {
        pDigit = HudTextures::MakeSprite(DIGITS_TEXTURE, HudTextures::GetWidth(DIGITS_TEXTURE) * fDigitScale,
                                         HudTextures::GetHeight(DIGITS_TEXTURE) * 0.1f * fDigitScale, 0.0f, 0.0f,
                                         kSpeedo_DigitPriority);
        // Digits start transparent, so no number shows until the first ShowNumber sets their
        // alpha.
        pDigit->GetMaterial()->SetColor(OrvexColorRGBAf(1.0f, 1.0f, 1.0f, 0.0f));
        SpeedoSetDigitCell(pDigit, 0);
    }
    OnViewportChanged();

    m_pEngineParts->m_spShaderLib = Vision::Shaders.LoadShaderLibrary(SHADER_LIBRARY);
    // Each step of this chain passes a null on, so a missing library, effect or technique ends in
    // a null pass. The effect itself is only a local; the pass is kept by its own smart pointer.
    VSmartPtr<VCompiledEffect> spEffect = m_pEngineParts->m_spShaderLib ? Vision::Shaders.CreateEffect(EFFECT, nullptr, 2) : nullptr;
    VCompiledTechnique* pTechnique = spEffect ? spEffect->GetTechnique(0) : nullptr;
    m_pEngineParts->m_spBarPass = pTechnique ? pTechnique->GetShader(0) : nullptr;
    if (m_pEngineParts->m_spBarPass)
        m_pBar->SetShaderPass(m_pEngineParts->m_spBarPass);
    else if (!g_bSpeedoPassReported)
    {
        g_bSpeedoPassReported = true;
        ORVEX_REPORT("CSpeedometer", "CSpeedometer: no pass of the effect %s in %s; the speed bar is drawn whole", EFFECT,
                     SHADER_LIBRARY);
    }
}

CSpeedometer::~CSpeedometer()
{
    // The bar lets go of the pass while it still exists: m_pEngineParts is destroyed only after
    // this body.
    m_pBar->SetShaderPass(nullptr);
    for (CSprite2D* pDigit : m_apDigits)
        delete pDigit;
    delete m_pBase;
    delete m_pBarBack;
    delete m_pBar;
    delete m_pUnits;
}

void CSpeedometer::ForgetPassReport() { g_bSpeedoPassReported = false; }

VCompiledShaderPass* CSpeedometer::GetBarPass() const { return m_pEngineParts->m_spBarPass; }

int32_t CSpeedometer::CountVisibleSprites() const
{
    CSprite2D* const apSprites[] = {m_pBar, m_pBase, m_pBarBack, m_pUnits, m_apDigits[0], m_apDigits[1], m_apDigits[2]};
    return CountShown(apSprites, 7);
}

float CSpeedometer::GetDigitAlpha(int32_t i) const { return m_apDigits[i]->GetMaterial()->GetColor().a; }

int32_t CSpeedometer::GetDigitShown(int32_t i) const
{
    // The stored V is a multiple of 0.1f and not exact, so it is rounded; plain truncation could
    // turn a digit into the one below it.
    return static_cast<int32_t>(std::lround(m_apDigits[i]->GetVertexBuffer()->GetVertex(0).m_fV * 10.0f));
}

// Leading zeros are hidden by alpha, not by visibility, so switching all sprites here never brings
// one back.
void CSpeedometer::SetSpritesVisible(bool bVisible)
{
    m_pBar->SetVisible(bVisible);
    m_pBase->SetVisible(bVisible);
    m_pBarBack->SetVisible(bVisible);
    for (CSprite2D* pDigit : m_apDigits)
        pDigit->SetVisible(bVisible);
    m_pUnits->SetVisible(bVisible);
}

void CSpeedometer::Show(float /*fFadeTime*/)
{
    // m_bFadingIn simply means "shown" in this class. It is set even while suppressed, so that
    // SetSuppressed(false) knows to bring the sprites back.
    if (m_bFadingIn)
        return;
    m_bFadingIn = true;
    if (!m_bSuppressed)
        SetSpritesVisible(true);
}

void CSpeedometer::Hide(float /*fFadeTime*/)
{
    if (!m_bFadingIn)
        return;
    SetSpritesVisible(false);
    m_bFadingIn = false;
}

void CSpeedometer::SetSuppressed(bool bSuppressed)
{
    m_bSuppressed = bSuppressed;
    if (bSuppressed)
        SetSpritesVisible(false);
    else if (m_bFadingIn)
        SetSpritesVisible(true);
}

// With minimum 40, cruise 80 and boost 120, a speed of 20 gives 0.125, 60 gives 0.5, 100 gives
// 0.875, and anything past 120 is clamped to 1. If cruise is not above the minimum, the middle
// branch is never reached, so it needs no check against dividing by zero.
float CSpeedometer::GetFraction(float fSpeed) const
{
    // A zone of no width (or a reversed one) counts as full.
    float f;
    if (fSpeed <= m_fMinSpeed)
        f = m_fMinSpeed > 0.0f ? fSpeed / m_fMinSpeed * 0.25f : 0.25f;
    else if (fSpeed <= m_fCruiseSpeed)
        f = (fSpeed - m_fMinSpeed) / (m_fCruiseSpeed - m_fMinSpeed) * 0.5f + 0.25f; // min < s <= cruise: width > 0
    else
        f = m_fBoostSpeed > m_fCruiseSpeed ? (fSpeed - m_fCruiseSpeed) / (m_fBoostSpeed - m_fCruiseSpeed) * 0.25f + 0.75f
                                           : 1.0f;
    return HudEnv::Clamp01(f);
}

uint8_t CSpeedometer::GetReference(float fFraction)
{
    // Clamped while still a float: a share outside 0..1 (or NaN) never wraps the byte.
    const float fShare = fFraction > 0.0f ? HudEnv::Clamp01(fFraction) : 0.0f; // not a number: empty
    // A larger share gives a smaller reference: 0.5 gives 127.5, cut to 127. A share of 1 would
    // give 0 and is raised to 1; a share of 0 would give 255 and is lowered to 254.
    float fR = 255.0f - fShare * 255.0f;
    if (!(fR >= 1.0f))
        fR = 1.0f;
    if (fR > 254.0f)
        fR = 254.0f;
    return static_cast<uint8_t>(fR);
}

void CSpeedometer::Update(float fDt)
{
    // In hardcore mode the displayed speed stands still as well, and nothing here shows the gauge
    // again afterwards; that takes a call of Show.
    if (HudEnv::IsHardcore())
    {
        if (m_bFadingIn)
            Hide(0.0f);
        return;
    }
    // From a standstill (exactly 0) the gauge jumps to the plane's speed.
    if (m_fDisplayedSpeed == 0.0f)
        m_fDisplayedSpeed = m_fTargetSpeed;
    else if (m_fDisplayedSpeed < m_fTargetSpeed)
    {
        const float fNext = m_fDisplayedSpeed + m_fSpeedRate * fDt;
        // The step never passes the target: from 100 towards 110 with fDt 0.1 it reaches 103, and
        // from 109 it stops at 110. A step that is not a number fails the comparison and lands on
        // the target. A result below 0 becomes 0, from where the next update jumps.
        m_fDisplayedSpeed = fNext < m_fTargetSpeed ? (fNext > 0.0f ? fNext : 0.0f) : m_fTargetSpeed;
    }
    else if (m_fDisplayedSpeed > m_fTargetSpeed)
    {
        const float fNext = m_fDisplayedSpeed - m_fSpeedRate * fDt;
        m_fDisplayedSpeed = fNext > m_fTargetSpeed ? (fNext < FLT_MAX ? fNext : FLT_MAX) : m_fTargetSpeed;
    }
    if (m_pEngineParts->m_spBarPass)
        m_pEngineParts->m_spBarPass->SetRenderStateReference(GetReference(GetFraction(m_fDisplayedSpeed)));
    // Clamped as a float before the integer: 400 and more show 999, below 0 shows 0.
    const float fShown = m_fDisplayedSpeed * DISPLAY_FACTOR;
    // The fraction is cut off, not rounded: a speed of 111 gives 277.5 and shows 277. A value that
    // is not a number fails both comparisons and shows 0.
    const int32_t iShown = fShown >= static_cast<float>(MAX_SHOWN) ? MAX_SHOWN
                                                                  : (fShown > 0.0f ? static_cast<int32_t>(fShown) : 0);
    ShowNumber(iShown);
}

// Splits the number from the hundreds down. For 45 the quotients are 0, 4 and 5: sprite 0 turns
// transparent, iFirst becomes 1, and sprites 1 and 2 move to homes 0 and 1.
void CSpeedometer::ShowNumber(int32_t iNumber)
{
    int32_t n = iNumber < 0 ? 0 : (iNumber > MAX_SHOWN ? MAX_SHOWN : iNumber);
    m_iShownNumber = n;
    // The top number counts only what the player could see, while m_iShownNumber also follows a
    // hidden gauge.
    if (m_bFadingIn && !m_bSuppressed && n > m_iTopNumber)
        m_iTopNumber = n;
    const bool bZero = n == 0;
    int32_t iDivisor = 100;
    int32_t iFirst = -1;
    for (int32_t i = 0; i < 3; ++i)
    {
        const int32_t q = n / iDivisor;
        n %= iDivisor;
        iDivisor /= 10;
        SpeedoSetDigitCell(m_apDigits[i], q);
        if (q != 0 && iFirst < 0)
            iFirst = i;
        // Once a non-zero digit was found, later zeros stay opaque, so 307 keeps its middle 0.
        m_apDigits[i]->SetAlpha(iFirst >= 0 ? 1.0f : 0.0f);
    }
    // For zero iFirst is still -1 and cannot index the sprites. Sprite 0 shows the single 0 at its
    // home, which it never leaves, and the transparent sprite 2 moves there only because the units
    // label is placed from it.
    if (bZero)
    {
        m_apDigits[0]->SetAlpha(1.0f);
        m_apDigits[2]->SetPosition(m_avDigitHome[0]);
    }
    else
        for (int32_t j = 0; j <= 2 - iFirst; ++j)
            m_apDigits[iFirst + j]->SetPosition(m_avDigitHome[j]);
    const float fUnitsX = HudEnv::IsSmallScreen() ? 25.0f : 30.0f;
    const OrvexVector2f& vUnits = m_apDigits[2]->GetPosition();
    m_pUnits->SetPosition(vUnits.x + fUnitsX, vUnits.y - 2.0f);
}

// Works in viewport coordinates with the origin in the centre and y pointing up. On a normal 1280
// x 720 screen without a split the origin is (399, -290) and the anchor x is 451. A split screen
// moves the gauge 15 further left and 15 up.
void CSpeedometer::OnViewportChanged()
{
    float fW = 0.0f;
    float fH = 0.0f;
    HudEnv::GetViewportSize(m_iViewport, fW, fH);
    float fOffsetX = 25.0f;
    float fOffsetY = 0.0f;
    float fShiftX = 0.0f;
    OrvexVector2f vDigitOffset(0.0f, 0.0f);
    float fDigitGap = 0.0f;
    if (HudEnv::IsSmallScreen())
    {
        fShiftX = 60.0f;
        vDigitOffset = OrvexVector2f(-75.0f, 50.0f);
        fDigitGap = 2.0f;
    }
    if (m_bSplitScreen)
    {
        fOffsetX = 40.0f;
        fOffsetY = 15.0f;
    }
    m_vOrigin = OrvexVector2f(fW * 0.5f - 216.0f - fOffsetX + fShiftX, fOffsetY - fH * 0.5f + 70.0f);
    const OrvexVector2f vAnchor(m_vOrigin.x + 52.0f, m_vOrigin.y);
    m_pBar->SetPosition(vAnchor.x - 1.0f, vAnchor.y - 1.0f);
    m_pBase->SetPosition(vAnchor.x, vAnchor.y);
    m_pBarBack->SetPosition(vAnchor.x, vAnchor.y);
    m_pBar->SetScreen(m_iViewport);
    m_pBase->SetScreen(m_iViewport);
    m_pBarBack->SetScreen(m_iViewport);
    // Uses the texture's full width, not the scaled one, so a change of the digit scale leaves the
    // spacing as it is.
    const float fDigitStep = HudTextures::GetWidth(DIGITS_TEXTURE) - 18.5f - fDigitGap;
    for (int32_t i = 0; i < 3; ++i)
    {
        m_avDigitHome[i] = OrvexVector2f(fDigitStep * static_cast<float>(i) + vAnchor.x + 40.0f + vDigitOffset.x,
                                         vAnchor.y + 3.0f + vDigitOffset.y);
        m_apDigits[i]->SetScreen(m_iViewport);
        // This spreads the digits over all three homes and puts the units label at a default
        // place; the next ShowNumber packs them to the left again.
        m_apDigits[i]->SetPosition(m_avDigitHome[i]);
    }
    m_pUnits->SetScreen(m_iViewport);
    m_pUnits->SetPosition(vAnchor.x + 95.0f + vDigitOffset.x, vAnchor.y + 3.0f + vDigitOffset.y);
}
