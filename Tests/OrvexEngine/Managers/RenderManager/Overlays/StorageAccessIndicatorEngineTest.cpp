// The storage-access icon on an engine object: a quit ends the display at once and leaves the
// icon as it is; a 640-pixel-wide window drawn with the wide overlay size widens the icon.
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/StorageAccessIndicator.h"
#include "OrvexEngine/Interface/Objects/2D/Texture.h"
#include "Tests/OrvexEngine/Objects/2D/Draw2DFixture.h"

#include <chrono>
#include <thread>

namespace
{
uint64_t StoppedClock() { return 0; }

class CStorageAccessIndicatorEngineTest : public CDraw2DFixture
{
};
} // namespace

TEST_F(CStorageAccessIndicatorEngineTest, AQuitEndsTheDisplayAtOnceLeavingTheIconShown)
{
    CStorageAccessIndicator indicator("Textures/uncompressed.dds", 3.1415f, &StoppedClock);
    indicator.Start();
    for (int i = 0; i < 2000 && !indicator.GetIcon().IsVisible(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(indicator.GetIcon().IsVisible());
    m_pEngine->RequestQuit(1);
    for (int i = 0; i < 2000 && indicator.IsDisplaying(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(indicator.IsDisplaying()); // the clock never moved: only the quit ended it
    EXPECT_TRUE(indicator.GetIcon().IsVisible());
}

TEST_F(CStorageAccessIndicatorEngineTest, TheIconIsWidenedOnAWideSixHundredAndFortyPixelWindow)
{
    CTexture texture("Textures/uncompressed.dds", false);
    {
        CStorageAccessIndicator indicator("Textures/uncompressed.dds", 3.1415f);
        EXPECT_EQ(indicator.GetIcon().GetSize().x, static_cast<float>(texture.GetWidth())); // 1280 wide
    }
    OpenWindow(640, 360);
    m_pRenderManager->RebuildScreenViewports();
    ASSERT_EQ(m_pRenderManager->GetWindowWidth(), 640);
    CStorageAccessIndicator indicator("Textures/uncompressed.dds", 3.1415f);
    EXPECT_FLOAT_EQ(indicator.GetIcon().GetSize().x, static_cast<float>(texture.GetWidth()) * 1.3318334f);
    EXPECT_EQ(indicator.GetIcon().GetSize().y, static_cast<float>(texture.GetHeight()));
}
