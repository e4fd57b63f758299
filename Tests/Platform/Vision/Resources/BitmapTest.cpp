/*
 * Checks how pictures are read from DDS data into VisBitmap_cl, and how its texels are looked up.
 * Pictures come from fixture files through the engine's data directories, or from byte arrays
 * built in the test, where header fields can be altered. Lookups take a place from 0 to 1 across
 * the picture and must give a texel for places outside it too. A refused picture comes back as
 * null with a reason, read from VisGetLastResourceError() for files and from the string passed in
 * for memory.
 */
#include "Platform/Vision/Resources/VisBitmap.h"
#include "Platform/Vision/Resources/VisResource.h"
#include "Platform/Vision/VisFile.h"
#include "Platform/Vision/VisionTestAccess.h"
#include "Tests/Platform/Vision/VisionFixture.h"
#include "Tools/ModelMaker/SampleModels.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace
{
class CBitmapTest : public CVisionTest
{
protected:
    void SetUp() override
    {
        CVisionTest::SetUp();
        ASSERT_TRUE(Vision::File.AddDataDirectory(SKARROW_SOURCE_DIR "/Tests/Fixtures"));
    }

    static VSmartPtr<VisBitmap_cl> Load(const char* szFile) { return VisBitmap_cl::LoadBitmapFromFile(szFile); }
};

struct STexelCase
{
    float m_fU;
    float m_fV;
    uint8_t m_r, m_g, m_b, m_a;
};

void ExpectTexel(const VisBitmap_cl& bitmap, const STexelCase& c)
{
    const VisBitmapTexel_t texel = bitmap.LookupTexelColor(c.m_fU, c.m_fV);
    EXPECT_EQ(texel.r, c.m_r) << "at " << c.m_fU << ", " << c.m_fV;
    EXPECT_EQ(texel.g, c.m_g) << "at " << c.m_fU << ", " << c.m_fV;
    EXPECT_EQ(texel.b, c.m_b) << "at " << c.m_fU << ", " << c.m_fV;
    EXPECT_EQ(texel.a, c.m_a) << "at " << c.m_fU << ", " << c.m_fV;
}
} // namespace

TEST_F(CBitmapTest, AGreyPictureImageMagickWroteGivesItsLevelsByPlace)
{
    // 4 x 2, black, white at column 1 of row 0, grey 128 at column 2 of row 1 (written as 32-bit
    // texels with mip levels).
    VSmartPtr<VisBitmap_cl> spGrey = Load("Clouds/grey.dds");
    ASSERT_NE(spGrey, nullptr) << VisGetLastResourceError();
    EXPECT_EQ(spGrey->GetWidth(), 4);
    EXPECT_EQ(spGrey->GetHeight(), 2);
    // The place times the size, rounded down, gives the texel: 0.3 * 4 = 1.2 is column 1, while
    // 0.24 * 4 = 0.96 is still column 0. Places outside are held at the edge: 1.0 would be column
    // 4 and gives 3, and a v of -5 gives row 0.
    const STexelCase cases[] = {
        {0.0f, 0.0f, 0, 0, 0, 255},       {0.3f, 0.2f, 255, 255, 255, 255}, {0.25f, 0.0f, 255, 255, 255, 255},
        {0.24f, 0.0f, 0, 0, 0, 255},      {0.6f, 0.9f, 128, 128, 128, 255}, {1.0f, 1.0f, 0, 0, 0, 255},
        {0.3f, -5.0f, 255, 255, 255, 255}, {9.0f, 0.7f, 0, 0, 0, 255},
    };
    for (const STexelCase& c : cases)
        ExpectTexel(*spGrey, c);
    // A place that is not a number must still give a texel of the picture.
    ExpectTexel(*spGrey, {std::numeric_limits<float>::quiet_NaN(), 0.0f, 0, 0, 0, 255});
}

TEST_F(CBitmapTest, AnRgbaPictureKeepsItsChannels)
{
    VSmartPtr<VisBitmap_cl> spRgba = Load("Clouds/rgba.dds");
    ASSERT_NE(spRgba, nullptr) << VisGetLastResourceError();
    ExpectTexel(*spRgba, {0.0f, 0.0f, 10, 20, 30, 127});
    ExpectTexel(*spRgba, {0.9f, 0.9f, 255, 0, 0, 255});
}

TEST_F(CBitmapTest, FilesThatAreNoUncompressedPictureAreRefusedWithTheReason)
{
    struct SCase
    {
        const char* m_szFile;
        const char* m_szReason;
    };
    const SCase cases[] = {
        {"Clouds/truncated.dds", "truncated"},
        {"Textures/dxt1.dds", "compressed"},
        {"Clouds/missing.dds", "not in the data directories"},
        {"Clouds/make_fixtures.sh", "not a DDS file"},
    };
    for (const SCase& c : cases)
    {
        EXPECT_EQ(Load(c.m_szFile), nullptr) << c.m_szFile;
        // The error text is that of the latest load, so it is read before the next case.
        EXPECT_NE(std::string(VisGetLastResourceError()).find(c.m_szReason), std::string::npos)
            << c.m_szFile << ": " << VisGetLastResourceError();
        EXPECT_TRUE(VisionTestAccess::HasReportContaining(c.m_szFile));
    }
}

TEST_F(CBitmapTest, SizeLimitsComeBeforeThePixels)
{
    // A luminance picture one texel wider than the largest: refused from its header.
    std::vector<uint8_t> wide = SampleModels::MakeGreyTexture(2, 1, [](int32_t, int32_t) { return uint8_t(7); });
    // The width is in the header from byte 16, low byte first: 4097 is 0x1001, stored as 0x01 and
    // 0x10. The pixel data stays that of a 2 x 1 picture.
    wide[16] = static_cast<uint8_t>((VisBitmap_cl::MAX_BITMAP_SIZE + 1) & 0xFF);
    wide[17] = static_cast<uint8_t>((VisBitmap_cl::MAX_BITMAP_SIZE + 1) >> 8);
    std::string sError;
    EXPECT_EQ(VisBitmap_cl::LoadBitmapFromMemory(wide.data(), wide.size(), "wide", sError), nullptr);
    EXPECT_NE(sError.find("above 4096"), std::string::npos) << sError;
    // A file beyond the largest read is refused before its header is looked at.
    EXPECT_EQ(VisBitmap_cl::LoadBitmapFromMemory(wide.data(), static_cast<size_t>(VisBitmap_cl::MAX_FILE_SIZE) + 1,
                                                 "huge", sError),
              nullptr);
    // The size passed was far larger than the array, so the refusal has to come before any byte
    // beyond its end is read.
    EXPECT_NE(sError.find("larger than"), std::string::npos) << sError;
    // The model maker's luminance masks read back.
    const std::vector<uint8_t> grey =
        SampleModels::MakeGreyTexture(3, 2, [](int32_t x, int32_t y) { return static_cast<uint8_t>(x * 10 + y); });
    VSmartPtr<VisBitmap_cl> spGrey = VisBitmap_cl::LoadBitmapFromMemory(grey.data(), grey.size(), "grey", sError);
    ASSERT_NE(spGrey, nullptr) << sError;
    // The level at column 2 of row 1 is 2 * 10 + 1 = 21. Luminance has no alpha of its own, so the
    // texel is opaque.
    EXPECT_EQ(spGrey->GetTexel(2, 1).r, 21);
    EXPECT_EQ(spGrey->GetTexel(2, 1).a, 255);
}
