// The screen-look settings a player's post-process requests carry: depth of field, tone mapping
// and glow, each with its blend (Lerp) and its sum (Add), and the block of one request kind as
// the post-process data of a scene stores it (Game/GlobalData/PostProcessData.h).
#pragma once

#include <cstdint>

struct SDOFParams
{
    float m_fBlurRadius = 2.0f;
    float m_fFocusDepth = 100.0f;
    bool m_bEnabled = false;
    bool m_bAdditive = false;

    // All zero and disabled: where a blend starts.
    static SDOFParams Zero();
    // a + (b - a) x t; enabled is b's when t > 0.5, else a's; never additive.
    static SDOFParams Lerp(const SDOFParams& a, const SDOFParams& b, float t);
    // The values summed; enabled and additive are a's OR b's.
    static SDOFParams Add(const SDOFParams& a, const SDOFParams& b);
};

struct SToneMappingParams
{
    // The tint's bytes in the order the engine's colour value holds them.
    enum ETintChannel
    {
        TINT_BLUE = 0,
        TINT_GREEN = 1,
        TINT_RED = 2,
        TINT_ALPHA = 3,
    };

    float m_fSaturation = 0.5f;
    float m_fContrast = 2.0f;
    float m_fBrightness = 0.2f;
    int32_t m_iType = 0; // VPostProcessToneMapping::ToneMapType_e
    uint8_t m_auTint[4] = {215, 220, 253, 255};
    float m_fMotionBlurFeedback = 0.0f;
    bool m_bEnabled = false;
    bool m_bAdditive = false;

    static SToneMappingParams Zero();
    // Floats a + (b - a) x t, tint channels the same truncated; the type is b's when t > 0.5;
    // enabled is a's at t 0, b's at t 1, else a's OR b's; never additive.
    static SToneMappingParams Lerp(const SToneMappingParams& a, const SToneMappingParams& b, float t);
    // Floats summed, tint channels summed and held at 255; the type is a's; enabled and
    // additive are a's OR b's.
    static SToneMappingParams Add(const SToneMappingParams& a, const SToneMappingParams& b);

    // The tint as the engine's 32-bit colour value: blue in the lowest byte, then green, red
    // and alpha (0xAARRGGBB).
    uint32_t GetTintColor() const;
    void SetTintColor(uint32_t uColor);
};

struct SGlowParams
{
    int32_t m_iBlurPasses = 10;
    float m_fBias = -0.2f;
    float m_fExponent = 1.0f;
    float m_fScale = 1.0f;
    int32_t m_iMode = 0; // VPostProcessGlow::DownscaleMode_e
    bool m_bEnabled = false;
    bool m_bAdditive = false;

    static SGlowParams Zero();
    // Floats a + (b - a) x t, the blur passes the same truncated; the mode is b's when t > 0.5;
    // enabled as for tone mapping; never additive.
    static SGlowParams Lerp(const SGlowParams& a, const SGlowParams& b, float t);
    // Floats and blur passes summed; the mode is a's; enabled and additive are a's OR b's.
    static SGlowParams Add(const SGlowParams& a, const SGlowParams& b);
};

// One request kind's settings.
struct SPostProcessBlock
{
    // The largest size of a value taken from stored blocks; larger ones (and values that are
    // not numbers) are held at it, so that blends and sums of any blocks stay finite.
    static constexpr float MAX_VALUE = 1.0e6f;

    float m_fChangeTime = 0.0f;         // s
    float m_fMinChangeBackTime = 0.0f;  // s
    float m_fMaxChangeBackTime = 0.0f;  // s
    float m_fStart = 0.0f;
    float m_fFovMultiplier = 1.0f;
    float m_fFrustumDistance = 100.0f;
    int32_t m_iPriority = 0;
    bool m_bAllowLerp = true;
    SDOFParams m_DOF;
    SToneMappingParams m_ToneMapping;
    SGlowParams m_Glow;

    // The block from its 96 stored bytes (CPostProcessData::GetBlock); null: a block whose
    // element is missing (every group disabled).
    static SPostProcessBlock FromImage(const uint8_t* pBlock);
    // Whether any of the three groups is enabled.
    bool HasEnabledGroup() const { return m_DOF.m_bEnabled || m_ToneMapping.m_bEnabled || m_Glow.m_bEnabled; }
};
