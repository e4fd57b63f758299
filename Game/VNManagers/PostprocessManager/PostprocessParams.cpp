/*
 * Blends, sums and decodes three groups of screen settings, field by field. FromImage turns raw
 * stored bytes into a block; its floats all pass through ReadFloat, which bounds them, while its
 * integers come in as stored. That is why the integer helpers below widen before they calculate
 * and saturate at the int32 limits. Zero, Lerp and Add build new values, leave their operands
 * unchanged and share no state, so they can be chained in whatever order a blend needs.
 */
#include "Game/VNManagers/PostprocessManager/PostprocessParams.h"

#include "Game/GlobalData/BlockFields.h"
#include "Game/GlobalData/PostProcessData.h"

#include <cmath>
#include <cstring>

namespace
{
// The stored blocks' field offsets.
using namespace PostProcessBlockLayout;

// A stored real, held within the values a block may carry.
float ReadFloat(const uint8_t* pBlock, size_t uOffset)
{
    const float fValue = GetBlockFloat(pBlock, uOffset);
    // A NaN fails every ordered comparison, so it would slip through both range tests below and
    // then spread through each blend and sum. It becomes 0, while an infinity is caught below and
    // held at the limit of its sign.
    if (std::isnan(fValue))
        return 0.0f;
    if (fValue > SPostProcessBlock::MAX_VALUE)
        return SPostProcessBlock::MAX_VALUE;
    if (fValue < -SPostProcessBlock::MAX_VALUE)
        return -SPostProcessBlock::MAX_VALUE;
    return fValue;
}

// The weight is not clamped: a t outside 0 to 1 extrapolates. At t = 1 rounding can miss b
// slightly: in float arithmetic, 1000000 to 0.1 ends at 0.125, because floats near a million lie
// 0.0625 apart.
float LerpFloat(float a, float b, float t) { return a + (b - a) * t; }

// A blended integer, truncated toward zero and held within the int32 range.
int32_t LerpInt(int32_t a, int32_t b, float t)
{
    // The difference is taken in double because b - a of two int32 values can overflow an int32.
    // Truncation goes toward zero from both sides: 10 to 3 at t 0.5 is 6.5 and gives 6, -3 to 0 is
    // -1.5 and gives -1.
    const double dValue = std::trunc(static_cast<double>(a) + (static_cast<double>(b) - a) * static_cast<double>(t));
    // The test is negated so that a NaN, from a NaN weight, also ends here. Converting a NaN or an
    // out-of-range double to int32_t is undefined behaviour, so both limits must be handled before
    // the cast.
    if (!(dValue > -2147483648.0))
        return INT32_MIN;
    if (!(dValue < 2147483647.0))
        return INT32_MAX;
    return static_cast<int32_t>(dValue);
}

int32_t AddInt(int32_t a, int32_t b)
{
    // Two int32 values cannot overflow an int64, so the true sum is known before it is held:
    // INT32_MAX + 1 stays INT32_MAX instead of overflowing.
    const int64_t iSum = static_cast<int64_t>(a) + b;
    if (iSum > INT32_MAX)
        return INT32_MAX;
    if (iSum < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(iSum);
}

uint8_t LerpChannel(uint8_t a, uint8_t b, float t)
{
    const int32_t iValue = LerpInt(a, b, t);
    // Only a weight outside 0 to 1 can leave the byte range: 200 to 250 at t = 2 gives 300, held
    // at 255, where a bare cast would wrap it to 44.
    return static_cast<uint8_t>(iValue < 0 ? 0 : iValue > 255 ? 255 : iValue);
}

// Enabled between two states: the start's at 0, the target's at 1, either in between.
bool LerpEnabled(bool a, bool b, float t)
{
    // The comparisons are exact, so only the true ends pick one side. A disabled group fading to
    // an enabled one counts as enabled from the first step, even at t = 0.01, and one fading out
    // stays enabled until t is exactly 1.
    if (t == 0.0f)
        return a;
    if (t == 1.0f)
        return b;
    return a || b;
}
} // namespace

SDOFParams SDOFParams::Zero()
{
    // A new object carries the member defaults (radius 2, depth 100), so both numbers must be
    // overwritten; the two flags are already false.
    SDOFParams zero;
    zero.m_fBlurRadius = 0.0f;
    zero.m_fFocusDepth = 0.0f;
    return zero;
}

SDOFParams SDOFParams::Lerp(const SDOFParams& a, const SDOFParams& b, float t)
{
    SDOFParams result;
    result.m_fBlurRadius = LerpFloat(a.m_fBlurRadius, b.m_fBlurRadius, t);
    result.m_fFocusDepth = LerpFloat(a.m_fFocusDepth, b.m_fFocusDepth, t);
    // The flag switches once, just past the middle; at exactly 0.5 it is still a's. This differs
    // from the other two groups, whose LerpEnabled keeps them on for the whole blend.
    result.m_bEnabled = t > 0.5f ? b.m_bEnabled : a.m_bEnabled;
    result.m_bAdditive = false;
    return result;
}

SDOFParams SDOFParams::Add(const SDOFParams& a, const SDOFParams& b)
{
    SDOFParams result;
    // Sums are not held at MAX_VALUE again: two radii of 1000000 give 2000000.
    result.m_fBlurRadius = a.m_fBlurRadius + b.m_fBlurRadius;
    result.m_fFocusDepth = a.m_fFocusDepth + b.m_fFocusDepth;
    result.m_bEnabled = a.m_bEnabled || b.m_bEnabled;
    result.m_bAdditive = a.m_bAdditive || b.m_bAdditive;
    return result;
}

SToneMappingParams SToneMappingParams::Zero()
{
    SToneMappingParams zero;
    zero.m_fSaturation = zero.m_fContrast = zero.m_fBrightness = 0.0f;
    zero.m_auTint[TINT_BLUE] = zero.m_auTint[TINT_GREEN] = zero.m_auTint[TINT_RED] = 0;
    // Alpha starts full, unlike the colours. A blend from here to a tint with alpha 255 therefore
    // keeps 255 throughout and only the colours rise.
    zero.m_auTint[TINT_ALPHA] = 255;
    return zero;
}

SToneMappingParams SToneMappingParams::Lerp(const SToneMappingParams& a, const SToneMappingParams& b, float t)
{
    SToneMappingParams result;
    result.m_fSaturation = LerpFloat(a.m_fSaturation, b.m_fSaturation, t);
    result.m_fContrast = LerpFloat(a.m_fContrast, b.m_fContrast, t);
    result.m_fBrightness = LerpFloat(a.m_fBrightness, b.m_fBrightness, t);
    result.m_iType = t > 0.5f ? b.m_iType : a.m_iType;
    // Each channel is blended on its own, alpha included: 0 to 215 at t 0.5 is 107.5 and gives
    // 107.
    for (int i = 0; i < 4; ++i)
        result.m_auTint[i] = LerpChannel(a.m_auTint[i], b.m_auTint[i], t);
    result.m_fMotionBlurFeedback = LerpFloat(a.m_fMotionBlurFeedback, b.m_fMotionBlurFeedback, t);
    result.m_bEnabled = LerpEnabled(a.m_bEnabled, b.m_bEnabled, t);
    result.m_bAdditive = false;
    return result;
}

SToneMappingParams SToneMappingParams::Add(const SToneMappingParams& a, const SToneMappingParams& b)
{
    SToneMappingParams result;
    result.m_fSaturation = a.m_fSaturation + b.m_fSaturation;
    result.m_fContrast = a.m_fContrast + b.m_fContrast;
    result.m_fBrightness = a.m_fBrightness + b.m_fBrightness;
    // A type cannot be summed, so the first operand decides and the order of the operands matters
    // when their types differ.
    result.m_iType = a.m_iType;
    // A channel is a byte: a sum past 255 stays at full, not wrapped round to dark.
    for (int i = 0; i < 4; ++i)
    {
        const int iSum = a.m_auTint[i] + b.m_auTint[i];
        result.m_auTint[i] = static_cast<uint8_t>(iSum > 255 ? 255 : iSum);
    }
    result.m_fMotionBlurFeedback = a.m_fMotionBlurFeedback + b.m_fMotionBlurFeedback;
    result.m_bEnabled = a.m_bEnabled || b.m_bEnabled;
    result.m_bAdditive = a.m_bAdditive || b.m_bAdditive;
    return result;
}

uint32_t SToneMappingParams::GetTintColor() const
{
    // Each byte is widened before its shift: it would otherwise be promoted to a signed int, and
    // 255 shifted by 24 does not fit one. The default tint 215, 220, 253, 255 gives 0xFFFDDCD7.
    return static_cast<uint32_t>(m_auTint[TINT_BLUE]) | (static_cast<uint32_t>(m_auTint[TINT_GREEN]) << 8) |
           (static_cast<uint32_t>(m_auTint[TINT_RED]) << 16) | (static_cast<uint32_t>(m_auTint[TINT_ALPHA]) << 24);
}

void SToneMappingParams::SetTintColor(uint32_t uColor)
{
    // The inverse of GetTintColor. It relies on the ETintChannel values being the byte positions 0
    // to 3; the cast drops the bits above each byte.
    for (int i = 0; i < 4; ++i)
        m_auTint[i] = static_cast<uint8_t>(uColor >> (8 * i));
}

SGlowParams SGlowParams::Zero()
{
    SGlowParams zero;
    zero.m_iBlurPasses = 0;
    zero.m_fBias = zero.m_fExponent = zero.m_fScale = 0.0f;
    return zero;
}

SGlowParams SGlowParams::Lerp(const SGlowParams& a, const SGlowParams& b, float t)
{
    SGlowParams result;
    // Passes stay whole numbers during a blend: 0 to 10 at t 0.25 is 2.5 and gives 2.
    result.m_iBlurPasses = LerpInt(a.m_iBlurPasses, b.m_iBlurPasses, t);
    result.m_fBias = LerpFloat(a.m_fBias, b.m_fBias, t);
    result.m_fExponent = LerpFloat(a.m_fExponent, b.m_fExponent, t);
    result.m_fScale = LerpFloat(a.m_fScale, b.m_fScale, t);
    result.m_iMode = t > 0.5f ? b.m_iMode : a.m_iMode;
    result.m_bEnabled = LerpEnabled(a.m_bEnabled, b.m_bEnabled, t);
    result.m_bAdditive = false;
    return result;
}

SGlowParams SGlowParams::Add(const SGlowParams& a, const SGlowParams& b)
{
    SGlowParams result;
    // Stored pass counts have no bound of their own, so the sum goes through AddInt and saturates.
    result.m_iBlurPasses = AddInt(a.m_iBlurPasses, b.m_iBlurPasses);
    result.m_fBias = a.m_fBias + b.m_fBias;
    result.m_fExponent = a.m_fExponent + b.m_fExponent;
    result.m_fScale = a.m_fScale + b.m_fScale;
    result.m_iMode = a.m_iMode;
    result.m_bEnabled = a.m_bEnabled || b.m_bEnabled;
    result.m_bAdditive = a.m_bAdditive || b.m_bAdditive;
    return result;
}

// No length is passed or checked: the caller must supply a complete block, since the fields are
// read at fixed offsets.
SPostProcessBlock SPostProcessBlock::FromImage(const uint8_t* pBlock)
{
    SPostProcessBlock block;
    if (!pBlock)
    {
        // The numbers keep their member defaults here; what marks the block as empty is that
        // HasEnabledGroup returns false.
        block.m_DOF.m_bEnabled = block.m_ToneMapping.m_bEnabled = block.m_Glow.m_bEnabled = false;
        return block;
    }
    block.m_fChangeTime = ReadFloat(pBlock, CHANGE_TIME);
    block.m_fMinChangeBackTime = ReadFloat(pBlock, MIN_CHANGE_BACK_TIME);
    block.m_fMaxChangeBackTime = ReadFloat(pBlock, MAX_CHANGE_BACK_TIME);
    block.m_fStart = ReadFloat(pBlock, START);
    block.m_fFovMultiplier = ReadFloat(pBlock, FOV_MULTIPLIER);
    block.m_fFrustumDistance = ReadFloat(pBlock, FRUSTUM_DISTANCE);
    block.m_iPriority = GetBlockInt(pBlock, PRIORITY);
    block.m_bAllowLerp = pBlock[ALLOW_LERP] != 0;

    block.m_DOF.m_fBlurRadius = ReadFloat(pBlock, DOF_BLUR_RADIUS);
    block.m_DOF.m_fFocusDepth = ReadFloat(pBlock, DOF_FOCUS_DEPTH);
    block.m_DOF.m_bEnabled = pBlock[DOF_ENABLED] != 0;
    block.m_DOF.m_bAdditive = pBlock[DOF_ADDITIVE] != 0;

    SToneMappingParams& tone = block.m_ToneMapping;
    tone.m_fSaturation = ReadFloat(pBlock, TONE_SATURATION);
    tone.m_fContrast = ReadFloat(pBlock, TONE_CONTRAST);
    tone.m_fBrightness = ReadFloat(pBlock, TONE_BRIGHTNESS);
    tone.m_iType = GetBlockInt(pBlock, TONE_TYPE);
    // The bytes are copied in stored order, so the stored tint has to follow ETintChannel.
    for (int i = 0; i < 4; ++i)
        tone.m_auTint[i] = pBlock[TONE_TINT + i];
    tone.m_fMotionBlurFeedback = ReadFloat(pBlock, TONE_MOTION_BLUR);
    tone.m_bEnabled = pBlock[TONE_ENABLED] != 0;
    tone.m_bAdditive = pBlock[TONE_ADDITIVE] != 0;

    SGlowParams& glow = block.m_Glow;
    glow.m_iBlurPasses = GetBlockInt(pBlock, GLOW_BLUR_PASSES);
    glow.m_fBias = ReadFloat(pBlock, GLOW_BIAS);
    glow.m_fExponent = ReadFloat(pBlock, GLOW_EXPONENT);
    glow.m_fScale = ReadFloat(pBlock, GLOW_SCALE);
    glow.m_iMode = GetBlockInt(pBlock, GLOW_MODE);
    glow.m_bEnabled = pBlock[GLOW_ENABLED] != 0;
    glow.m_bAdditive = pBlock[GLOW_ADDITIVE] != 0;
    return block;
}
