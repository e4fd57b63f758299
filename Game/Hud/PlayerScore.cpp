/*
 * Draws a player's score on the HUD: a row of rolling digits, point popups that wait in slots and
 * then fly into that row, and a star rating. A popup's points join the score when its flight
 * starts, not when it appears, and the digits then roll to the new total. Update drives the
 * animations. Each one draws its end state at full time before its flag is cleared, so a running
 * one can be finished at once by setting its time to the end and stepping by zero. New points,
 * popups and ratings use this to start from a settled state.
 */
#include "Game/Hud/PlayerScore.h"

#include "Game/GlobalData/FontManager.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/MissionRatingData.h"
#include "OrvexEngine/Interface/Math/ColorRGBA.h"
#include "OrvexEngine/Interface/Objects/2D/Material.h"
#include "OrvexEngine/Interface/Objects/2D/Sprite2D.h"
#include "OrvexEngine/Interface/Objects/2D/Texture.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr const char* SCORE_DIGITS_TEXTURE = "VorennaProject/UI/NewHUD/score_numbers.dds";
constexpr const char* POPUP_DIGITS_TEXTURE = "VorennaProject/UI/NewHUD/score_numbers_bright.dds";
constexpr const char* SIGN_TEXTURE = "VorennaProject/UI/NewHUD/X.dds";
constexpr const char* WORD_TEXTURE = "VorennaProject/UI/NewHUD/score_languages_text.dds";
constexpr const char* STAR_TEXTURE = "VorennaProject/UI/NewHUD/score_star.dds";
constexpr const char* STAR_LIGHT_TEXTURE = "VorennaProject/UI/NewHUD/score_star_light.dds";
constexpr const char* STAR_BASE_TEXTURE = "VorennaProject/UI/NewHUD/score_star_base.dds";
constexpr int32_t SCORE_PRIORITY = 3;
constexpr float METER_SCALE = 0.6f;


// Digit d of a vertical strip of ten.
void ShowDigitCell(CSprite2D* pSprite, float fV)
{
    // fV need not lie on a digit boundary: 0.35 shows half of the 3 and half of the 4, which is
    // how the score digits roll.
    HudEnv::SetSpriteUV(pSprite, 0.0f, fV, 1.0f, fV + 0.1f);
}

// Either flag is enough. The score layout shifts by this, and the star rating refuses to show
// while it holds.
bool IsQuickPlay() { return (HudEnv::GetGameType() & (GAME_TYPE_FREE_FOR_ALL | GAME_TYPE_SURVIVAL)) != 0; }

// Language and both game type flags must hold together. On a small screen it moves the score by
// -26 instead of -12 and the stars by -24 instead of 0.
bool IsRussianSinglePlayerBattle()
{
    const int32_t iType = HudEnv::GetGameType();
    return CFontManager::GetSubtitlesLanguage() == 7 && (iType & GAME_TYPE_SINGLE_SCREEN) && (iType & GAME_TYPE_FREE_FOR_ALL);
}
} // namespace

// --- Number meter -----------------------------------------------------------------------------

CTextureNumberMeter::CTextureNumberMeter(int32_t, int32_t iDigits, const char* szTexture)
    : CBaseHudComponent(1), m_iDigits(std::max(1, std::min(9, iDigits))), m_pTexture(HudTextures::Get(szTexture)),
      m_iFirstVisible(m_iDigits)
{
    // The count is held to 1 to 9 places, since nine nines still fit in int32_t. m_iFirstVisible
    // equal to m_iDigits means that no digit is shown, which is the starting state.
    for (int32_t i = 0; i < m_iDigits; ++i)
    {
        CSprite2D* pDigit = HudTextures::MakeSprite(szTexture, static_cast<float>(m_pTexture->GetWidth()) * METER_SCALE,
                                                    static_cast<float>(m_pTexture->GetHeight()) * 0.1f * METER_SCALE, 0.0f,
                                                    0.0f, SCORE_PRIORITY);
        pDigit->SetAlpha(0.0f);
        ShowDigitCell(pDigit, 0.0f);
        m_Digits.PushBack(pDigit);
        m_HomeX.PushBack(0.0f);
        m_aiValues.PushBack(0);
    }
}

CTextureNumberMeter::~CTextureNumberMeter()
{
    // The meter owns its digit sprites; the texture came from HudTextures::Get and is not released
    // here.
    for (int32_t i = 0; i < m_Digits.GetCount(); ++i)
        delete m_Digits[i];
}

// Visibility is separate from alpha. Show and Hide switch whole sprites, while alpha keeps track
// of which digits belong to the number, so a Show after a Hide brings the number back without its
// leading zeros.
void CTextureNumberMeter::Show(float)
{
    for (int32_t i = 0; i < m_iDigits; ++i)
        m_Digits[i]->SetVisible(true);
}

void CTextureNumberMeter::Hide(float)
{
    for (int32_t i = 0; i < m_iDigits; ++i)
        m_Digits[i]->SetVisible(false);
}

void CTextureNumberMeter::SetLayout(float fX, float fY, float fSpacing)
{
    m_fX = fX;
    m_fY = fY;
    m_fSpacing = fSpacing;
    OnViewportChanged();
}

// Puts the digits back at their home places, which undoes LeftAlign. Whoever lays out a
// left-aligned meter has to call LeftAlign again afterwards.
void CTextureNumberMeter::OnViewportChanged()
{
    for (int32_t i = 0; i < m_iDigits; ++i)
    {
        m_HomeX[i] = m_fX + static_cast<float>(i) * m_fSpacing;
        m_Digits[i]->SetPosition(m_HomeX[i], m_fY);
        m_Digits[i]->SetScreen(m_iViewport);
    }
}

// Seven places give 9999999. SetNumber cuts larger input to this, so that its first quotient stays
// a single digit.
int32_t CTextureNumberMeter::GetMaximum() const
{
    int32_t iMax = 0;
    for (int32_t i = 0; i < m_iDigits; ++i)
        iMax = iMax * 10 + 9;
    return iMax;
}

// Clamps the number, then peels off digits from the highest place. With seven places 1250 becomes
// 0001250: m_iFirstVisible ends at 3, places 0 to 2 get alpha 0 and the rest alpha 1. Alphas are
// overwritten here, so a fade has to be applied after this call.
void CTextureNumberMeter::SetNumber(int32_t iNumber, bool bLeftAlign)
{
    int32_t n = std::min(GetMaximum(), std::max(0, iNumber));
    const bool bZero = n == 0;
    int32_t iDivisor = 1;
    for (int32_t i = 1; i < m_iDigits; ++i)
        iDivisor *= 10;
    m_iFirstVisible = m_iDigits;
    for (int32_t i = 0; i < m_iDigits; ++i)
    {
        const int32_t q = n / iDivisor;
        n %= iDivisor;
        // After the last place this becomes 0, but the loop ends before it would divide again.
        iDivisor /= 10;
        m_aiValues[i] = q;
        ShowDigitCell(m_Digits[i], static_cast<float>(q) * 0.1f);
        if (q != 0 && m_iFirstVisible == m_iDigits)
            m_iFirstVisible = i;
        m_Digits[i]->SetAlpha(m_iFirstVisible <= i ? 1.0f : 0.0f);
    }
    if (bZero)
    {
        // The 0 stands in the last place, where the visible digits are looked for.
        m_iFirstVisible = m_iDigits - 1;
        m_Digits[m_iDigits - 1]->SetAlpha(1.0f);
    }
    if (bLeftAlign)
        LeftAlign();
    else
        for (int32_t i = 0; i < m_iDigits; ++i)
            m_Digits[i]->SetPosition(m_HomeX[i], m_fY);
}

// Rebuilt from the visible places, so it returns the clamped number, and 0 after Clear.
int32_t CTextureNumberMeter::GetShownNumber() const
{
    int32_t iNumber = 0;
    for (int32_t i = m_iFirstVisible; i < m_iDigits; ++i)
        iNumber = iNumber * 10 + m_aiValues[i];
    return iNumber;
}

void CTextureNumberMeter::SetScale(float fScale)
{
    for (int32_t i = 0; i < m_iDigits; ++i)
        m_Digits[i]->SetSize(static_cast<float>(m_pTexture->GetWidth()) * fScale * METER_SCALE,
                             static_cast<float>(m_pTexture->GetHeight()) * 0.1f * fScale * METER_SCALE);
}

// Starts at the first significant digit, so fading in does not reveal leading zeros.
void CTextureNumberMeter::SetVisibleAlpha(float fAlpha)
{
    for (int32_t i = m_iFirstVisible; i < m_iDigits; ++i)
        m_Digits[i]->SetAlpha(fAlpha);
}

float CTextureNumberMeter::GetDigitWidth() const { return m_Digits[0]->GetWidth(); }

float CTextureNumberMeter::GetDigitHeight() const { return m_Digits[0]->GetHeight(); }

// Shifts the visible digits to the first home places: for 0001250, digit 3 moves to place 0 and
// digit 6 to place 3. m_HomeX stays unchanged, so SetNumber can restore the normal alignment.
void CTextureNumberMeter::LeftAlign()
{
    for (int32_t i = m_iFirstVisible; i < m_iDigits; ++i)
        m_Digits[i]->SetPosition(m_HomeX[i - m_iFirstVisible], m_fY);
}

void CTextureNumberMeter::Clear()
{
    for (int32_t i = 0; i < m_iDigits; ++i)
        m_Digits[i]->SetAlpha(0.0f);
    m_iFirstVisible = m_iDigits;
}

void CTextureNumberMeter::SetColor(float fR, float fG, float fB, float fA)
{
    for (int32_t i = 0; i < m_iDigits; ++i)
        m_Digits[i]->GetMaterial()->SetColor(OrvexColorRGBAf(fR, fG, fB, fA));
}

int32_t CTextureNumberMeter::CountVisibleSprites() const
{
    int32_t iCount = 0;
    // A digit counts when it is shown and also has some alpha; leading zeros are shown sprites
    // with alpha 0.
    for (int32_t i = 0; i < m_iDigits; ++i)
        iCount += CountShown(&m_Digits[i], 1) && m_Digits[i]->GetMaterial()->GetColor().a > 0.0f ? 1 : 0;
    return iCount;
}

// --- Score popup ------------------------------------------------------------------------------

SScorePopup::SScorePopup()
{
    // Both meters get a colour with alpha 0, so a new popup stays unseen until a number is set.
    m_pValueMeter = new CTextureNumberMeter(0, 7, POPUP_DIGITS_TEXTURE);
    m_pValueMeter->SetColor(0.988f, 0.913f, 0.662f, 0.0f);
    m_pMultiplierMeter = new CTextureNumberMeter(0, 7, POPUP_DIGITS_TEXTURE);
    m_pMultiplierMeter->SetColor(0.894f, 0.78f, 0.321f, 0.0f);
    m_pMultiplierMeter->SetScale(0.8f);
    m_pSign = HudTextures::MakeSprite(SIGN_TEXTURE, HudTextures::GetWidth(SIGN_TEXTURE) * 35.0f, HudTextures::GetHeight(SIGN_TEXTURE) * 35.0f,
                                      0.0f, 0.0f, SCORE_PRIORITY);
    m_pSign->SetAlpha(0.0f);
    // The sprite is sized for one cell of the word texture, 0.2 of its width by 0.125 of its
    // height, and then scaled by 0.8.
    m_pWord = HudTextures::MakeSprite(WORD_TEXTURE, HudTextures::GetWidth(WORD_TEXTURE) * 0.2f * 0.8f,
                                      HudTextures::GetHeight(WORD_TEXTURE) * 0.125f * 0.8f, 0.0f, 0.0f, SCORE_PRIORITY);
    m_pWord->SetAlpha(0.0f);
}

SScorePopup::~SScorePopup()
{
    delete m_pValueMeter;
    delete m_pMultiplierMeter;
    delete m_pSign;
    delete m_pWord;
}

// Maps a language index to its row in the word texture, where the order differs: language 3 uses
// row 4. An index outside the table falls back to row 0.
int32_t SScorePopup::WordRow(int32_t iLanguage)
{
    static constexpr int32_t ROWS[WORD_ROWS] = {0, 1, 2, 4, 3, 7, 6, 5};
    return iLanguage >= 0 && iLanguage < WORD_ROWS ? ROWS[iLanguage] : 0;
}

// A multiplier of 0 means none was set and leaves the value as it is. The product is formed in 64
// bits and then clamped, so 2000000000 times 2 gives INT32_MAX instead of overflowing.
int32_t SScorePopup::GetPoints() const
{
    const int64_t iPoints = m_iMultiplier != 0 ? static_cast<int64_t>(m_iValue) * m_iMultiplier : m_iValue;
    return static_cast<int32_t>(std::min<int64_t>(INT32_MAX, std::max<int64_t>(INT32_MIN, iPoints)));
}

// Jumps a running animation to its last frame. For a flight this also clears the meters and resets
// value and multiplier, so call it before new content is set.
void SScorePopup::CompleteAnimations()
{
    if (m_bAppearing)
    {
        m_fAppearTime = APPEAR_DURATION;
        StepAppear(0.0f);
    }
    else if (m_bFlying)
    {
        m_fFlyTime = m_fFlyDuration;
        StepFly(0.0f);
    }
}

void SScorePopup::SetValue(int32_t iValue, bool bLeftAlign)
{
    // A reused popup may still be flying. Ending the flight later would clear the new number, so
    // it is ended first.
    CompleteAnimations();
    m_pValueMeter->SetNumber(iValue, bLeftAlign);
    // Kept unclamped for GetPoints, while the meter clamps what it draws: a negative value shows
    // as 0 but still lowers the score.
    m_iValue = iValue;
    m_bAppearing = true;
    m_fAppearTime = 0.0f;
}

// The multiplier is stored even when it is too small to be drawn: 1 shows neither sign nor digits
// and leaves the points unchanged. It must follow SetValue, which may end an old flight and so
// reset the multiplier to 0.
void SScorePopup::SetMultiplier(int32_t iMultiplier, bool bLeftAlign)
{
    m_iMultiplier = iMultiplier;
    if (iMultiplier < 2)
        return;
    m_pMultiplierMeter->SetNumber(iMultiplier, bLeftAlign);
    m_pSign->SetAlpha(1.0f);
    m_pWord->SetAlpha(1.0f);
}

// Picks a cell of the word texture, with the type as column and the subtitle language as row. The
// type is not range checked; the callers here pass 0 to 4.
void SScorePopup::SetType(int32_t iType)
{
    m_iType = iType;
    const int32_t iRow = WordRow(CFontManager::GetSubtitlesLanguage());
    const float fU = 1.0f / static_cast<float>(WORD_COLUMNS);
    const float fV = 1.0f / static_cast<float>(WORD_ROWS);
    HudEnv::SetSpriteUV(m_pWord, static_cast<float>(iType) * fU, static_cast<float>(iRow) * fV,
                        static_cast<float>(iType + 1) * fU, static_cast<float>(iRow + 1) * fV);
    Layout(m_iViewport);
}

void SScorePopup::SetPosition(float fX, float fY)
{
    m_fX = fX;
    m_fY = fY;
    Layout(m_iViewport);
}

void SScorePopup::SetScale(float fScale)
{
    m_pValueMeter->SetScale(fScale);
    m_pMultiplierMeter->SetScale(fScale);
    // The resting size to which StepAppear shrinks the popup.
    m_fScale = fScale;
}

void SScorePopup::StartFly(float fDuration)
{
    m_fFlyDuration = fDuration;
    m_fFlyTime = 0.0f;
    m_bFlying = true;
}

void SScorePopup::Reset()
{
    m_iValue = 0;
    m_iMultiplier = 0;
}

void SScorePopup::Show(float fFadeTime)
{
    m_bShown = true;
    m_pValueMeter->Show(fFadeTime);
    m_pMultiplierMeter->Show(fFadeTime);
    m_pSign->SetVisible(true);
    m_pWord->SetVisible(true);
}

void SScorePopup::Hide(float fFadeTime)
{
    m_bShown = false;
    m_pValueMeter->Hide(fFadeTime);
    m_pMultiplierMeter->Hide(fFadeTime);
    m_pSign->SetVisible(false);
    m_pWord->SetVisible(false);
}

// Places all parts relative to m_fX and m_fY. The viewport is set first because SetLayout hands it
// on to the digit sprites.
void SScorePopup::Layout(int32_t iViewport)
{
    m_iViewport = iViewport;
    m_pValueMeter->SetViewport(iViewport);
    m_pMultiplierMeter->SetViewport(iViewport);
    m_pValueMeter->SetLayout(m_fX, m_fY, m_fSpacing);
    const bool bSmall = HudEnv::IsSmallScreen();
    // Six spacings from m_fX is the value's seventh and last place, so the sign and the multiplier
    // stand to the right of it.
    const float fMx = HudTextures::GetWidth(SIGN_TEXTURE) + m_fSpacing * 6.0f + m_fX - 1.0f + (bSmall ? 4.0f : 0.0f);
    m_pMultiplierMeter->SetLayout(fMx, m_fY - 1.0f, m_pMultiplierMeter->GetDigitWidth() - 6.0f);
    // SetLayout has just moved the digits back to their home places, so the alignment must be
    // repeated.
    m_pMultiplierMeter->LeftAlign();
    m_pSign->SetPosition(fMx - 9.0f - (bSmall ? 3.0f : 0.0f), m_fY - 1.0f + 1.0f);
    m_pSign->SetScreen(iViewport);
    m_pWord->SetPosition(m_fX, m_fY + 1.0f);
    m_pWord->SetScreen(iViewport);
    // A flight starts from the height of the latest layout.
    m_fFlyStartY = m_pValueMeter->GetY();
}

// Fades the popup in while it shrinks from m_fScale + APPEAR_GROW to m_fScale. Halfway, alpha is
// 0.51 and half of the extra size is left. Time advances after drawing, so the frame at exactly
// full time sets the final size before the flag is cleared.
void SScorePopup::StepAppear(float fDt)
{
    if (!m_bAppearing)
        return;
    const float r = m_fAppearTime / APPEAR_DURATION;
    const float a = HudEnv::Clamp01(r + 0.01f);
    const float s = (1.0f - r) * APPEAR_GROW + m_fScale;
    m_pValueMeter->SetVisibleAlpha(a);
    m_pValueMeter->SetScale(s);
    // Without multiplier digits the sign is left alone and stays invisible.
    if (m_pMultiplierMeter->GetVisibleDigitCount() > 0)
    {
        m_pMultiplierMeter->SetVisibleAlpha(a);
        m_pMultiplierMeter->SetScale(s * 0.8f);
        m_pSign->SetAlpha(a);
        m_pSign->SetSize(HudTextures::GetWidth(SIGN_TEXTURE) * s * 0.48f, HudTextures::GetHeight(SIGN_TEXTURE) * s * 0.48f);
    }
    m_pWord->SetAlpha(a);
    if (m_fAppearTime >= APPEAR_DURATION)
        m_bAppearing = false;
    else
        m_fAppearTime = std::min(APPEAR_DURATION, m_fAppearTime + fDt);
}

// Moves the popup from its start height to the score row while it fades out. From 240 to 276,
// halfway gives a height of 258 and alpha 0.5. A duration of zero or less counts as finished and
// avoids the division.
void SScorePopup::StepFly(float fDt)
{
    if (!m_bFlying)
        return;
    const float p = m_fFlyDuration > 0.0f ? HudEnv::Clamp01(m_fFlyTime / m_fFlyDuration) : 1.0f;
    const float y = m_fFlyStartY + (m_fFlyTargetY - m_fFlyStartY) * p;
    m_pValueMeter->SetLayout(m_pValueMeter->GetX(), y, m_fSpacing);
    m_pMultiplierMeter->SetLayout(m_pMultiplierMeter->GetX(), y, m_pMultiplierMeter->GetDigitWidth() - 6.0f);
    m_pMultiplierMeter->LeftAlign();
    m_pSign->SetPosition(m_pSign->GetPosition().x, y);
    m_pWord->SetPosition(m_pWord->GetPosition().x, m_pValueMeter->GetY() + 2.0f);
    m_pValueMeter->SetVisibleAlpha(1.0f - p);
    m_pMultiplierMeter->SetVisibleAlpha(1.0f - p);
    m_pWord->SetAlpha(1.0f - p);
    // A popup without a multiplier has a hidden sign; setting its alpha here regardless would make
    // it appear during the flight.
    if (m_pSign->GetMaterial()->GetColor().a > 0.0f)
        m_pSign->SetAlpha(1.0f - p);
    if (m_fFlyTime < m_fFlyDuration)
    {
        m_fFlyTime = std::min(m_fFlyDuration, m_fFlyTime + fDt);
        return;
    }
    // Leaves the popup empty for reuse. Reset drops the old multiplier, which popups without one
    // would otherwise inherit, and Layout brings the parts back from the score row to the popup's
    // own position.
    m_pValueMeter->Clear();
    m_pMultiplierMeter->Clear();
    m_pSign->SetAlpha(0.0f);
    m_pWord->SetAlpha(0.0f);
    Reset();
    Layout(m_iViewport);
    m_bFlying = false;
}

void SScorePopup::Update(float fDt)
{
    StepAppear(fDt);
    StepFly(fDt);
}

int32_t SScorePopup::CountVisibleSprites() const
{
    int32_t iCount = m_pValueMeter->CountVisibleSprites() + m_pMultiplierMeter->CountVisibleSprites();
    for (CSprite2D* pSprite : {m_pSign, m_pWord})
        iCount += CBaseHudComponent::CountShown(&pSprite, 1) && pSprite->GetMaterial()->GetColor().a > 0.0f ? 1 : 0;
    return iCount;
}

// --- Player score -----------------------------------------------------------------------------

void CPlayerScoreComponent::SplitDigits(int32_t iNumber, int32_t aiDigits[PLACES])
{
    // The divisor starts at the millions place, so 1250 splits into 0, 0, 0, 1, 2, 5, 0.
    int32_t n = std::min(MAX_SCORE, std::max(0, iNumber));
    int32_t iDivisor = 1000000;
    for (int32_t i = 0; i < PLACES; ++i)
    {
        aiDigits[i] = n / iDivisor;
        n %= iDivisor;
        iDivisor /= 10;
    }
}

CPlayerScoreComponent::CPlayerScoreComponent(int32_t iViewport) : CBaseHudComponent(iViewport)
{
    const float k = HudEnv::IsSmallScreen() ? 1.6f : 1.05f;
    for (CSprite2D*& pDigit : m_apDigits)
    {
        pDigit = HudTextures::MakeSprite(SCORE_DIGITS_TEXTURE, HudTextures::GetWidth(SCORE_DIGITS_TEXTURE) * (k - 0.15f),
                                         HudTextures::GetHeight(SCORE_DIGITS_TEXTURE) * 0.1f * (k - 0.25f), 0.0f, 0.0f, SCORE_PRIORITY);
        ShowDigitCell(pDigit, 0.0f);
    }
    // The digit sprites must exist by now: the layout positions them and takes the popup spacing
    // and row height from the first one.
    OnViewportChanged();
}

CPlayerScoreComponent::~CPlayerScoreComponent()
{
    for (CSprite2D* pDigit : m_apDigits)
        delete pDigit;
}

// Computes the score row, then the popup rows from it. For a 1280 by 720 viewport, without split
// screen, small screen or quick play, m_fX is 20 - 640 + 113 = -507 and m_fY is 360 - 87 = 273,
// which puts the first digit at -535, 276.
void CPlayerScoreComponent::OnViewportChanged()
{
    float W;
    float H;
    HudEnv::GetViewportSize(m_iViewport, W, H);
    const bool bSmall = HudEnv::IsSmallScreen();
    const float e = m_bSplitScreen ? 50.0f : 20.0f;
    float c = IsQuickPlay() ? 5.0f : 0.0f;
    float p = 0.0f;
    float q = 0.0f;
    if (bSmall)
    {
        if (IsQuickPlay())
            c = 25.0f;
        p = 15.0f;
        q = IsRussianSinglePlayerBattle() ? -26.0f : -12.0f;
    }
    m_fX = e - W * 0.5f + 113.0f - c + p;
    m_fY = H * 0.5f - 87.0f + q;
    const float g = bSmall ? 6.0f : 0.0f;
    for (int32_t i = 0; i < PLACES; ++i)
    {
        m_apDigits[i]->SetPosition((HudTextures::GetWidth(SCORE_DIGITS_TEXTURE) + g - 3.5f) * static_cast<float>(i) + m_fX - 28.0f,
                                   m_fY + 3.0f);
        m_apDigits[i]->SetScreen(m_iViewport);
    }
    const float dx = m_apDigits[0]->GetPosition().x;
    const float dy = m_apDigits[0]->GetPosition().y;
    const float w = m_apDigits[0]->GetWidth();
    const float h = m_apDigits[0]->GetHeight();
    const float sx = dx - 2.0f + (bSmall ? 6.0f : 0.0f);
    float y = dy;
    for (int32_t j = 0; j < POPUPS; ++j)
    {
        // Rows step away from the score by the digit height plus 6: with a height of 30, a score
        // row at 276 gives 240, 204, 168. The first SLOTS rows also become the slot positions.
        y = y - 6.0f - h;
        if (j < SLOTS)
        {
            m_afSlotX[j] = sx;
            m_afSlotY[j] = y;
        }
        SScorePopup& popup = m_aPopups[j];
        popup.SetSpacing(w - 1.0f - g);
        popup.Layout(m_iViewport);
        // Spacing and viewport are set before this, because SetPosition lays the popup out again
        // with both. The flight target is the score's own row.
        popup.SetPosition(sx, y);
        popup.SetFlyTargetY(dy);
        popup.SetScale(bSmall ? 1.4f : 1.0f);
    }
}

// Sets visibility at once; m_bFadingIn is the flag that lets Update run.
void CPlayerScoreComponent::Show(float fFadeTime)
{
    m_bFadingIn = true;
    for (CSprite2D* pDigit : m_apDigits)
        pDigit->SetVisible(true);
    for (SScorePopup& popup : m_aPopups)
        popup.Show(fFadeTime);
}

void CPlayerScoreComponent::Hide(float fFadeTime)
{
    m_bFadingIn = false;
    for (CSprite2D* pDigit : m_apDigits)
        pDigit->SetVisible(false);
    for (SScorePopup& popup : m_aPopups)
        popup.Hide(fFadeTime);
}

void CPlayerScoreComponent::SetDigitBand(int32_t i, float fV)
{
    m_afDigitV[i] = fV;
    ShowDigitCell(m_apDigits[i], fV);
}

float CPlayerScoreComponent::GetDigitV(int32_t i) const { return m_afDigitV[i]; }

// Sets the digits at once, without a roll, and cancels a running one. Popups still waiting are
// untouched and add their points later.
void CPlayerScoreComponent::SetScore(int32_t iScore)
{
    m_iScore = std::min(MAX_SCORE, std::max(0, iScore));
    SplitDigits(m_iScore, m_aiDigitFrom);
    for (int32_t i = 0; i < PLACES; ++i)
    {
        SetDigitBand(i, static_cast<float>(m_aiDigitFrom[i]) * 0.1f);
        m_aiDigitTo[i] = 0;
    }
    m_bRolling = false;
}

// Changes the stored score immediately and sets the digits to roll to. The sum is formed in 64
// bits before clamping. A running roll must be completed first, or its targets would be replaced
// halfway.
void CPlayerScoreComponent::AddToScore(int64_t iPoints)
{
    m_iScore = static_cast<int32_t>(std::min<int64_t>(MAX_SCORE, std::max<int64_t>(0, m_iScore + iPoints)));
    SplitDigits(m_iScore, m_aiDigitTo);
}

void CPlayerScoreComponent::CompleteRoll()
{
    if (!m_bRolling)
        return;
    m_fRollTime = ROLL_DURATION;
    StepRoll(0.0f);
}

void CPlayerScoreComponent::CompleteSlide()
{
    if (!m_bSliding)
        return;
    m_fSlideTime = SLIDE_DURATION;
    StepSlide(0.0f);
}

// Adds points directly, without a popup. Completing the old roll first makes its target the
// starting digits of the new one.
void CPlayerScoreComponent::AddPoints(int32_t iPoints)
{
    CompleteRoll();
    AddToScore(iPoints);
    m_fRollTime = 0.0f;
    m_bRolling = true;
}

// Settles the running slide and roll, takes a free popup, gives it a slot and then fills it. The
// order matters: SetValue ends an old flight, so multiplier and word must come after it.
void CPlayerScoreComponent::AddPopup(int32_t iType, int32_t iValue, bool bMultiplier, int32_t iMultiplier)
{
    CompleteSlide();
    CompleteRoll();
    int32_t iPopup = 0;
    while (iPopup < POPUPS && m_abPopupInUse[iPopup])
        ++iPopup;
    if (iPopup == POPUPS)
        return; // three slots hold at most three: never all four in use
    AssignSlot(iPopup);
    SScorePopup& popup = m_aPopups[iPopup];
    popup.SetValue(iValue, false);
    if (bMultiplier)
        popup.SetMultiplier(iMultiplier, true);
    popup.SetType(iType);
    ++m_iPopupsStarted;
}

// A value of zero starts no popup here and in type 2; the types with a multiplier have no such
// check.
void CPlayerScoreComponent::AddPopupType0(int32_t iValue)
{
    if (iValue != 0)
        AddPopup(0, iValue, false, 0);
}

void CPlayerScoreComponent::AddPopupType1(int32_t iValue, int32_t iMultiplier) { AddPopup(1, iValue, true, iMultiplier); }

void CPlayerScoreComponent::AddPopupType2(int32_t iValue)
{
    if (iValue != 0)
        AddPopup(2, iValue, false, 0);
}

void CPlayerScoreComponent::AddPopupType3(int32_t iValue, int32_t iMultiplier) { AddPopup(3, iValue, true, iMultiplier); }

void CPlayerScoreComponent::AddPopupType4(int32_t iValue, int32_t iMultiplier) { AddPopup(4, iValue, true, iMultiplier); }

// Takes the first empty slot. If there is none, the popup in slot 0, which has waited longest, is
// sent off early to make room, and the new one goes into the last slot.
void CPlayerScoreComponent::AssignSlot(int32_t iPopup)
{
    for (int32_t k = 0; k < SLOTS; ++k)
        if (m_aiSlot[k] == EMPTY_SLOT)
        {
            m_aiSlot[k] = iPopup;
            m_afSlotTime[k] = 0.0f;
            m_abPopupInUse[iPopup] = true;
            m_aPopups[iPopup].SetPosition(m_afSlotX[k], m_afSlotY[k]);
            return;
        }
    FinishPopup(m_aiSlot[0]);
    // FinishPopup has moved the remaining popups forward, so the last slot is now empty.
    m_aiSlot[SLOTS - 1] = iPopup;
    m_afSlotTime[SLOTS - 1] = 0.0f;
    m_abPopupInUse[iPopup] = true;
    m_aPopups[iPopup].CompleteAnimations();
    m_aPopups[iPopup].SetPosition(m_afSlotX[SLOTS - 1], m_afSlotY[SLOTS - 1]);
}

// Books the popup's points, sends it flying and frees its slot. The popup is marked as free while
// still in flight, so AddPopup may pick it again before it lands. An index outside the array is
// ignored.
void CPlayerScoreComponent::FinishPopup(int32_t iPopup)
{
    if (iPopup < 0 || iPopup >= POPUPS)
        return;
    CompleteRoll();
    SScorePopup& popup = m_aPopups[iPopup];
    // Read before the flight, whose end sets value and multiplier back to 0.
    AddToScore(popup.GetPoints());
    popup.CompleteAnimations();
    popup.StartFly(FLY_DURATION);
    m_abPopupInUse[iPopup] = false;
    m_fSlideTime = 0.0f;
    m_bSliding = true;
    m_fRollTime = 0.0f;
    m_bRolling = true;
    for (int32_t k = 0; k < SLOTS; ++k)
        if (m_aiSlot[k] == iPopup)
        {
            m_aiSlot[k] = EMPTY_SLOT;
            m_afSlotTime[k] = 0.0f;
        }
    // Closes the gap and keeps the order: with A finished, A B C becomes B C and an empty slot.
    // The waiting times move along, so a popup does not get extra time by moving up.
    for (int32_t k = 0; k < SLOTS - 1; ++k)
    {
        if (m_aiSlot[k] != EMPTY_SLOT)
            continue;
        for (int32_t j = k + 1; j < SLOTS; ++j)
            if (m_aiSlot[j] != EMPTY_SLOT)
            {
                m_aiSlot[k] = m_aiSlot[j];
                m_afSlotTime[k] = m_afSlotTime[j];
                m_aiSlot[j] = EMPTY_SLOT;
                m_afSlotTime[j] = 0.0f;
                break;
            }
    }
}

// Moves waiting popups to their slots. The fraction applies to the distance still left, so the
// movement speeds up and at s = 1 lands exactly on the slot.
void CPlayerScoreComponent::StepSlide(float fDt)
{
    if (!m_bSliding)
        return;
    const float s = m_fSlideTime / SLIDE_DURATION;
    for (int32_t k = 0; k < SLOTS; ++k)
    {
        if (m_aiSlot[k] == EMPTY_SLOT)
            continue;
        SScorePopup& popup = m_aPopups[m_aiSlot[k]];
        // A slide begins when the last slot has been emptied, so a popup found here is new and
        // AssignSlot has already placed it.
        if (k == SLOTS - 1)
            popup.SetPosition(m_afSlotX[k], m_afSlotY[k]);
        else
            popup.SetPosition(popup.GetX() + s * (m_afSlotX[k] - popup.GetX()),
                              popup.GetY() + s * (m_afSlotY[k] - popup.GetY()));
    }
    if (m_fSlideTime >= SLIDE_DURATION)
        m_bSliding = false;
    else
        m_fSlideTime = std::min(SLIDE_DURATION, m_fSlideTime + fDt);
}

// Turns each changed digit from its old to its new value; unchanged digits stand still. At the end
// the targets become the starting digits of the next roll.
void CPlayerScoreComponent::StepRoll(float fDt)
{
    if (!m_bRolling)
        return;
    const float a = m_fRollTime / ROLL_DURATION;
    for (int32_t i = 0; i < PLACES; ++i)
    {
        const int32_t f = m_aiDigitFrom[i];
        const int32_t t = m_aiDigitTo[i];
        if (f == t)
            continue;
        const float fF = static_cast<float>(f) * 0.1f;
        const float fT = static_cast<float>(t) * 0.1f;
        float v;
        if (t >= f)
            v = fF + (fT - fF) * a;
        else
        {
            // A smaller target is reached by rolling on past 9, so digits keep turning the same
            // way. From 8 to 2, v runs from 0.8 to 1.2; halfway it is 1.0, which floor turns into
            // 0, and it ends at 0.2.
            v = fF + (fT + 1.0f - fF) * a;
            v -= std::floor(v);
        }
        SetDigitBand(i, v);
    }
    if (m_fRollTime < ROLL_DURATION)
    {
        m_fRollTime = std::min(ROLL_DURATION, m_fRollTime + fDt);
        return;
    }
    m_bRolling = false;
    for (int32_t i = 0; i < PLACES; ++i)
    {
        m_aiDigitFrom[i] = m_aiDigitTo[i];
        m_aiDigitTo[i] = 0;
    }
}

// In hardcore with a player set, the component is hidden once but keeps running, so popups still
// time out and their points are counted. Otherwise a hidden component returns early and its timers
// stand still until Show.
void CPlayerScoreComponent::Update(float fDt)
{
    if (m_pPlayer && HudEnv::IsHardcore())
    {
        if (m_bFadingIn)
            Hide(0.0f);
    }
    else if (!m_bFadingIn)
        return;
    // Finishing a popup moves later ones forward, so one that lands in a slot already checked is
    // tested at the next Update.
    for (int32_t k = 0; k < SLOTS; ++k)
        if (m_aiSlot[k] != EMPTY_SLOT && m_afSlotTime[k] > SLOT_TIMEOUT)
            FinishPopup(m_aiSlot[k]);
    for (int32_t k = 0; k < SLOTS; ++k)
        if (m_aiSlot[k] != EMPTY_SLOT)
            m_afSlotTime[k] += fDt;
    StepSlide(fDt);
    StepRoll(fDt);
    for (SScorePopup& popup : m_aPopups)
        popup.Update(fDt);
}

int32_t CPlayerScoreComponent::CountVisibleSprites() const
{
    int32_t iCount = CountShown(m_apDigits, PLACES);
    for (const SScorePopup& popup : m_aPopups)
        iCount += popup.CountVisibleSprites();
    return iCount;
}

// --- Score rate -------------------------------------------------------------------------------

int32_t CPlayerScoreRateComponent::RatingOf(int32_t iScore)
{
    // Returns -1 when there is no rating: no global data, a scene out of range, a negative first
    // threshold, a score below it, or no descriptor found.
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    if (!pGlobalData)
        return -1;
    const int32_t iScene = pGlobalData->m_session.m_currentScene;
    CMissionRatingData& ratings = pGlobalData->m_missionRatingData;
    if (iScene < 0 || iScene >= SCENE_CONFIG_COUNT)
        return -1;
    const int32_t iFirst = ratings.GetRatingThreshold(iScene, 0);
    if (iFirst < 0 || iScore < iFirst)
        return -1;
    const CMissionRatingDescriptor* pRating = ratings.GetRating(iScene, iScore);
    return pRating ? pRating->m_iStars : -1;
}

CPlayerScoreRateComponent::CPlayerScoreRateComponent(int32_t iViewport) : CBaseHudComponent(iViewport)
{
    const float k = HudEnv::IsSmallScreen() ? 1.4f : 1.0f;
    m_fStarWidth = HudTextures::GetWidth(STAR_TEXTURE) * k * 0.6f;
    m_fStarHeight = HudTextures::GetHeight(STAR_TEXTURE) * k * 0.6f;
    for (int32_t i = 0; i < STARS; ++i)
    {
        m_apStars[i] = HudTextures::MakeSprite(STAR_TEXTURE, m_fStarWidth, m_fStarHeight, 0.0f, 0.0f, SCORE_PRIORITY);
        m_apStars[i]->SetAlpha(0.0f);
        m_apStarBases[i] = HudTextures::MakeSprite(STAR_BASE_TEXTURE, m_fStarWidth, m_fStarHeight, 0.0f, 0.0f, SCORE_PRIORITY);
    }
    m_pLight = HudTextures::MakeSprite(STAR_LIGHT_TEXTURE, HudTextures::GetWidth(STAR_LIGHT_TEXTURE), HudTextures::GetHeight(STAR_LIGHT_TEXTURE),
                                       0.0f, 0.0f, SCORE_PRIORITY);
    m_pLight->SetAlpha(0.0f);
    // The spacing is 85 percent of the star width, cut to a whole number: a width of 50 gives 42.
    const float d = std::trunc(m_apStars[0]->GetWidth() * 0.85f);
    for (int32_t i = 0; i < STARS; ++i)
        m_afStarOffsetX[i] = static_cast<float>(i) * d;
    OnViewportChanged();
}

CPlayerScoreRateComponent::~CPlayerScoreRateComponent()
{
    for (int32_t i = 0; i < STARS; ++i)
    {
        delete m_apStars[i];
        delete m_apStarBases[i];
    }
    delete m_pLight;
}

// For a 1280 by 720 viewport, without split or small screen, m_fX is -507 and m_fY is 276, so the
// first star stands at -533, 300.
void CPlayerScoreRateComponent::OnViewportChanged()
{
    float W;
    float H;
    HudEnv::GetViewportSize(m_iViewport, W, H);
    const bool bSmall = HudEnv::IsSmallScreen();
    const float b = m_bSplitScreen ? 50.0f : 20.0f;
    const float a = m_bSplitScreen ? 5.0f : 0.0f;
    const float p = bSmall ? 13.0f : 0.0f;
    const float q = bSmall && IsRussianSinglePlayerBattle() ? -24.0f : 0.0f;
    m_fX = p - W * 0.5f + b + 113.0f;
    m_fY = H * 0.5f - 84.0f - a + q;
    const float ox = m_fX - 26.0f;
    const float oy = m_fY + 24.0f;
    for (int32_t i = 0; i < STARS; ++i)
    {
        m_apStars[i]->SetPosition(ox + m_afStarOffsetX[i], oy);
        m_apStarBases[i]->SetPosition(ox + m_afStarOffsetX[i], oy);
        m_apStars[i]->SetScreen(m_iViewport);
        m_apStarBases[i]->SetScreen(m_iViewport);
    }
    m_pLight->SetPosition(ox, oy);
    m_pLight->SetScreen(m_iViewport);
}

void CPlayerScoreRateComponent::SetAllVisible(bool bVisible)
{
    for (int32_t i = 0; i < STARS; ++i)
    {
        m_apStars[i]->SetVisible(bVisible);
        m_apStarBases[i]->SetVisible(bVisible);
    }
    m_pLight->SetVisible(bVisible);
}

void CPlayerScoreRateComponent::Show(float)
{
    if (IsQuickPlay())
        return;
    m_bFadingIn = true;
    SetAllVisible(true);
}

void CPlayerScoreRateComponent::Hide(float)
{
    m_bFadingIn = false;
    SetAllVisible(false);
}

// Ratings count from 0, while m_iStars holds the rating plus one. Rating 2 lights stars 0 and 1 at
// once and leaves star 2 to the flash. A score without a rating changes nothing, so stars already
// lit stay.
void CPlayerScoreRateComponent::SetScore(int32_t iScore)
{
    const int32_t n = RatingOf(iScore);
    if (n < 0 || n + 1 == m_iStars)
        return;
    // Ends the old flash so that its light is switched off; otherwise it would stay lit on the new
    // star while that one is still fading in.
    if (m_bFlash)
    {
        m_fFlashTime = FLASH_DURATION;
        StepFlash(0.0f);
    }
    for (int32_t i = 0; i < STARS; ++i)
    {
        m_apStars[i]->SetAlpha(i < n ? 1.0f : 0.0f);
        m_apStars[i]->SetSize(m_fStarWidth, m_fStarHeight);
    }
    m_iStars = n + 1;
    m_bFlash = true;
    m_fFlashTime = 0.0f;
}

// The first quarter of the time fades the newest star in and shrinks it to normal size: at a =
// 0.125, b is 0.5 and half of the extra size is left. The light follows the star's position.
void CPlayerScoreRateComponent::StepFlash(float fDt)
{
    if (!m_bFlash || m_iStars < 1)
        return;
    const float a = m_fFlashTime / FLASH_DURATION;
    const float b = HudEnv::Clamp01(a * 4.0f);
    CSprite2D* pStar = m_apStars[m_iStars - 1];
    pStar->SetAlpha(b);
    const float fSize = (1.0f - b) * FLASH_GROW + 1.0f;
    pStar->SetSize(m_fStarWidth * fSize, m_fStarHeight * fSize);
    m_pLight->SetPosition(pStar->GetPosition().x, pStar->GetPosition().y);
    // Once the star is solid, the light flares up and fades: about 0.94 at a = 0.25, 0.5 at a =
    // 0.6 and 0 at the end.
    if (b >= 1.0f)
        m_pLight->SetAlpha(HudEnv::Clamp01(1.0f - (a * 1.25f - 0.25f)));
    if (m_fFlashTime < FLASH_DURATION)
        m_fFlashTime = std::min(FLASH_DURATION, m_fFlashTime + fDt);
    else
    {
        m_bFlash = false;
        m_pLight->SetAlpha(0.0f);
    }
}

// In hardcore the stars are hidden, but a running flash still steps to its end. Outside hardcore
// it waits while the component is hidden and goes on after Show.
void CPlayerScoreRateComponent::Update(float fDt)
{
    if (HudEnv::IsHardcore())
    {
        if (m_bFadingIn)
            Hide(0.0f);
        StepFlash(fDt);
    }
    else if (m_bFadingIn)
        StepFlash(fDt);
}

int32_t CPlayerScoreRateComponent::CountVisibleSprites() const
{
    return CountShown(m_apStars, STARS) + CountShown(m_apStarBases, STARS) + CountShown(&m_pLight, 1);
}
