// The engine layer's texture over the engine's texture manager: size from the file, one
// engine texture shared by every texture of a file, and a file that cannot be loaded named in
// the run log with an empty texture left.
#include "OrvexEngine/Implementation/Managers/RenderManager/Overlays/TextureImpl.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/Texture.h"
#include "Platform/Vision/VisFile.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
class CTextureTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(Vision::File.AddDataDirectory(SKARROW_SOURCE_DIR "/Tests/Fixtures")); }
};
} // namespace

TEST_F(CTextureTest, LoadTakesTheEngineTextureAndItsSize)
{
    CTexture texture;
    EXPECT_FALSE(texture.IsLoaded());
    EXPECT_EQ(texture.GetWidth(), 0);
    ASSERT_TRUE(texture.Load("Textures/dxt5-mips.dds"));
    EXPECT_TRUE(texture.IsLoaded());
    EXPECT_EQ(texture.GetFileName(), "Textures/dxt5-mips.dds");
    EXPECT_EQ(texture.GetWidth(), 16);
    EXPECT_EQ(texture.GetHeight(), 8);
    EXPECT_EQ(texture.GetImpl()->GetEngineTexture(), Vision::TextureManager.FindTexture("textures/DXT5-mips.dds"));
}

TEST_F(CTextureTest, TexturesOfOneFileShareOneEngineTextureWhileTheyLive)
{
    auto pFirst = std::make_unique<CTexture>();
    auto pSecond = std::make_unique<CTexture>();
    ASSERT_TRUE(pFirst->Load("Textures/dxt1.dds"));
    ASSERT_TRUE(pSecond->Load("TEXTURES/dxt1.dds"));
    VTextureObject* pEngineTexture = pFirst->GetImpl()->GetEngineTexture();
    EXPECT_EQ(pSecond->GetImpl()->GetEngineTexture(), pEngineTexture);
    EXPECT_EQ(pEngineTexture->GetRefCount(), 3); // the manager and the two textures

    // Loading another file lets go of the first engine texture.
    ASSERT_TRUE(pSecond->Load("Textures/dxt5.dds"));
    EXPECT_EQ(pEngineTexture->GetRefCount(), 2);
    pFirst.reset();
    EXPECT_EQ(pEngineTexture->GetRefCount(), 1);
    const int iLive = VTextureObject::GetLiveTextureCount();
    Vision::ResourceSystem.PurgeAllResources();
    EXPECT_EQ(VTextureObject::GetLiveTextureCount(), iLive - 1);
    EXPECT_EQ(pSecond->GetHeight(), 8);
}

TEST_F(CTextureTest, FileThatCannotLoadIsNamedAndLeavesTheTextureEmpty)
{
    CTexture texture;
    ASSERT_TRUE(texture.Load("Textures/dxt1.dds"));
    CReportCapture reports;
    EXPECT_FALSE(texture.Load("Textures/truncated.dds"));
    EXPECT_TRUE(reports.Contains("Textures/truncated.dds")) << reports.Count();
    EXPECT_TRUE(reports.Contains("truncated"));
    EXPECT_FALSE(texture.IsLoaded());
    EXPECT_EQ(texture.GetFileName(), "");
    EXPECT_EQ(texture.GetWidth(), 0);
    EXPECT_EQ(texture.GetHeight(), 0);
}

TEST_F(CTextureTest, ShowsATextureMadeInMemoryUnderItsName)
{
    CTexture texture;
    texture.GetImpl()->SetEngineTexture(Vision::TextureManager.CreateRenderableTexture("Mirror", 128, 64));
    EXPECT_TRUE(texture.IsLoaded());
    EXPECT_EQ(texture.GetFileName(), "Mirror");
    EXPECT_EQ(texture.GetWidth(), 128);
    texture.GetImpl()->SetEngineTexture(nullptr);
    EXPECT_FALSE(texture.IsLoaded());
}
