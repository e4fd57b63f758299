// The moon's square: its size from the far clip, its place near the far clip in the sun's
// direction and its slow climb with the camera, its facing, rebuilding when the far clip
// changes, short far clips placed as the world's shortest with a report, a sun straight up,
// and its engine objects let go.
#include "Game/World/Moon/Moon.h"
#include "Platform/Vision/Resources/VisMesh.h"
#include "Platform/Vision/Resources/VisTextureManager.h"
#include "Platform/Vision/Scene/VisMeshBufferObject.h"
#include "Platform/Vision/VisRenderer.h"
#include "Tests/Game/World/WeatherTestSupport.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
// Fixture for tests that each build their own moon on a freshly reset engine. It sets the main
// context's far clip to 8500, the value a new moon is expected to hold, so the sizes and distances
// expected below are worked from it.
class CMoonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VisionTestAccess::ResetEngine();
        m_Data.Add();
        // Must come before a test makes its moon: the constructor is given no far clip, yet the
        // moon is expected to report 8500 straight after it.
        VisRenderContext_cl::GetMainRenderContext()->SetClipPlanes(5.0f, 8500.0f);
    }
    void TearDown() override
    {
        Vision::File.RemoveAllDataDirectories();
        VisionTestAccess::ResetEngine();
    }

    // The square's vertex positions as written: x, y, z per vertex.
    static std::vector<float> Positions(const CMoon& moon)
    {
        // Reads the raw bytes written to the buffer, so the checks see the geometry as uploaded.
        // In the flat result, index 3 is the second vertex's x, which is plus half the square's
        // side.
        const std::vector<uint8_t>& bytes = moon.GetMeshBuffer()->GetWrittenVertexBytes();
        std::vector<float> positions;
        // The bound skips an incomplete vertex at the end, and an empty buffer gives an empty
        // list. The position is taken from the first 12 bytes of each vertex.
        for (size_t v = 0; v + CMoon::VERTEX_SIZE <= bytes.size(); v += CMoon::VERTEX_SIZE)
            for (int c = 0; c < 3; ++c)
            {
                float f = 0;
                // Copied bytewise because the storage is bytes, which may not be read through a
                // float pointer.
                std::memcpy(&f, &bytes[v + 4 * c], sizeof(f));
                positions.push_back(f);
            }
        return positions;
    }

    CWeatherDataFolder m_Data;
};
} // namespace

TEST_F(CMoonTest, TheSquareIsMadeForTheFarClipWithTheMoonTextureEarlyInTheScene)
{
    // Counts are compared with this starting value, so objects that already exist do not matter.
    const int iObjectsBefore = VisMeshBufferObject_cl::GetObjectCount();
    {
        // The vector has length 5, so its unit direction is (0, 0.6, 0.8). The initial position
        // uses the vector as given: 4 x 7.5 = 30, where the unit direction would give 6.
        CMoon moon(OrvexVector3f(0.0f, 3.0f, 4.0f));
        EXPECT_FLOAT_EQ(moon.GetFarClip(), 8500.0f);
        EXPECT_NEAR(moon.GetUnitDirection().y, 0.6f, 1e-6f);
        EXPECT_NEAR(moon.GetUnitDirection().z, 0.8f, 1e-6f);
        EXPECT_FLOAT_EQ(moon.GetInitialPosition().z, 30.0f) << "the sun direction x 7.5";
        const VisMeshBuffer_cl* pBuffer = moon.GetMeshBuffer();
        ASSERT_NE(pBuffer->GetBaseTexture(), nullptr);
        EXPECT_EQ(pBuffer->GetBaseTexture()->GetFilename(), CMoon::TEXTURE_FILE_NAME);
        EXPECT_EQ(pBuffer->GetPrimitiveType(), VIS_PRIMITIVE_TRIANGLE_LIST);
        EXPECT_EQ(pBuffer->GetPrimitiveCount(), 2);
        EXPECT_EQ(pBuffer->GetVertexCount(), CMoon::VERTEX_COUNT);
        // Side (8500 - 500) x 0.1 = 800: corners at +-400, all at z 0.
        const std::vector<float> positions = Positions(moon);
        // Six vertices of three floats. The assertion ends the test before the loop could index
        // past a shorter list.
        ASSERT_EQ(positions.size(), 18u);
        // Two triangles that share the diagonal from (-400, -400) to (400, 400), both wound the
        // same way.
        const float afExpected[18] = {-400, -400, 0, 400, -400, 0, 400, 400, 0, -400, -400, 0, 400, 400, 0, -400, 400, 0};
        for (int i = 0; i < 18; ++i)
            EXPECT_FLOAT_EQ(positions[static_cast<size_t>(i)], afExpected[i]) << i;
        for (int v = 0; v < CMoon::VERTEX_COUNT; ++v)
            EXPECT_EQ((*pBuffer->GetVertexBuffer())[static_cast<size_t>(v)].m_uColor, 0xFFFFFFFFu) << "opaque white";
        EXPECT_EQ(moon.GetMeshBufferObject()->GetOrder(), 0x10000000);
        EXPECT_EQ(VisMeshBufferObject_cl::GetObjectCount(), iObjectsBefore + 1);
    }
    EXPECT_EQ(VisMeshBufferObject_cl::GetObjectCount(), iObjectsBefore) << "out of the scene with the moon";
}

TEST_F(CMoonTest, TheMoonStaysInTheSunsDirectionAndClimbsSlowlyWithTheCamera)
{
    // Already of unit length, so 0.6 and 0.8 can be used directly in the expected positions.
    const OrvexVector3f vSun(0.6f, 0.0f, 0.8f);
    CMoon moon(vSun);
    struct SCase
    {
        OrvexVector3f m_vCamera;
        float m_fFar;
    };
    // The last case changes camera and far clip together: the reach is 5500, so x is -5000 + 3300
    // = -1700 and z is 4400 + 3000 x 500 / 5000 = 4700.
    for (const SCase& c : {SCase{OrvexVector3f(100.0f, 200.0f, 0.0f), 8500.0f}, SCase{OrvexVector3f(100.0f, 200.0f, 1000.0f), 8500.0f},
                           SCase{OrvexVector3f(-5000.0f, 70.0f, 3000.0f), 6000.0f}})
    {
        moon.PlaceForView(c.m_vCamera, c.m_fFar);
        const VisVector_cl& vPosition = moon.GetMeshBufferObject()->GetPosition();
        const float fReach = c.m_fFar - 500.0f;
        EXPECT_NEAR(vPosition.x, c.m_vCamera.x + fReach * 0.6f, 1e-2f);
        EXPECT_NEAR(vPosition.y, c.m_vCamera.y, 1e-2f);
        // Unlike x and y, the camera's height is not added in full but scaled by 500 / (far clip -
        // 1000). That divisor reaches zero at a far clip of 1000.
        EXPECT_NEAR(vPosition.z, fReach * 0.8f + c.m_vCamera.z * 500.0f / (c.m_fFar - 1000.0f), 1e-2f);
    }
    // A camera rising by 1000 raises the moon by about 67 at far clip 8500.
    moon.PlaceForView(OrvexVector3f(0, 0, 0), 8500.0f);
    // Kept as a plain float, because the next placement moves the same object.
    const float fLow = moon.GetMeshBufferObject()->GetPosition().z;
    moon.PlaceForView(OrvexVector3f(0, 0, 1000), 8500.0f);
    EXPECT_NEAR(moon.GetMeshBufferObject()->GetPosition().z - fLow, 66.67f, 0.01f);
}

TEST_F(CMoonTest, TheSquareFacesTheCamera)
{
    CMoon moon(OrvexVector3f(0.3f, -0.8f, 0.5f));
    const OrvexVector3f vCamera(10.0f, 20.0f, 600.0f);
    moon.PlaceForView(vCamera, 8500.0f);
    const VisMatrix3x3_cl& m = moon.GetMeshBufferObject()->GetRotationMatrix();
    // Column 2 (the square's normal) runs from the camera to the moon's point before its lift.
    const OrvexVector3f d = moon.GetUnitDirection() * 8000.0f;
    // The moon's x and y include the camera's, so these cancel in the difference. Its height
    // before the lift does not include the camera's, so that must be subtracted here: d.z - 600.
    OrvexVector3f f(d.x, d.y, d.z - vCamera.z);
    f = f * (1.0f / f.Length());
    EXPECT_NEAR(m(0, 2), f.x, 1e-5f);
    EXPECT_NEAR(m(1, 2), f.y, 1e-5f);
    EXPECT_NEAR(m(2, 2), f.z, 1e-5f);
    // Column 1 lies level, column 0 is square to both.
    EXPECT_NEAR(m(2, 1), 0.0f, 1e-5f);
    // Dot product of columns 0 and 1; the next check does the same for column 0 and the facing
    // direction.
    EXPECT_NEAR(m(0, 0) * m(0, 1) + m(1, 0) * m(1, 1) + m(2, 0) * m(2, 1), 0.0f, 1e-5f);
    EXPECT_NEAR(m(0, 0) * f.x + m(1, 0) * f.y + m(2, 0) * f.z, 0.0f, 1e-5f);
}

TEST_F(CMoonTest, AChangedFarClipRebuildsTheSquare)
{
    CMoon moon(OrvexVector3f(1.0f, 0.0f, 0.0f));
    // Differs from the 8500 the moon was made with, so this placement has to shrink the square;
    // the later one has to grow it back to a half side of 400.
    moon.PlaceForView(OrvexVector3f(0, 0, 0), 3500.0f);
    EXPECT_FLOAT_EQ(moon.GetFarClip(), 3500.0f);
    EXPECT_FLOAT_EQ(Positions(moon)[3], 150.0f) << "side (3500 - 500) x 0.1 = 300";
    moon.PlaceForView(OrvexVector3f(0, 0, 0), 8500.0f);
    EXPECT_FLOAT_EQ(Positions(moon)[3], 400.0f);
}

TEST_F(CMoonTest, AFarClipOf1000OrLessIsPlacedAsTheShortestTheWorldSetsAndReportedOnce)
{
    // With the sun along x, the direction adds nothing to the height, and z shows the camera's
    // lift alone.
    CMoon moon(OrvexVector3f(1.0f, 0.0f, 0.0f));
    // Made after the moon, so that the count covers the placements and not the construction.
    CReportCapture reports;
    // The repeated 1000 must stay silent, while 0 is a new value and is reported again.
    for (float fFar : {1000.0f, 1000.0f, 0.0f})
    {
        moon.PlaceForView(OrvexVector3f(0, 0, 500), fFar);
        const VisVector_cl& vPosition = moon.GetMeshBufferObject()->GetPosition();
        EXPECT_FLOAT_EQ(moon.GetFarClip(), CMoon::CLAMPED_FAR_CLIP) << fFar;
        EXPECT_FALSE(std::isnan(vPosition.z) || std::isinf(vPosition.z)) << fFar;
        // The divisor 2500 is 3500 - 1000, and the half side of 150 checked below also belongs to
        // a far clip of 3500. The lift is therefore 100 for all three passes.
        EXPECT_NEAR(vPosition.z, 500.0f * 500.0f / 2500.0f, 1e-3f) << fFar;
        EXPECT_FLOAT_EQ(Positions(moon)[3], 150.0f) << fFar;
    }
    EXPECT_EQ(reports.Reports().size(), 2u) << "once for 1000, once for 0";
    EXPECT_TRUE(reports.Contains("far clip 1000.0"));
    // Here the lift's divisor is just 0.5, a factor of 1000, but a camera at height 0 keeps the
    // lift at zero.
    moon.PlaceForView(OrvexVector3f(0, 0, 0), 1000.5f);
    EXPECT_FLOAT_EQ(moon.GetFarClip(), 1000.5f) << "just above is placed as it is";
}

TEST_F(CMoonTest, ASunStraightUpLeavesTheFacingBasisUnnormalisedButNoNumberIsLost)
{
    CMoon moon(OrvexVector3f(0.0f, 0.0f, 1.0f));
    // The camera is straight below the moon, so the facing direction is vertical and has no level
    // part from which to form column 1.
    moon.PlaceForView(OrvexVector3f(0, 0, 100), 8500.0f);
    const VisMatrix3x3_cl& m = moon.GetMeshBufferObject()->GetRotationMatrix();
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_FALSE(std::isnan(m(r, c))) << r << c;
    // Compared exactly: the axis has to stay zero, since dividing it by its own zero length would
    // give NaN.
    EXPECT_EQ(m(0, 1), 0.0f);
    EXPECT_EQ(m(1, 1), 0.0f);
    EXPECT_EQ(m(2, 1), 0.0f) << "the level axis has no length";
    EXPECT_FLOAT_EQ(m(2, 2), 1.0f);
}

TEST_F(CMoonTest, PreRenderWithoutACameraOfTheCurrentScreenLeavesTheMoonWhereItIs)
{
    CMoon moon(OrvexVector3f(1.0f, 0.0f, 0.0f));
    // A copy, not a reference: a reference to the object's position would follow any move and make
    // the comparison below pass regardless.
    const VisVector_cl vBefore = moon.GetMeshBufferObject()->GetPosition();
    moon.PreRender(0.016f);
    EXPECT_EQ(moon.GetMeshBufferObject()->GetPosition(), vBefore);
}
