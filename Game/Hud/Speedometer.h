// The player HUD's speed gauge, in the lower right corner of the player's viewport: a bar whose
// filled part grows with the plane's speed, drawn through the pass of the shader effect
// "SpeedMeter" (its render state's one-byte reference r cuts the bar: the share (255 - r) / 255
// shows, r from 1, the most, to 254, the least), three digits left-aligned with the speed in the
// displayed units (x 2.5; 0 to 999, wider values clamped, negatives 0) and a units label.
//
// The gauge's scale has three zones: up to the minimum speed the first quarter, up to the
// cruise speed the middle half, up to the boost speed the last quarter; a zone of no width
// counts as full. The displayed speed follows the plane's at 30 units a second (from a
// standstill it jumps). Without the shader library or its effect the bar is drawn whole
// (reported once). Shown and hidden at once, without fades; hardcore mode hides it. Main thread.
#pragma once

#include "Game/Hud/Hud.h"
#include "Game/Hud/HudComponent.h"
#include "OrvexEngine/Interface/Math/Vector2f.h"

#include <cstdint>
#include <memory>

class CSprite2D;
class VCompiledShaderPass;
class VShaderEffectLib;

class CSpeedometer : public CBaseHudComponent
{
public:
    static constexpr const char* SHADER_LIBRARY = "Shaders/VNHud.ShaderLib";
    static constexpr const char* EFFECT = "SpeedMeter";
    static constexpr const char* BAR_TEXTURE = "VorennaProject/UI/NewHUD/Speedmeter_bar.dds";
    static constexpr const char* BASE_TEXTURE = "VorennaProject/UI/NewHUD/Speedmeter_base.dds";
    static constexpr const char* UNITS_TEXTURE = "VorennaProject/UI/NewHUD/mph.dds";
    static constexpr const char* BAR_BACK_TEXTURE = "VorennaProject/UI/NewHUD/Speedmeter_bar_back.dds";
    static constexpr const char* DIGITS_TEXTURE = "VorennaProject/UI/NewHUD/score_numbers_bright.dds";
    static constexpr float SPEED_RATE = 30.0f;
    static constexpr float DISPLAY_FACTOR = 2.5f;
    static constexpr int32_t MAX_SHOWN = 999;

    explicit CSpeedometer(int32_t iViewport);
    ~CSpeedometer() override;

    uint32_t GetGroupMask() const override { return HudGroups::FLIGHT; }
    void Update(float fDt) override;
    // The fade time is ignored: both act at once.
    void Show(float fFadeTime) override;
    void Hide(float fFadeTime) override;
    void OnViewportChanged() override;
    int32_t CountVisibleSprites() const override;

    void SetBoostSpeed(float fSpeed) { m_fBoostSpeed = fSpeed; }
    void SetMinSpeed(float fSpeed) { m_fMinSpeed = fSpeed; }
    void SetCruiseSpeed(float fSpeed) { m_fCruiseSpeed = fSpeed; }
    void SetTargetSpeed(float fSpeed) { m_fTargetSpeed = fSpeed; }
    // While suppressed nothing is drawn; the shown state stays.
    void SetSuppressed(bool bSuppressed);

    float GetTargetSpeed() const { return m_fTargetSpeed; }
    float GetDisplayedSpeed() const { return m_fDisplayedSpeed; }
    bool IsSuppressed() const { return m_bSuppressed; }
    bool IsShownNow() const { return m_bFadingIn; }
    // The gauge's share for a displayed speed (0..1), by the three zones.
    float GetFraction(float fSpeed) const;
    // The reference byte for a share: 255 - f x 255, kept within 1..254.
    static uint8_t GetReference(float fFraction);
    // The number the digits show now, and the largest shown so far (for the run log).
    int32_t GetShownNumber() const { return m_iShownNumber; }
    int32_t GetTopNumber() const { return m_iTopNumber; }
    // The pass the bar is drawn with; null without the shader library or effect.
    VCompiledShaderPass* GetBarPass() const;
    CSprite2D* GetBar() const { return m_pBar; }
    CSprite2D* GetDigit(int32_t i) const { return m_apDigits[i]; }
    CSprite2D* GetUnits() const { return m_pUnits; }
    OrvexVector2f GetDigitHome(int32_t i) const { return m_avDigitHome[i]; }
    float GetDigitAlpha(int32_t i) const;
    // The digit a digit sprite shows (from its texture coordinates).
    int32_t GetDigitShown(int32_t i) const;
    // A missing library or effect is reported once a process; tests start the count again.
    static void ForgetPassReport();

private:
    void ShowNumber(int32_t iNumber);
    void SetSpritesVisible(bool bVisible);

    bool m_bSuppressed = false;
    float m_fDisplayedSpeed = 0.0f;
    float m_fTargetSpeed = 0.0f;
    float m_fSpeedRate = SPEED_RATE;
    float m_fScale;
    float m_fBoostSpeed = 1.0f;
    float m_fMinSpeed = 1.0f;
    float m_fCruiseSpeed = 1.0f;
    CSprite2D* m_pBar = nullptr;     // owned
    CSprite2D* m_pBase = nullptr;    // owned
    CSprite2D* m_pBarBack = nullptr; // owned
    CSprite2D* m_pUnits = nullptr;   // owned
    CSprite2D* m_apDigits[3] = {};   // owned
    OrvexVector2f m_avDigitHome[3];
    OrvexVector2f m_vOrigin{0.0f, 0.0f};
    int32_t m_iShownNumber = -1;
    int32_t m_iTopNumber = 0;
    // The shader library and the bar's pass.
    struct SEngineParts;
    std::unique_ptr<SEngineParts> m_pEngineParts;
};
