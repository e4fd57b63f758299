// Shader descriptions a post-processing effect (CShaderPostprocessing) hands to the context that
// draws it: a blur with two sample offsets, and a colour matrix built from brightness,
// saturation and contrast in the form a fixed-function colour stage takes (a 3x3 matrix in
// 0..255 units divided by a power of two, and an offset added or subtracted). The context reads
// their values; the shaders themselves draw nothing.
#pragma once

#include "OrvexEngine/Interface/Math/Matrix3x3.h"

#include <cstdint>

class IShader
{
public:
    virtual ~IShader() = default;
    // Non-zero when the shader can be used.
    virtual int32_t IsReady() = 0;
    // Makes the shader's values current.
    virtual void Bind() = 0;
};

// A blur: how far apart its samples are, in texture units.
class CShaderBlur : public IShader
{
public:
    int32_t IsReady() override { return 1; }
    void Bind() override {}

    int32_t m_iReserved = 0;
    float m_fBlurOffsetX = 0.1f; // texture units
    float m_fBlurOffsetY = 0.1f; // texture units
};

// A colour matrix. Every change of a setting rebuilds the matrix at once, so it always matches
// the three settings.
class CShaderColorMtx : public IShader
{
public:
    // Brightness, saturation and contrast 1: the identity (255 on the diagonal), no offset.
    CShaderColorMtx();

    int32_t IsReady() override { return 1; }
    void Bind() override {}

    // Clamped to 0..1; the same value again changes nothing.
    void SetBrightness(float fBrightness);
    // Clamped to 0..1 (0 grey, 1 the colours as they are); the same value again changes nothing.
    void SetSaturation(float fSaturation);
    // Clamped to 0..3 (1 as it is); the same value again changes nothing.
    void SetContrast(float fContrast);

    float GetBrightness() const { return m_fBrightness; }
    float GetSaturation() const { return m_fSaturation; }
    float GetContrast() const { return m_fContrast; }
    // The matrix, applied to a colour as a row vector, in 0..255 units divided by the divisor.
    const OrvexMatrix3x3& GetMatrix() const { return m_mMatrix; }
    // 1, 2 or 4: what the colour stage multiplies the matrix's result by again.
    int32_t GetDivisor() const { return m_iDivisor; }
    // Red, green, blue offsets in 0..255 units, never negative; subtracted when
    // IsOffsetNegative.
    const float* GetOffset() const { return m_afOffset; }
    bool IsOffsetNegative() const { return m_bNegativeOffset; }

private:
    void Rebuild();

    float m_fBrightness = 1.0f;
    float m_fSaturation = 1.0f;
    float m_fContrast = 1.0f;
    int32_t m_iDivisor = 1;
    bool m_bNegativeOffset = false;
    OrvexMatrix3x3 m_mMatrix;
    float m_afOffset[3] = {0.0f, 0.0f, 0.0f};
    [[maybe_unused]] float m_fReserved = 1.0f;
};
