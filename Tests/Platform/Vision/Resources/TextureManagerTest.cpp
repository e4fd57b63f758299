// Textures of the headless engine: DDS headers read for size, format and levels (on files
// ImageMagick wrote and on damaged headers), one texture object per name, textures made in
// memory, and the purge of textures nobody holds.
#include "Tests/Platform/Vision/VisionFixture.h"

#include "Platform/Vision/Resources/VisTextureManager.h"
#include "Platform/Vision/VisFile.h"

#include <cstring>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Fixture for the tests that load textures by name: on top of the base's engine set-up it makes
// the fixtures folder a data directory, so a path such as "Textures/dxt1.dds" is resolved from
// there.
class CTextureManagerTest : public CVisionTest
{
protected:
    void SetUp() override
    {
        CVisionTest::SetUp();
        // The base set-up comes first, since the directory is added to the engine it prepares. A
        // failed ASSERT in SetUp keeps the test's body from running, so no test goes on to report
        // missing files.
        ASSERT_TRUE(Vision::File.AddDataDirectory(SKARROW_SOURCE_DIR "/Tests/Fixtures"));
    }
};

struct SFixtureCase
{
    // Becomes part of the test's name, so it has to be unique in the table and made of letters,
    // digits and underscores.
    const char* m_szName;
    const char* m_szFile;
    int32_t m_iWidth;
    int32_t m_iHeight;
    VTextureFormat_e m_eFormat;
    int32_t m_iFileLevels;
};

// GoogleTest finds this by the argument's namespace, so it must stay in the same one as the
// struct. Without it a failing case would be shown as raw bytes.
void PrintTo(const SFixtureCase& fixture, std::ostream* pStream) { *pStream << fixture.m_szFile; }

class CDDSFixtureTest : public CTextureManagerTest, public ::testing::WithParamInterface<SFixtureCase>
{
};

// Each format comes once with a single level and once with the full chain. For 16 x 8 that chain
// is 16 x 8, 8 x 4, 4 x 2, 2 x 1 and 1 x 1, hence 5 levels.
const SFixtureCase FIXTURE_CASES[] = {
    {"Uncompressed", "Textures/uncompressed.dds", 16, 8, VTEXTURE_FORMAT_A8R8G8B8, 1},
    {"UncompressedWithLevels", "Textures/uncompressed-mips.dds", 16, 8, VTEXTURE_FORMAT_A8R8G8B8, 5},
    {"Dxt1", "Textures/dxt1.dds", 16, 8, VTEXTURE_FORMAT_DXT1, 1},
    {"Dxt1WithLevels", "Textures/dxt1-mips.dds", 16, 8, VTEXTURE_FORMAT_DXT1, 5},
    {"Dxt5", "Textures/dxt5.dds", 16, 8, VTEXTURE_FORMAT_DXT5, 1},
    {"Dxt5WithLevels", "Textures/dxt5-mips.dds", 16, 8, VTEXTURE_FORMAT_DXT5, 5},
};
} // namespace

TEST_P(CDDSFixtureTest, ReadsSizeFormatAndLevels)
{
    const SFixtureCase& fixture = GetParam();
    VTextureObject* pTexture = Vision::TextureManager.Load2DTexture(fixture.m_szFile);
    ASSERT_NE(pTexture, nullptr) << VisGetLastResourceError();
    EXPECT_EQ(pTexture->GetTextureWidth(), fixture.m_iWidth);
    EXPECT_EQ(pTexture->GetTextureHeight(), fixture.m_iHeight);
    EXPECT_EQ(pTexture->GetTextureFormat(), fixture.m_eFormat);
    EXPECT_EQ(pTexture->GetFileMipLevelCount(), fixture.m_iFileLevels);
    // Loaded without VTM_FLAG_MIPMAPS, the texture has just the levels its file has: a
    // single-level file stays at 1.
    EXPECT_EQ(pTexture->GetMipMapLevelCount(), fixture.m_iFileLevels);
    EXPECT_EQ(pTexture->GetKind(), VTEXTURE_KIND_FILE);
    EXPECT_TRUE(pTexture->GetResourceFlags() & VRESOURCEFLAG_FROM_FILE);
}

INSTANTIATE_TEST_SUITE_P(ImageMagickFiles, CDDSFixtureTest, ::testing::ValuesIn(FIXTURE_CASES),
                         [](const ::testing::TestParamInfo<SFixtureCase>& info) { return info.param.m_szName; });

TEST_F(CTextureManagerTest, TruncatedFileIsRefusedWithTheReason)
{
    EXPECT_EQ(Vision::TextureManager.Load2DTexture("Textures/truncated.dds"), nullptr);
    // The last error gives the reason, while the report checked next names the file; a refused
    // load has to leave both.
    EXPECT_NE(std::string(VisGetLastResourceError()).find("truncated"), std::string::npos) << VisGetLastResourceError();
    EXPECT_TRUE(VisionTestAccess::HasReportContaining("Textures/truncated.dds"));
    EXPECT_EQ(Vision::TextureManager.GetManager().GetResourceCount(), 0);
}

TEST_F(CTextureManagerTest, MissingAndEscapingFilesGiveNoTexture)
{
    EXPECT_EQ(Vision::TextureManager.Load2DTexture("Textures/none.dds"), nullptr);
    EXPECT_NE(std::string(VisGetLastResourceError()).find("not in the data directories"), std::string::npos);
    // Seen from the fixtures folder this path leads out and back in to a file that other tests
    // load, so the null comes from refusing the way out and not from a missing file.
    EXPECT_EQ(Vision::TextureManager.Load2DTexture("../Fixtures/Textures/dxt1.dds"), nullptr);
    EXPECT_EQ(Vision::TextureManager.Load2DTexture(""), nullptr);
    EXPECT_EQ(Vision::TextureManager.Load2DTexture(nullptr), nullptr);
    EXPECT_EQ(Vision::TextureManager.GetManager().GetResourceCount(), 0);
}

TEST_F(CTextureManagerTest, EverySpellingOfOneFileGivesOneTextureReadOnce)
{
    // Reads are compared as a difference, so the test does not depend on what the counter held
    // before.
    const int iReadsBefore = Vision::TextureManager.GetFileLoadCount();
    VTextureObject* pFirst = Vision::TextureManager.Load2DTexture("Textures/dxt1.dds");
    ASSERT_NE(pFirst, nullptr);
    // The spellings differ in letter case, in the kind of slash, and then in a leading "./" and a
    // doubled slash. All have to come down to one name, or a second texture would be made and the
    // file read twice.
    EXPECT_EQ(Vision::TextureManager.Load2DTexture("TEXTURES\\DXT1.dds"), pFirst);
    EXPECT_EQ(Vision::TextureManager.Load2DTexture("./textures//dxt1.DDS"), pFirst);
    EXPECT_EQ(Vision::TextureManager.FindTexture("textures/dxt1.dds"), pFirst);
    EXPECT_EQ(Vision::TextureManager.GetFileLoadCount(), iReadsBefore + 1);
    // The texture keeps the spelling of the load that made it; later spellings do not change it.
    EXPECT_EQ(pFirst->GetFilename(), "Textures/dxt1.dds");
    EXPECT_EQ(Vision::TextureManager.GetManager().GetResourceCount(), 1);
}

TEST_F(CTextureManagerTest, SingleLevelFileGetsAGeneratedChainWhenAskedFor)
{
    VTextureObject* pChained = Vision::TextureManager.Load2DTexture("Textures/dxt1.dds", VTM_FLAG_MIPMAPS);
    ASSERT_NE(pChained, nullptr);
    EXPECT_EQ(pChained->GetMipMapLevelCount(), 5); // 16, 8, 4, 2, 1
    EXPECT_EQ(pChained->GetFileMipLevelCount(), 1);
    // Another file is taken for the load without the flag, so that the chained texture already
    // held under the first name cannot be the answer.
    VTextureObject* pSingle = Vision::TextureManager.Load2DTexture("Textures/dxt5.dds");
    ASSERT_NE(pSingle, nullptr);
    EXPECT_EQ(pSingle->GetMipMapLevelCount(), 1);
}

TEST_F(CTextureManagerTest, TexturesMadeInMemoryAreOnePerNameApartFromFiles)
{
    VTextureObject* pEmpty = Vision::TextureManager.CreateEmpty2DTextureObject("Radar", 64, 32);
    ASSERT_NE(pEmpty, nullptr);
    EXPECT_EQ(pEmpty->GetKind(), VTEXTURE_KIND_EMPTY);
    EXPECT_EQ(pEmpty->GetTextureWidth(), 64);
    EXPECT_EQ(pEmpty->GetTextureHeight(), 32);
    EXPECT_FALSE(pEmpty->GetResourceFlags() & VRESOURCEFLAG_FROM_FILE);
    // The name finds the first texture, whatever is asked the second time.
    EXPECT_EQ(Vision::TextureManager.CreateEmpty2DTextureObject("radar", 8, 8), pEmpty);

    VTextureObject* pTarget = Vision::TextureManager.CreateRenderableTexture("Mirror", 256, 128);
    ASSERT_NE(pTarget, nullptr);
    EXPECT_TRUE(pTarget->IsRenderable());
    // Asking again by the same name must not make a second render target, or two users of "Mirror"
    // would each have their own picture.
    EXPECT_EQ(Vision::TextureManager.CreateRenderableTexture("Mirror", 256, 128), pTarget);
    EXPECT_EQ(Vision::TextureManager.FindTexture("Mirror"), pTarget);

    // A file of the same name is another texture.
    VTextureObject* pFile = Vision::TextureManager.Load2DTexture("Textures/dxt1.dds");
    EXPECT_NE(Vision::TextureManager.CreateEmpty2DTextureObject("Textures/dxt1.dds", 4, 4), pFile);

    // Each of these three calls has one bad argument, a zero width, a height of 16385 or an empty
    // name, and is refused with null.
    EXPECT_EQ(Vision::TextureManager.CreateEmpty2DTextureObject("Bad", 0, 4), nullptr);
    EXPECT_EQ(Vision::TextureManager.CreateRenderableTexture("Huge", 4, 16385), nullptr);
    EXPECT_EQ(Vision::TextureManager.CreateEmpty2DTextureObject("", 4, 4), nullptr);
}

TEST_F(CTextureManagerTest, PurgeLetsGoOfTexturesNobodyHolds)
{
    // The live count covers texture objects wherever they are held, so it shows whether a purged
    // texture is really destroyed and not just dropped from the manager's list. It is taken as a
    // baseline because the test checks differences.
    const int iLiveBefore = VTextureObject::GetLiveTextureCount();
    {
        VSmartPtr<VTextureObject> spHeld = Vision::TextureManager.Load2DTexture("Textures/dxt1.dds");
        // The results of this load and of the creation below are dropped on purpose: nothing but
        // the manager holds these two, which makes them the ones to be purged.
        Vision::TextureManager.Load2DTexture("Textures/dxt5.dds");
        Vision::TextureManager.CreateEmpty2DTextureObject("Scratch", 4, 4);
        EXPECT_EQ(VTextureObject::GetLiveTextureCount(), iLiveBefore + 3);

        // Of the three textures two have no outside holder, so 2 are let go and the one in spHeld
        // stays, still found under its name.
        EXPECT_EQ(Vision::ResourceSystem.PurgeAllResources(), 2);
        EXPECT_EQ(Vision::TextureManager.GetManager().GetResourceCount(), 1);
        EXPECT_EQ(Vision::TextureManager.FindTexture("Textures/dxt1.dds"), spHeld.GetPtr());
        EXPECT_EQ(VTextureObject::GetLiveTextureCount(), iLiveBefore + 1);
    }
    // Let go by its holder, it stays with the manager until the next purge.
    EXPECT_EQ(VTextureObject::GetLiveTextureCount(), iLiveBefore + 1);
    // The smart pointer ended with the block above, so the purge now finds the last texture unheld
    // and the live count returns to the baseline.
    EXPECT_EQ(Vision::ResourceSystem.PurgeAllResources(), 1);
    EXPECT_EQ(VTextureObject::GetLiveTextureCount(), iLiveBefore);
    // Loaded again after the purge, the file is read again.
    const int iReads = Vision::TextureManager.GetFileLoadCount();
    EXPECT_NE(Vision::TextureManager.Load2DTexture("Textures/dxt1.dds"), nullptr);
    EXPECT_EQ(Vision::TextureManager.GetFileLoadCount(), iReads + 1);
}

// The manager tells its listeners of each texture it takes, once, with the loaded action:
// files read and textures made in memory; a texture found again or refused says nothing.
TEST_F(CTextureManagerTest, EachTextureTakenIsAnnouncedOnce)
{
    struct SListener : IVisCallbackHandler_cl
    {
        void OnHandleCallback(IVisCallbackDataObject_cl* pData) override
        {
            auto* pResource = dynamic_cast<VisResourceDataObject_cl*>(pData);
            // ASSERT returns from this callback only, not from the test around it; it keeps the
            // lines below from using a null pointer.
            ASSERT_NE(pResource, nullptr);
            EXPECT_EQ(pResource->m_pSender, &Vision::TextureManager.GetManager().OnResourceChanged);
            EXPECT_EQ(pResource->m_pResource->GetParentManager(), &Vision::TextureManager.GetManager())
                << "the manager's when it is told";
            // Name and action go into one string, so the single comparison at the end checks the
            // names, the actions, their number and their order.
            m_Heard.push_back(pResource->m_pResource->GetFilename() + ":" + std::to_string(pResource->m_iAction));
        }
        std::vector<std::string> m_Heard;
    } listener;
    VisCallback_cl& changed = Vision::TextureManager.GetManager().OnResourceChanged;
    changed += &listener;
    Vision::TextureManager.Load2DTexture("Textures/dxt1.dds");
    Vision::TextureManager.Load2DTexture("TEXTURES\\DXT1.dds");
    Vision::TextureManager.Load2DTexture("Textures/none.dds");
    Vision::TextureManager.CreateEmpty2DTextureObject("Scratch", 4, 4);
    Vision::TextureManager.CreateEmpty2DTextureObject("Scratch", 4, 4);
    // The listener is a local object and the manager outlives it, so it has to be taken off before
    // the test ends. The load that follows shows that nothing is heard after that.
    changed -= &listener;
    Vision::TextureManager.Load2DTexture("Textures/dxt5.dds");
    // Five calls were heard and give two entries: the second spelling and the second "Scratch"
    // find what is there, and the missing file gives no texture.
    EXPECT_EQ(listener.m_Heard, (std::vector<std::string>{"Textures/dxt1.dds:16", "Scratch:16"}));
}

TEST_F(CTextureManagerTest, ManagersAreFoundByName)
{
    EXPECT_EQ(Vision::ResourceSystem.GetResourceManagerByName("Textures"), &Vision::TextureManager.GetManager());
    EXPECT_NE(Vision::ResourceSystem.GetResourceManagerByName("Static/Dynamic Meshes"), nullptr);
    EXPECT_EQ(Vision::ResourceSystem.GetResourceManagerByName("Terrains"), nullptr);
    EXPECT_EQ(Vision::ResourceSystem.GetResourceManagerByName(nullptr), nullptr);
}

// Damaged headers, built field by field from a good 16 x 8 DXT1 header.
namespace
{
// Makes the 128 bytes of a DDS start, 4 of magic and 124 of header, with every field not set below
// left at 0. The defaults describe a valid file, so a case that changes one field is refused for
// that field.
std::vector<uint8_t> GoodHeader(uint32_t uFourCC = 0x31545844 /* DXT1 */, uint32_t uMipCount = 1)
{
    std::vector<uint8_t> bytes(128, 0);
    // Writes a value lowest byte first, as DDS stores it, whatever the machine's own order.
    // 0x31545844 becomes 44 58 54 31, the letters D, X, T, 1.
    auto put = [&bytes](size_t uOffset, uint32_t uValue) {
        for (int i = 0; i < 4; ++i)
            bytes[uOffset + static_cast<size_t>(i)] = static_cast<uint8_t>(uValue >> (8 * i));
    };
    std::memcpy(bytes.data(), "DDS ", 4);
    put(4, 124);        // header size
    put(8, 0x1007);     // flags
    put(12, 8);         // height
    put(16, 16);        // width
    put(28, uMipCount); // mip levels
    put(76, 32);        // pixel-format size
    put(80, 0x4);       // four-character code
    put(84, uFourCC);
    return bytes;
}

// Overwrites one field of a header already made, in the same byte order. Offsets count from the
// start of the file, magic included, and a field beyond the end makes the buffer grow with zeros.
void Put(std::vector<uint8_t>& bytes, size_t uOffset, uint32_t uValue)
{
    if (bytes.size() < uOffset + 4)
        bytes.resize(uOffset + 4, 0);
    for (int i = 0; i < 4; ++i)
        bytes[uOffset + static_cast<size_t>(i)] = static_cast<uint8_t>(uValue >> (8 * i));
}

struct SHeaderCase
{
    const char* m_szName;
    std::vector<uint8_t> m_Bytes;
    // The size the parser is told, apart from the bytes it is given: the cases can speak of large
    // or cut-off files without holding any pixel data.
    uint64_t m_uFileSize;
    const char* m_szReason; // empty: accepted
};

std::vector<SHeaderCase> HeaderCases()
{
    std::vector<SHeaderCase> cases;
    // DXT1 stores 4 x 4 pixels in 8 bytes: 16 x 8 pixels are 4 x 2 blocks, so 64 bytes follow the
    // header. The next case has one byte fewer and must fail, which fixes the limit exactly.
    cases.push_back({"Good", GoodHeader(), 128 + 64, ""});
    cases.push_back({"ShortByOneByte", GoodHeader(), 128 + 63, "truncated"});
    {
        std::vector<uint8_t> b = GoodHeader();
        b[0] = 'X';
        cases.push_back({"WrongMagic", b, 192, "not a DDS file"});
    }
    {
        std::vector<uint8_t> b = GoodHeader();
        b.resize(100);
        cases.push_back({"EndsInsideHeader", b, 100, "inside its header"});
    }
    {
        std::vector<uint8_t> b = GoodHeader();
        Put(b, 4, 120);
        cases.push_back({"WrongHeaderSize", b, 192, "not the DDS one"});
    }
    {
        std::vector<uint8_t> b = GoodHeader();
        Put(b, 16, 0);
        cases.push_back({"ZeroWidth", b, 192, "outside 1 to"});
    }
    {
        std::vector<uint8_t> b = GoodHeader();
        // As a signed 32-bit number this height is negative, so a check of the upper bound alone,
        // made after a cast, would let it through.
        Put(b, 12, 0x80000000u);
        cases.push_back({"HugeHeight", b, 192, "outside 1 to"});
    }
    // A 16 x 8 texture has at most 5 levels, so 6 are one too many. The size of 1000 is more than
    // the data needs, which keeps the truncation check from being the one that answers.
    cases.push_back({"TooManyLevels", GoodHeader(0x31545844, 6), 1000, "mip levels are more"});
    // The levels take 64, 16, 8, 8 and 8 bytes, 104 in all: the smallest ones still fill a whole
    // block each.
    cases.push_back({"AllFiveLevels", GoodHeader(0x31545844, 5), 128 + 104, ""});
    cases.push_back({"UnknownCompression", GoodHeader(0x31495441 /* ATI1 */), 1000, "not supported"});
    {
        std::vector<uint8_t> b = GoodHeader();
        Put(b, 112, 0x200); // cube map
        cases.push_back({"CubeMap", b, 1000, "cube and volume"});
    }
    {
        std::vector<uint8_t> b = GoodHeader(0x30315844 /* DX10 */);
        // The DX10 code announces 20 more bytes of header, so the pixel data starts at 148 and not
        // at 128. BC3 takes 16 bytes a block, and 8 blocks make the 128 bytes added below.
        b.resize(148, 0);
        Put(b, 128, 77); // BC3
        Put(b, 132, 3);  // 2D
        Put(b, 140, 1);  // one element
        cases.push_back({"Dx10Bc3", b, 148 + 128, ""});
    }
    {
        std::vector<uint8_t> b = GoodHeader(0x30315844 /* DX10 */);
        b.resize(148, 0);
        Put(b, 128, 2); // R32G32B32A32_FLOAT
        Put(b, 132, 3);
        cases.push_back({"Dx10Float", b, 1000, "DXGI format"});
    }
    {
        std::vector<uint8_t> b = GoodHeader(0x30315844 /* DX10 */);
        // The code promises the extra header, but bytes and file both end at 128.
        cases.push_back({"Dx10HeaderMissing", b, 128, "DX10 header"});
    }
    {
        std::vector<uint8_t> b = GoodHeader();
        // This replaces the flag that says a four-character code is present. The DXT1 code still
        // stands at 84 and must not be used.
        Put(b, 80, 0x40); // RGB, 12 bits
        Put(b, 88, 12);
        cases.push_back({"OddBitCount", b, 1000, "pixel format"});
    }
    // 2 GiB is 2147483648, one more than a signed 32-bit number holds. The ull suffix matters, as
    // the shift would overflow a plain int.
    cases.push_back({"FileTooLarge", GoodHeader(), 2ull << 30, "larger than"});
    return cases;
}

void PrintTo(const SHeaderCase& header, std::ostream* pStream) { *pStream << header.m_szName; }

// Derives from GoogleTest's class and not from the engine fixture: the parser works on bytes alone
// and needs no engine.
class CDDSHeaderTest : public ::testing::TestWithParam<SHeaderCase>
{
};
} // namespace

TEST_P(CDDSHeaderTest, AcceptsOrNamesTheFault)
{
    const SHeaderCase& header = GetParam();
    VisDDSInfo_t info;
    std::string sError;
    const bool bAccepted = VisDDSHeader::Parse(header.m_Bytes.data(), header.m_Bytes.size(), header.m_uFileSize, info, sError);
    if (*header.m_szReason == 0)
    {
        EXPECT_TRUE(bAccepted) << sError;
        EXPECT_EQ(info.m_iWidth, 16);
        EXPECT_EQ(info.m_iHeight, 8);
        return;
    }
    EXPECT_FALSE(bAccepted);
    EXPECT_NE(sError.find(header.m_szReason), std::string::npos) << sError;
    // A refusal must leave nothing half read in the result. The header of "HugeHeight", for one,
    // has a good width of 16, and the width here still has to be 0.
    EXPECT_EQ(info.m_iWidth, 0);
}

// ValuesIn copies the cases, so the vector returned by HeaderCases need not outlive this line.
INSTANTIATE_TEST_SUITE_P(Headers, CDDSHeaderTest, ::testing::ValuesIn(HeaderCases()),
                         [](const ::testing::TestParamInfo<SHeaderCase>& info) { return info.param.m_szName; });

TEST_F(CTextureManagerTest, TwoThreadsLoadingOneFileGetOneTexture)
{
    // Textures may be asked for from any thread (the 2D objects of the secondary update).
    constexpr int LOADS = 200;
    // Each thread writes to a vector of its own, sized beforehand, so the test itself needs no
    // lock and the texture manager is all the two share.
    std::vector<VTextureObject*> first(LOADS), second(LOADS);
    std::thread other([&second] {
        for (VTextureObject*& pTexture : second)
            pTexture = Vision::TextureManager.Load2DTexture("Textures/dxt1.dds");
    });
    for (VTextureObject*& pTexture : first)
        pTexture = Vision::TextureManager.Load2DTexture("Textures/dxt1.dds");
    // The join has to come before the comparison: until then the other thread may still be writing
    // to its vector.
    other.join();
    for (int i = 0; i < LOADS; ++i)
    {
        EXPECT_EQ(first[static_cast<size_t>(i)], first[0]);
        EXPECT_EQ(second[static_cast<size_t>(i)], first[0]);
    }
    // If every load had failed, all the pointers would be equal as nulls; the count of 1 rules
    // that out.
    EXPECT_EQ(Vision::TextureManager.GetManager().GetResourceCount(), 1);
}
