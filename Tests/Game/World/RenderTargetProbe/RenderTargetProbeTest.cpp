/*
 * Checks that CreateRenderTargetTexture answers whether the device can make a render target of a
 * given size and format, and that no texture outlives the question. The fixture resets the engine
 * and registers an application for each test, but leaves the video down until Init() is called, so
 * one test can ask with no device. A separate test checks the mapping from engine formats to
 * Direct3D formats.
 */
#include "Game/World/RenderTargetProbe/RenderTargetProbe.h"

#include "Platform/Vision/Resources/VisTextureManager.h"
#include "Platform/Vision/VisAppConfig.h"
#include "Platform/Vision/VisD3D.h"
#include "Platform/Vision/VisError.h"
#include "Platform/Vision/VisionApp.h"
#include "Platform/Vision/VisionTestAccess.h"

#include <gtest/gtest.h>

namespace
{
class CRenderTargetProbeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VisionTestAccess::ResetEngine();
        Vision::Error.SetOutput(false, false);
        VisionTestAccess::UseTestClock(10.0);
        m_pApp = new VisionApp_cl("Test");
        Vision::SetApplication(m_pApp);
    }
    void TearDown() override
    {
        // Engine shutdown is paired with a successful InitEngine: the flag is set after the ASSERT
        // in Init(), so a failed start or a test without Init() skips it.
        if (m_bInitialized)
            m_pApp->DeInitEngine();
        VisionTestAccess::ResetEngine();
    }
    void Init()
    {
        VisAppConfig_cl config;
        config.m_videoConfig.m_iXRes = 800;
        config.m_videoConfig.m_iYRes = 600;
        ASSERT_TRUE(m_pApp->InitEngine(&config));
        m_bInitialized = true;
    }

    VisionApp_cl* m_pApp = nullptr; // held by the engine's registration
    bool m_bInitialized = false;
};
} // namespace

TEST_F(CRenderTargetProbeTest, TheDeviceAnswersForEachSizeAndFormatAndKeepsNoTexture)
{
    Init();
    struct SCase
    {
        int32_t iWidth, iHeight;
        VTextureFormat_e eFormat;
        bool bMade;
    };
    // The largest side is 8192 and each side is checked by itself: 8192 x 8192 is made, while 8193
    // x 16 and 16 x 8193 are not. Zero and negative sides get a plain no, as do the compressed,
    // L8, 24-bit and unknown formats.
    const SCase aCases[] = {
        {1280, 720, VTEXTURE_FORMAT_A8R8G8B8, true},
        {1, 1, VTEXTURE_FORMAT_X8R8G8B8, true},
        {8192, 8192, VTEXTURE_FORMAT_R5G6B5, true},
        {640, 480, VTEXTURE_FORMAT_A8, true},
        {8193, 16, VTEXTURE_FORMAT_A8R8G8B8, false},
        {16, 8193, VTEXTURE_FORMAT_A8R8G8B8, false},
        {0, 16, VTEXTURE_FORMAT_A8R8G8B8, false},
        {16, 0, VTEXTURE_FORMAT_A8R8G8B8, false},
        {-16, 16, VTEXTURE_FORMAT_A8R8G8B8, false},
        {16, -1, VTEXTURE_FORMAT_A8R8G8B8, false},
        {256, 256, VTEXTURE_FORMAT_DXT1, false},
        {256, 256, VTEXTURE_FORMAT_DXT5, false},
        {256, 256, VTEXTURE_FORMAT_L8, false},
        {256, 256, VTEXTURE_FORMAT_R8G8B8, false},
        {256, 256, VTEXTURE_FORMAT_UNKNOWN, false},
    };
    for (const SCase& c : aCases)
        for (int iTime = 0; iTime < 2; ++iTime)
        {
            // Asked twice, so an answer that depended on the first call or left its texture behind
            // would show.
            EXPECT_EQ(CreateRenderTargetTexture(c.iWidth, c.iHeight, c.eFormat), c.bMade)
                << c.iWidth << " x " << c.iHeight << " format " << c.eFormat << " call " << iTime;
            EXPECT_EQ(IDirect3DDevice9::GetLiveTextureCount(), 0);
        }
}

TEST_F(CRenderTargetProbeTest, WithoutAnInitialisedVideoThereIsNoDeviceAndTheAnswerIsNo)
{
    EXPECT_FALSE(CreateRenderTargetTexture(256, 256, VTEXTURE_FORMAT_A8R8G8B8));
    EXPECT_EQ(IDirect3DDevice9::GetLiveTextureCount(), 0);
}

TEST(D3DUploadFormat, EveryEngineFormatHasItsDeviceFormat)
{
    EXPECT_EQ(VTextureObject::ToD3DUploadFormat(VTEXTURE_FORMAT_A8R8G8B8), D3DFMT_A8R8G8B8);
    EXPECT_EQ(VTextureObject::ToD3DUploadFormat(VTEXTURE_FORMAT_X8R8G8B8), D3DFMT_X8R8G8B8);
    EXPECT_EQ(VTextureObject::ToD3DUploadFormat(VTEXTURE_FORMAT_DXT3), D3DFMT_DXT3);
    EXPECT_EQ(VTextureObject::ToD3DUploadFormat(VTEXTURE_FORMAT_L8), D3DFMT_L8);
    EXPECT_EQ(VTextureObject::ToD3DUploadFormat(VTEXTURE_FORMAT_UNKNOWN), D3DFMT_UNKNOWN);
}
