#include "Game/FileSystem/PreCachedResources.h"

#include "Platform/Vision/Resources/VisResource.h"
#include "Platform/Vision/Resources/VisTextureManager.h"
#include "Tests/Game/FileSystem/FileSystemFixture.h"
#include "Tools/ModelMaker/SampleModels.h"

#include <cstring>

namespace
{
// A resource that counts its loads and releases.
class CCountingResource : public IPreCachedResource
{
public:
    explicit CCountingResource(int* pAlive = nullptr) : m_pAlive(pAlive)
    {
        if (m_pAlive)
            ++*m_pAlive;
    }
    ~CCountingResource() override
    {
        if (m_pAlive)
            --*m_pAlive;
    }
    void Load() override { ++m_iLoads; }
    void Release() override { ++m_iReleases; }
    void WriteXML(TiXmlElement*) override {}
    void ReadXML(const TiXmlElement*) override {}
    const char* GetDescription() override { return ""; }
    const char* GetTypeName() const override { return "model"; }
    bool IsLoaded() const override { return m_iLoads > m_iReleases; }

    int m_iLoads = 0;
    int m_iReleases = 0;
    int* m_pAlive;
};
} // namespace

TEST(CPreCachedResourcesTest, ReleasingAllButTwoKeysRemovesAdjacentPairs)
{
    CPreCachedResources resources;
    int iAlive = 0;
    for (int iKey : {1, 5, 5, 2, 7, 1})
        resources.AddKeyed(iKey, new CCountingResource(&iAlive));
    resources.ReleaseAllExcept(1, 2);
    ASSERT_EQ(resources.GetKeyed().GetCount(), 3);
    for (int i = 0; i < resources.GetKeyed().GetCount(); ++i)
        EXPECT_TRUE(resources.GetKeyed()[i].m_iKey == 1 || resources.GetKeyed()[i].m_iKey == 2);
    EXPECT_EQ(iAlive, 3);
    resources.ReleaseAll();
    EXPECT_EQ(iAlive, 0);
}

TEST(CPreCachedResourcesTest, ReleaseAllKeepsTheFixedListAndACancelStopsLoading)
{
    CPreCachedResources resources;
    int iAlive = 0;
    CCountingResource* pFixed = new CCountingResource(&iAlive);
    resources.AddFixed(pFixed);
    resources.LoadFixed();
    for (int i = 0; i < 3; ++i)
        resources.Add(new CCountingResource(&iAlive));
    resources.SetFlag();
    resources.LoadAll();
    EXPECT_EQ(static_cast<CCountingResource*>(resources.GetGeneral()[0])->m_iLoads, 0) << "cancelled";
    EXPECT_FALSE(resources.IsLoading());
    resources.ReleaseAll();
    EXPECT_EQ(iAlive, 1);
    EXPECT_TRUE(pFixed->IsLoaded());
    resources.Add(new CCountingResource(&iAlive));
    resources.LoadAll();
    EXPECT_EQ(static_cast<CCountingResource*>(resources.GetGeneral()[0])->m_iLoads, 1) << "the cancel was cleared";
    resources.ReleaseAll();
    resources.ReleaseFixed();
    EXPECT_EQ(iAlive, 0);
}

TEST(CPreCachedResourcesTest, FilesByExtension)
{
    CPreCachedResources resources;
    EXPECT_TRUE(resources.AddFile("UI\\Hud\\a.DDS"));
    EXPECT_TRUE(resources.AddFile("UI\\Hud\\a.DDS"));
    EXPECT_TRUE(resources.AddFile("Planes/SpitfireMODEL_data_1.5_2_3.physx"));
    EXPECT_TRUE(resources.AddFile("Planes/SpitfireMODEL_data_1.5_2_3.physx"));
    EXPECT_FALSE(resources.AddFile("Planes/Spitfire.model"));
    EXPECT_FALSE(resources.AddFile("Planes.v1/noextension"));
    ASSERT_EQ(resources.GetGeneral().GetCount(), 3) << "two textures, one physics shape";
    EXPECT_STREQ(static_cast<CPreCachedTexture*>(resources.GetGeneral()[0])->GetFileName().AsChar(), "UI/Hud/a.DDS");
    resources.ReleaseAll();
}

TEST(CPreCachedResourcesTest, CookedPhysicsNamesGiveTheModelAndScale)
{
    CPreCachedPhysXFile convex("Models\\PlaneMODEL_data_2.5_1_0.5_cookedConvex.physx");
    EXPECT_TRUE(convex.IsValid());
    EXPECT_TRUE(convex.IsCookedConvex());
    EXPECT_STREQ(convex.GetModelFileName().AsChar(), "Models/PlaneMODEL");
    EXPECT_FLOAT_EQ(convex.GetScale()[0], 2.5f);
    EXPECT_FLOAT_EQ(convex.GetScale()[2], 0.5f);
    EXPECT_STREQ(convex.GetDescription(), "PhysX cooked mesh for model Models/PlaneMODEL with scales: 2.50, 1.00, 0.50\n");

    CPreCachedPhysXFile noModel("Models/Plane.physx");
    EXPECT_FALSE(noModel.IsValid());
    CPreCachedPhysXFile noScale("Models/PlaneMODEL_data.physx");
    EXPECT_TRUE(noScale.IsValid());
    EXPECT_FLOAT_EQ(noScale.GetScale()[1], 1.0f);
    CPreCachedPhysXFile none(nullptr);
    EXPECT_FALSE(none.IsValid());
}

TEST_F(CFileSystemTest, APreCacheListIsWrittenAndReadBack)
{
    m_Folder.WriteText("DvdRoot_XBOX/XML/Old.xml",
                       "<PreCachedFiles><PreCache type='model'/><PreCache file='UI/old.dds'/>"
                       "<PreCache file='UI/old.png'/><PreCache type='physX' modelFile='M' x='1' y='2' z='3'/>"
                       "<PreCache type='unknown' file='x.dds'/></PreCachedFiles>");
    MountAll();
    CPreCachedResources written;
    written.AddFile("UI/Hud/bomb.dds");
    written.AddFile("Planes/SpitfireMODEL_data_1_2_3_cookedConvex.physx");
    ASSERT_TRUE(written.WriteXML("XML/PreCache.xml"));
    CPreCachedResources read;
    read.ReadXML("XML/PreCache.xml");
    ASSERT_EQ(read.GetGeneral().GetCount(), 2);
    EXPECT_STREQ(read.GetGeneral()[0]->GetDescription(), "Texture filename: UI/Hud/bomb.dds, cubemap: false\n");
    EXPECT_STREQ(read.GetGeneral()[1]->GetDescription(),
                 "PhysX cooked mesh for model Planes/SpitfireMODEL with scales: 1.00, 2.00, 3.00\n");
    EXPECT_TRUE(static_cast<CPreCachedPhysXFile*>(read.GetGeneral()[1])->IsValid());

    CPreCachedResources old;
    old.ReadXML("XML/Old.xml");
    ASSERT_EQ(old.GetGeneral().GetCount(), 2) << "the old texture form and the physics shape";
    EXPECT_STREQ(old.GetGeneral()[0]->GetTypeName(), "texture");
    EXPECT_FALSE(static_cast<CPreCachedPhysXFile*>(old.GetGeneral()[1])->IsValid()) << "no isCookedConvex";
    old.ReadXML("XML/Missing.xml");
    EXPECT_EQ(old.GetGeneral().GetCount(), 2);
    written.ReleaseAll();
    read.ReleaseAll();
    old.ReleaseAll();
}

TEST_F(CFileSystemTest, APreCachedTextureStaysLoadedThroughAPurgeUntilReleased)
{
    m_Folder.Write("DvdRoot_XBOX/UI/Hud/bomb.dds", SampleModels::MakeTexture(4, 4, 0xFF00FF00u, false));
    MountAll();
    CPreCachedResources resources;
    resources.AddFixed(new CPreCachedTexture("UI\\Hud\\bomb.dds"));
    resources.LoadFixed();
    EXPECT_TRUE(resources.GetFixed()[0]->IsLoaded());
    Vision::ResourceSystem.PurgeAllResources();
    EXPECT_NE(Vision::TextureManager.FindTexture("UI/Hud/bomb.dds"), nullptr);
    resources.ReleaseFixed();
    Vision::ResourceSystem.PurgeAllResources();
    EXPECT_EQ(Vision::TextureManager.FindTexture("UI/Hud/bomb.dds"), nullptr);
}
