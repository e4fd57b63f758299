// The player's score in the upper left of the viewport and what goes with it:
// - CTextureNumberMeter: a non-negative number in a fixed number of digit places, each a sprite
//   showing one cell of a digit strip, leading zeros transparent, left-aligned or by place;
// - SScorePopup: one award under the score (its points, optionally a multiplier with its sign,
//   and a word of the award's type in the profile's language) that comes in (0.4 s), waits in
//   its slot and flies into the score (0.5 s);
// - CPlayerScoreComponent: seven rolling digits (forward through 9 to 0) and three popup slots
//   for four popups; a popup's points reach the score when it leaves its slot (after 5 s, or
//   pushed out by a fourth);
// - CPlayerScoreRateComponent: up to five stars the score earns by the mission's rating
//   thresholds, each new one dropping in; never shown in the quick-play modes.
// Values that do not fit their places are clamped to the largest that does, negatives to 0.
// Shown and hidden at once (no fade); hardcore mode hides them. Main thread only.
#pragma once

#include "Game/Hud/Hud.h"
#include "Game/Hud/HudComponent.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"

#include <cstdint>

class CPlayer;
class CSprite2D;
class CTexture;

class CTextureNumberMeter : public CBaseHudComponent
{
public:
    CTextureNumberMeter(int32_t iUnused, int32_t iDigits, const char* szTexture);
    ~CTextureNumberMeter() override;

    uint32_t GetGroupMask() const override { return HudGroups::FLIGHT; }
    void Update(float) override {}
    void Show(float fFadeTime) override;
    void Hide(float fFadeTime) override;
    void OnViewportChanged() override;
    int32_t CountVisibleSprites() const override;

    void SetLayout(float fX, float fY, float fSpacing);
    float GetX() const { return m_fX; }
    float GetY() const { return m_fY; }
    // n clamped to 0 .. the largest number of the places.
    void SetNumber(int32_t iNumber, bool bLeftAlign);
    void SetScale(float fScale);
    void SetVisibleAlpha(float fAlpha);
    float GetDigitWidth() const;
    float GetDigitHeight() const;
    void LeftAlign();
    void Clear();
    void SetColor(float fR, float fG, float fB, float fA);
    int32_t GetVisibleDigitCount() const { return m_iDigits - m_iFirstVisible; }
    int32_t GetDigits() const { return m_iDigits; }
    // The largest number the places hold.
    int32_t GetMaximum() const;
    CSprite2D* GetDigit(int32_t i) const { return m_Digits[i]; }
    // The digit cell place i shows.
    int32_t GetDigitValue(int32_t i) const { return m_aiValues[i]; }
    // The number the visible places show.
    int32_t GetShownNumber() const;

private:
    int32_t m_iDigits;
    float m_fX = 0.0f;
    float m_fY = 0.0f;
    float m_fSpacing = 0.0f;
    CTexture* m_pTexture; // the HUD texture cache's
    CVectorSimple<CSprite2D*> m_Digits{7, 1.5f}; // owned
    CVectorSimple<float> m_HomeX{7, 1.5f};
    CVectorSimple<int32_t> m_aiValues{7, 1.5f};
    int32_t m_iFirstVisible;
};

struct SScorePopup
{
    static constexpr float APPEAR_DURATION = 0.4f;
    static constexpr float APPEAR_GROW = 2.0f;
    static constexpr int32_t WORD_COLUMNS = 5;
    static constexpr int32_t WORD_ROWS = 8;

    SScorePopup();
    ~SScorePopup();
    SScorePopup(const SScorePopup&) = delete;
    SScorePopup& operator=(const SScorePopup&) = delete;

    // The word-texture row of a subtitles language.
    static int32_t WordRow(int32_t iLanguage);

    int32_t GetPoints() const;
    void SetValue(int32_t iValue, bool bLeftAlign);
    void SetMultiplier(int32_t iMultiplier, bool bLeftAlign);
    void SetType(int32_t iType);
    void SetPosition(float fX, float fY);
    void SetScale(float fScale);
    void SetSpacing(float fSpacing) { m_fSpacing = fSpacing; }
    void SetFlyTargetY(float fY) { m_fFlyTargetY = fY; }
    void StartFly(float fDuration);
    void CompleteAnimations();
    void Reset();
    void Show(float fFadeTime);
    void Hide(float fFadeTime);
    void Update(float fDt);
    void Layout(int32_t iViewport);
    int32_t CountVisibleSprites() const;

    bool IsAnimating() const { return m_bAppearing || m_bFlying; }
    bool IsAppearing() const { return m_bAppearing; }
    bool IsFlying() const { return m_bFlying; }
    float GetX() const { return m_fX; }
    float GetY() const { return m_fY; }

    float m_fFlyDuration = 0.0f;
    float m_fFlyTime = 0.0f;
    bool m_bFlying = false;
    float m_fX = 0.0f;
    float m_fY = 0.0f;
    float m_fFlyTargetY = 0.0f;
    bool m_bShown = false;
    float m_fSpacing = 0.0f;
    int32_t m_iViewport = 0;
    CTextureNumberMeter* m_pValueMeter;      // owned
    CTextureNumberMeter* m_pMultiplierMeter; // owned
    float m_fScale = 1.0f;
    CSprite2D* m_pSign; // owned
    CSprite2D* m_pWord; // owned
    bool m_bAppearing = false;
    float m_fAppearTime = APPEAR_DURATION;
    float m_fFlyStartY = 0.0f;
    int32_t m_iValue = 0;
    int32_t m_iMultiplier = 0;
    int32_t m_iType = 0;

private:
    void StepAppear(float fDt);
    void StepFly(float fDt);
};

class CPlayerScoreComponent : public CBaseHudComponent
{
public:
    static constexpr int32_t POPUPS = 4;
    static constexpr int32_t SLOTS = 3;
    static constexpr int32_t EMPTY_SLOT = POPUPS;
    static constexpr int32_t PLACES = 7;
    static constexpr int32_t MAX_SCORE = 9999999;
    static constexpr float SLOT_TIMEOUT = 5.0f;
    static constexpr float FLY_DURATION = 0.5f;
    static constexpr float SLIDE_DURATION = 2.0f;
    static constexpr float ROLL_DURATION = 0.5f;

    explicit CPlayerScoreComponent(int32_t iViewport);
    ~CPlayerScoreComponent() override;

    uint32_t GetGroupMask() const override { return HudGroups::FLIGHT; }
    void Update(float fDt) override;
    void Show(float fFadeTime) override;
    void Hide(float fFadeTime) override;
    void OnViewportChanged() override;
    int32_t CountVisibleSprites() const override;

    void SetPlayer(CPlayer* pPlayer) { m_pPlayer = pPlayer; }
    CPlayer* GetPlayer() const { return m_pPlayer; }
    // Shows n at once (a restored score).
    void SetScore(int32_t iScore);
    // Adds points with a roll and no popup.
    void AddPoints(int32_t iPoints);
    // The award popups of the five types; types 0 and 2 take no multiplier and ignore a 0.
    void AddPopupType0(int32_t iValue);
    void AddPopupType1(int32_t iValue, int32_t iMultiplier);
    void AddPopupType2(int32_t iValue);
    void AddPopupType3(int32_t iValue, int32_t iMultiplier);
    void AddPopupType4(int32_t iValue, int32_t iMultiplier);

    bool IsShownNow() const { return m_bFadingIn; }
    int32_t GetScore() const { return m_iScore; }
    // The digits the roll goes to (or shows, when none runs).
    int32_t GetDigit(int32_t i) const { return m_bRolling ? m_aiDigitTo[i] : m_aiDigitFrom[i]; }
    // The band top of digit sprite i.
    float GetDigitV(int32_t i) const;
    bool IsRolling() const { return m_bRolling; }
    int32_t GetSlot(int32_t i) const { return m_aiSlot[i]; }
    float GetSlotTime(int32_t i) const { return m_afSlotTime[i]; }
    bool IsPopupInUse(int32_t i) const { return m_abPopupInUse[i]; }
    const SScorePopup& GetPopup(int32_t i) const { return m_aPopups[i]; }
    // Popups started since construction.
    int32_t GetPopupCount() const { return m_iPopupsStarted; }
    // The seven places of a number (clamped to 0 .. 9,999,999).
    static void SplitDigits(int32_t iNumber, int32_t aiDigits[PLACES]);

private:
    void AddPopup(int32_t iType, int32_t iValue, bool bMultiplier, int32_t iMultiplier);
    void AssignSlot(int32_t iPopup);
    void FinishPopup(int32_t iPopup);
    void CompleteRoll();
    void CompleteSlide();
    void StepSlide(float fDt);
    void StepRoll(float fDt);
    void SetDigitBand(int32_t i, float fV);
    void AddToScore(int64_t iPoints);

    SScorePopup m_aPopups[POPUPS];
    CPlayer* m_pPlayer = nullptr; // not owned
    int32_t m_iScore = 0;
    float m_afSlotX[SLOTS] = {};
    float m_afSlotY[SLOTS] = {};
    int32_t m_aiSlot[SLOTS] = {EMPTY_SLOT, EMPTY_SLOT, EMPTY_SLOT};
    bool m_abPopupInUse[POPUPS] = {};
    float m_afSlotTime[SLOTS] = {};
    CSprite2D* m_apDigits[PLACES] = {}; // owned
    int32_t m_aiDigitFrom[PLACES] = {};
    int32_t m_aiDigitTo[PLACES] = {};
    float m_afDigitV[PLACES] = {};
    float m_fSlideTime = SLIDE_DURATION;
    bool m_bSliding = false;
    float m_fRollTime = 0.0f;
    bool m_bRolling = false;
    float m_fX = 0.0f;
    float m_fY = 0.0f;
    int32_t m_iPopupsStarted = 0;
};

class CPlayerScoreRateComponent : public CBaseHudComponent
{
public:
    static constexpr int32_t STARS = 5;
    static constexpr float FLASH_DURATION = 1.0f;
    static constexpr float FLASH_GROW = 3.0f;

    explicit CPlayerScoreRateComponent(int32_t iViewport);
    ~CPlayerScoreRateComponent() override;

    uint32_t GetGroupMask() const override { return HudGroups::FLIGHT; }
    void Update(float fDt) override;
    void Show(float fFadeTime) override;
    void Hide(float fFadeTime) override;
    void OnViewportChanged() override;
    int32_t CountVisibleSprites() const override;

    // The stars the score earns in the current mission.
    void SetScore(int32_t iScore);
    // The star index 0..4 of the score in the current mission, -1 below the first threshold
    // (or without a rating for it).
    static int32_t RatingOf(int32_t iScore);

    bool IsShownNow() const { return m_bFadingIn; }
    int32_t GetStars() const { return m_iStars; }
    bool IsFlashing() const { return m_bFlash; }
    CSprite2D* GetStar(int32_t i) const { return m_apStars[i]; }
    CSprite2D* GetLight() const { return m_pLight; }

private:
    void StepFlash(float fDt);
    void SetAllVisible(bool bVisible);

    int32_t m_iStars = 0;
    bool m_bFlash = false;
    float m_fFlashTime = FLASH_DURATION;
    CSprite2D* m_apStars[STARS] = {};     // owned
    CSprite2D* m_apStarBases[STARS] = {}; // owned
    float m_afStarOffsetX[STARS] = {};
    CSprite2D* m_pLight = nullptr; // owned
    float m_fStarWidth = 0.0f;
    float m_fStarHeight = 0.0f;
    float m_fX = 0.0f;
    float m_fY = 0.0f;
};
