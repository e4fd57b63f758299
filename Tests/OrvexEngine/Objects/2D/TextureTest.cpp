// The engine layer's texture over the engine's texture manager: size from the file, one
// engine texture shared by every texture of a file, a file that cannot be loaded named in the
// run log with an empty texture left, the file name as the game sees it, textures made in
// memory and render targets.
#include "OrvexEngine/Implementation/Objects/2D/TextureImpl.h"
#include "OrvexEngine/Interface/Objects/2D/Texture.h"
#include "Platform/Vision/VisFile.h"
#include "Tests/Support/ParamName.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
class CTextureTest : public ::testing::Test
{
protected:
    // The relative names used by the tests are found below this directory; without it, the loads
    // would fail for the wrong reason.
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
    // The lookup spells the name with other capitals and still finds the same engine texture, so
    // names are compared without regard to case.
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
    // The second texture has given back its reference, which leaves the manager and the first
    // texture.
    EXPECT_EQ(pEngineTexture->GetRefCount(), 2);
    pFirst.reset();
    // Only the manager's own reference is left. That does not free the engine texture yet; the
    // purge below does.
    EXPECT_EQ(pEngineTexture->GetRefCount(), 1);
    const int iLive = VTextureObject::GetLiveTextureCount();
    // The purge drops exactly one texture, the one nobody but the manager held, and pEngineTexture
    // must not be used after it. The texture held by pSecond survives and still knows its height.
    Vision::ResourceSystem.PurgeAllResources();
    EXPECT_EQ(VTextureObject::GetLiveTextureCount(), iLive - 1);
    EXPECT_EQ(pSecond->GetHeight(), 8);
}

TEST_F(CTextureTest, FileThatCannotLoadIsNamedAndLeavesTheTextureEmpty)
{
    CTexture texture;
    // A good file is loaded first, to show that a failed load also clears what the texture held
    // before instead of keeping the old image.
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
    // No file is involved: the name the engine texture was made with is what GetFileName reports.
    // Setting null empties the texture again.
    texture.GetImpl()->SetEngineTexture(Vision::TextureManager.CreateRenderableTexture("Mirror", 128, 64));
    EXPECT_TRUE(texture.IsLoaded());
    EXPECT_EQ(texture.GetFileName(), "Mirror");
    EXPECT_EQ(texture.GetWidth(), 128);
    texture.GetImpl()->SetEngineTexture(nullptr);
    EXPECT_FALSE(texture.IsLoaded());
}

TEST_F(CTextureTest, LoadingTheSameFileAgainKeepsOneReference)
{
    CTexture texture("Textures/dxt1.dds", false);
    VTextureObject* pEngineTexture = texture.GetImpl()->GetEngineTexture();
    ASSERT_NE(pEngineTexture, nullptr);
    // One reference is the manager's and one the texture's. Reloading under a name that differs in
    // case and separator reaches the same engine texture, and the count must not creep up.
    EXPECT_EQ(pEngineTexture->GetRefCount(), 2);
    EXPECT_TRUE(texture.Load("textures\\DXT1.dds"));
    EXPECT_EQ(pEngineTexture->GetRefCount(), 2);
}

TEST_F(CTextureTest, WithoutTheFlagTheEngineMakesTheMipChain)
{
    // dxt1.dds has one level, 16 x 8: the chain has five.
    CTexture chained("Textures/dxt1.dds", false);
    // 16 x 8, 8 x 4, 4 x 2, 2 x 1 and 1 x 1 are the five levels.
    EXPECT_EQ(chained.GetImpl()->GetEngineTexture()->GetMipMapLevelCount(), 5);
    CTexture single("Textures/dxt5.dds", true);
    EXPECT_EQ(single.GetImpl()->GetEngineTexture()->GetMipMapLevelCount(), 1);
    EXPECT_EQ(single.GetFormatByte(), static_cast<uint8_t>(VTEXTURE_FORMAT_DXT5));
}

namespace
{
// The engine name is given to a texture made in memory; the file name is what the texture must
// then report.
struct SFileNameCase
{
    const char* m_szName;
    const char* m_szEngineName;
    const char* m_szFileName;
};

// A single leading separator of either kind goes, but it stays when a backslash follows it:
// \\Server\Sky.dds and /\Sky.dds are both kept whole. A lone slash leaves an empty name.
const SFileNameCase FILE_NAME_CASES[] = {
    {"plain", "Textures/Sky.dds", "Textures/Sky.dds"},
    {"one backslash", "\\Textures\\Sky.dds", "Textures\\Sky.dds"},
    {"one slash", "/Textures/Sky.dds", "Textures/Sky.dds"},
    {"two backslashes", "\\\\Server\\Sky.dds", "\\\\Server\\Sky.dds"},
    {"slash then backslash", "/\\Sky.dds", "/\\Sky.dds"},
    {"a lone slash", "/", ""},
};

// No data directory is needed here, as the textures are made in memory and no file is opened.
class CFileNameTest : public ::testing::TestWithParam<SFileNameCase>
{
};
} // namespace

TEST_P(CFileNameTest, DropsOneLeadingSeparatorUnlessTwoBackslashesBegin)
{
    CTexture texture;
    texture.GetImpl()->SetEngineTexture(Vision::TextureManager.CreateEmpty2DTextureObject(GetParam().m_szEngineName, 4, 4));
    EXPECT_EQ(texture.GetFileName(), GetParam().m_szFileName);
}

// gtest takes only letters, digits and underscores in these names while the table's contain
// spaces, so SCaseName has to turn them into valid ones.
INSTANTIATE_TEST_SUITE_P(Names, CFileNameTest, ::testing::ValuesIn(FILE_NAME_CASES), TestSupport::SCaseName());

TEST_F(CTextureTest, AnEmptyTextureIsMadeInMemoryAtTheTruncatedSize)
{
    // 64.9 becomes 64, which tells cutting from rounding.
    CTexture texture("Minimap", OrvexVector2f(64.9f, 32.2f));
    EXPECT_TRUE(texture.IsLoaded());
    EXPECT_EQ(texture.GetWidth(), 64);
    EXPECT_EQ(texture.GetHeight(), 32);
    EXPECT_EQ(texture.GetImpl()->GetEngineTexture()->GetKind(), VTEXTURE_KIND_EMPTY);
    // The name differs only in case, so the texture already made is handed out although another
    // size is asked for.
    CTexture again("MINIMAP", OrvexVector2f(8.0f, 8.0f));
    EXPECT_EQ(again.GetImpl()->GetEngineTexture(), texture.GetImpl()->GetEngineTexture()) << "one texture per name";
}

namespace
{
// A render target, as the screens and the front end make them.
class CTestRenderTarget : public CTexture
{
public:
    // The name passed on here is not the one reported later: the test below finds a numbered name
    // instead.
    CTestRenderTarget(int32_t iWidth, int32_t iHeight, int32_t iFormatIndex)
        : CTexture("Tests/RenderTarget", iWidth, iHeight, iFormatIndex)
    {
    }
};
} // namespace

TEST_F(CTextureTest, RenderTargetsAreNamedInTheOrderTheyAreMade)
{
    // The counter is shared by all render targets, so other tests may have moved it on. If it
    // stands at 7, the three targets are numbered 7, 8 and 9.
    const int32_t iFirst = CRenderableTextureImpl::GetNextTextureNumber();
    CTestRenderTarget first(256, 128, 0);
    CTestRenderTarget second(64, 64, 1);
    CTestRenderTarget third(32, 16, 3);
    EXPECT_EQ(third.GetFileName(), "RenderableTexture" + std::to_string(iFirst + 2));
    EXPECT_EQ(first.GetFileName(), "RenderableTexture" + std::to_string(iFirst));
    EXPECT_EQ(first.GetWidth(), 256);
    EXPECT_TRUE(first.GetImpl()->GetEngineTexture()->IsRenderable());
    EXPECT_EQ(third.GetFormatByte(), 4) << "format index 3 is the engine's code 4";
    EXPECT_EQ(static_cast<CRenderableTextureImpl*>(second.GetImpl())->GetFormatIndex(), 1);

    CReportCapture reports;
    // Index 4 is refused with a report, and the object stays behind as an empty texture.
    CTestRenderTarget bad(32, 32, 4);
    EXPECT_FALSE(bad.IsLoaded());
    EXPECT_TRUE(reports.Contains("no render-target format 4"));
}

TEST_F(CTextureTest, FilterAndWrapModesAreNotImplementedAndSaySo)
{
    CTexture texture;
    CReportCapture reports;
    texture.SetFilterMode(1, 1);
    texture.SetWrapMode(1, 1);
    EXPECT_EQ(texture.GetMinFilterMode() + texture.GetMagFilterMode() + texture.GetWrapS() + texture.GetWrapT(), 0);
    // Two setters and four getters make one report each; the getters all answer 0, which is why
    // their sum is enough to check.
    ASSERT_EQ(reports.Count(), 6u);
    EXPECT_EQ(reports.Reports()[0].m_sMethod, "CTextureImpl::SetFilterMode");
    EXPECT_NE(reports.Reports()[0].m_sMessage.find("Not implemented yet - file: "), std::string::npos);
}
