/*
 * Checks the postprocessing shaders and the effect that runs them. The colour matrix shader turns
 * brightness, saturation and contrast into a 3x3 matrix in 0..255 units, plus a divisor that
 * scales large matrices down and an offset whose sign is kept apart. A table of settings is
 * compared with a separate calculation of the same matrix. The effect is run against a context
 * that records its calls, which shows the order of preparing and drawing in each pass.
 */
#include "OrvexEngine/Interface/Managers/RenderManager/Postprocessing/Shader.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Postprocessing/ShaderPostprocessing.h"


#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The luminance weights of red, green and blue, in 0..255 units.
const float WEIGHTS[3] = {76.0f, 150.0f, 29.0f};

TEST(ShaderColorMtxTest, ANewColourMatrixIsTheIdentityInChannelUnits)
{
    CShaderColorMtx shader;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_FLOAT_EQ(r == c ? 255.0f : 0.0f, shader.GetMatrix()(r, c)) << r << "," << c;
    EXPECT_EQ(1, shader.GetDivisor());
    EXPECT_FALSE(shader.IsOffsetNegative());
    EXPECT_FLOAT_EQ(0.0f, shader.GetOffset()[0]);
    EXPECT_EQ(1, shader.IsReady());
}

struct SColourMatrixCase
{
    // Becomes the last part of the test's name, so it must be unique and made of letters and
    // digits.
    std::string m_sName;
    float m_fBrightness;
    float m_fSaturation;
    float m_fContrast;
    // expected
    float m_fStoredBrightness;
    // The stored values are the settings after clamping: brightness and saturation to 0..1,
    // contrast to 0..3. A brightness of 7 is therefore expected back as 1.
    float m_fStoredSaturation;
    float m_fStoredContrast;
    int m_iDivisor;
    // The size of the offset, 127.5 times the distance of the stored contrast from 1, not reduced
    // by the divisor. Contrast 0.5 gives 63.75 and contrast 2.2 gives 153.
    float m_fOffset;
    // True when the contrast is above 1, where the offset is taken away; below 1 it is added and
    // lifts the blacks.
    bool m_bNegativeOffset;
};

class ShaderColorMtxCaseTest : public testing::TestWithParam<SColourMatrixCase>
{
};

// Element (r, c) from the settings as stored, before the divisor.
float ExpectedElement(const SColourMatrixCase& c, int iRow, int iColumn)
{
    const float fS = c.m_fStoredSaturation;
    // Saturation blends between grey, where a row holds its weight in all columns, and the
    // identity, which adds to the diagonal alone. For green at saturation 0.5 the diagonal is 150
    // / 255 * 0.5 + 0.5, about 0.794; at contrast 3 and full brightness that becomes 607.5.
    const float fMix = WEIGHTS[iRow] / 255.0f * (1.0f - fS) + (iRow == iColumn ? fS : 0.0f);
    return fMix * c.m_fStoredContrast * c.m_fStoredBrightness * 255.0f;
}

TEST_P(ShaderColorMtxCaseTest, SettingsGiveTheMatrixDivisorAndOffset)
{
    const SColourMatrixCase& c = GetParam();
    CShaderColorMtx shader;
    shader.SetBrightness(c.m_fBrightness);
    shader.SetSaturation(c.m_fSaturation);
    shader.SetContrast(c.m_fContrast);

    // The getters must return the clamped values, since the matrix below is worked out from those
    // and not from what was passed in.
    EXPECT_FLOAT_EQ(c.m_fStoredBrightness, shader.GetBrightness());
    EXPECT_FLOAT_EQ(c.m_fStoredSaturation, shader.GetSaturation());
    EXPECT_FLOAT_EQ(c.m_fStoredContrast, shader.GetContrast());
    EXPECT_EQ(c.m_iDivisor, shader.GetDivisor());
    // The shader keeps its matrix already divided, so the expected element is divided too.
    // Contrast 2 gives a diagonal of 510, stored as 255 with divisor 2; contrast 3 gives 765,
    // stored as 191.25 with divisor 4.
    for (int r = 0; r < 3; ++r)
        for (int col = 0; col < 3; ++col)
            EXPECT_NEAR(ExpectedElement(c, r, col) / static_cast<float>(c.m_iDivisor), shader.GetMatrix()(r, col), 1e-3f)
                << r << "," << col;
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(c.m_fOffset, shader.GetOffset()[i]);
    EXPECT_EQ(c.m_bNegativeOffset, shader.IsOffsetNegative());
}

INSTANTIATE_TEST_SUITE_P(
    Settings, ShaderColorMtxCaseTest,
    testing::Values(
        // The curtains' grey: every row the weight of its colour times 0.4 x 255 in all columns.
        SColourMatrixCase{"GreyAtFortyPercent", 0.4f, 0.0f, 1.0f, 0.4f, 0.0f, 1.0f, 1, 0.0f, false},
        SColourMatrixCase{"HalfSaturation", 1.0f, 0.5f, 1.0f, 1.0f, 0.5f, 1.0f, 1, 0.0f, false},
        SColourMatrixCase{"LowContrastLiftsTheBlacks", 1.0f, 1.0f, 0.5f, 1.0f, 1.0f, 0.5f, 1, 63.75f, false},
        SColourMatrixCase{"ContrastTwoHalvesTheMatrix", 1.0f, 1.0f, 2.0f, 1.0f, 1.0f, 2.0f, 2, 127.5f, true},
        SColourMatrixCase{"ContrastBeyondThreeIsThreeAndQuartersTheMatrix", 1.0f, 1.0f, 5.0f, 1.0f, 1.0f, 3.0f, 4, 255.0f,
                          true},
        // Mixed: the green diagonal (607.5) quarters the matrix, and the blue one after it (426)
        // does not bring it back to a half.
        SColourMatrixCase{"MixedSaturationAndContrastThreeQuarters", 1.0f, 0.5f, 3.0f, 1.0f, 0.5f, 3.0f, 4, 255.0f, true},
        // Every diagonal between 255 and 512 (green 445.5): halved.
        SColourMatrixCase{"MixedSaturationAndContrastHalves", 1.0f, 0.5f, 2.2f, 1.0f, 0.5f, 2.2f, 2, 153.0f, true},
        SColourMatrixCase{"NegativeSettingsAreZero", -2.0f, -1.0f, -1.0f, 0.0f, 0.0f, 0.0f, 1, 127.5f, false},
        SColourMatrixCase{"BrightnessAboveOneIsOne", 7.0f, 2.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1, 0.0f, false}),
    [](const testing::TestParamInfo<SColourMatrixCase>& info) { return info.param.m_sName; });

TEST(ShaderColorMtxTest, TheGreyOfTheCurtainsMatchesItsWorkedValues)
{
    CShaderColorMtx shader;
    shader.SetSaturation(0.0f);
    shader.SetBrightness(0.4f);
    for (int c = 0; c < 3; ++c)
    {
        // With saturation 0 the columns are equal and each row is its weight times 0.4: 76 gives
        // 30.4, 150 gives 60 and 29 gives 11.6. Contrast is left at its initial value.
        EXPECT_NEAR(30.4f, shader.GetMatrix()(0, c), 0.01f);
        EXPECT_NEAR(60.0f, shader.GetMatrix()(1, c), 0.01f);
        EXPECT_NEAR(11.6f, shader.GetMatrix()(2, c), 0.01f);
    }
}

TEST(ShaderColorMtxTest, TheSameValueAgainKeepsTheMatrix)
{
    CShaderColorMtx shader;
    shader.SetContrast(2.0f);
    // A copy, taken while the divisor is 2. Were the second call to divide the stored matrix
    // again, its diagonal would fall from 255 to 127.5 and the exact comparison would fail.
    const OrvexMatrix3x3 before = shader.GetMatrix();
    shader.SetContrast(2.0f);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(before(r, c), shader.GetMatrix()(r, c));
    EXPECT_EQ(2, shader.GetDivisor());
}

TEST(ShaderBlurTest, ANewBlurSamplesATenthApart)
{
    CShaderBlur blur;
    EXPECT_FLOAT_EQ(0.1f, blur.m_fBlurOffsetX);
    EXPECT_FLOAT_EQ(0.1f, blur.m_fBlurOffsetY);
    EXPECT_EQ(1, blur.IsReady());
}

// Stands in for the drawing side: it logs the order of calls and remembers the arguments of the
// latest Prepare, so that DrawQuad can check it is given the same texture and rectangle.
class CRecordingContext : public IPostprocessingContext
{
public:
    void Prepare(CTexture* pTexture, const float* pRectangle, bool bHalfSize) override
    {
        m_vCalls.push_back("Prepare");
        m_pTexture = pTexture;
        // Just the pointer is kept, and a test reads through it after Apply has returned, so the
        // rectangle has to outlive that call.
        m_pRectangle = pRectangle;
        m_bHalfSize = bHalfSize;
    }
    void DrawQuad(CTexture* pTexture, IShader* pShader, const float* pRectangle) override
    {
        m_vCalls.push_back("DrawQuad");
        EXPECT_EQ(m_pTexture, pTexture);
        EXPECT_EQ(m_pRectangle, pRectangle);
        m_pShader = pShader;
    }

    std::vector<std::string> m_vCalls;
    CTexture* m_pTexture = nullptr;
    const float* m_pRectangle = nullptr;
    IShader* m_pShader = nullptr;
    bool m_bHalfSize = false;
};

TEST(ShaderPostprocessingTest, EveryPassPreparesThenDrawsWithTheShader)
{
    CShaderBlur blur;
    CShaderPostprocessing effect(&blur, 3, true);
    CRecordingContext context;
    effect.Apply(context);
    // Three passes repeat the pair, not three preparations followed by three draws: each draw
    // follows a fresh Prepare.
    EXPECT_EQ((std::vector<std::string>{"Prepare", "DrawQuad", "Prepare", "DrawQuad", "Prepare", "DrawQuad"}),
              context.m_vCalls);
    EXPECT_EQ(effect.GetFrameBufferTexture(), context.m_pTexture);
    EXPECT_EQ(&blur, context.m_pShader);
    EXPECT_TRUE(context.m_bHalfSize);
    EXPECT_FLOAT_EQ(0.0f, context.m_pRectangle[2]) << "the rectangle starts at 0";
}

TEST(ShaderPostprocessingTest, ZeroPassesDrawNothing)
{
    CShaderColorMtx shader;
    CShaderPostprocessing effect(&shader, 0, false);
    CRecordingContext context;
    effect.Apply(context);
    EXPECT_TRUE(context.m_vCalls.empty());
}

TEST(ShaderPostprocessingTest, TheFrameBufferTextureIsAFourTexelPlaceholder)
{
    CShaderColorMtx shader;
    CShaderPostprocessing effect(&shader, 1, false);
    ASSERT_NE(nullptr, effect.GetFrameBufferTexture());
    EXPECT_EQ(4, effect.GetFrameBufferTexture()->GetWidth());
    EXPECT_EQ(4, effect.GetFrameBufferTexture()->GetHeight());
}
} // namespace
