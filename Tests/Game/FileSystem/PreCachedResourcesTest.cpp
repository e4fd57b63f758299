/*
 * Checks the lists of resources that are loaded ahead of use, from their sources down to the
 * engine's objects. Entries come from file names, from XML lists or from a mission's planes, and
 * land in a general, a fixed or a keyed list, which owns them. Loading makes an entry hold its
 * texture or physics shape, so a purge passes it over; after the release the next purge takes it.
 * Counting stubs check the ownership and the cancelling of the lists, while the later tests use
 * real files, a physics module and the game's plane records.
 */
#include "Game/FileSystem/PreCachedResources.h"

#include "Game/GlobalData/GlobalData.h"
#include "Platform/Vision/Physics/VisPhysXModule.h"
#include "Platform/Vision/Resources/VisModelFile.h"
#include "Platform/Vision/Resources/VisResource.h"
#include "Platform/Vision/Resources/VisTextureManager.h"
#include "Platform/Vision/Scene/VisWorld.h"
#include "Tests/Game/FileSystem/FileSystemFixture.h"
#include "Tests/Support/ReportCapture.h"
#include "Tools/ModelMaker/SampleModels.h"

#include <tinyxml.h>

#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{
// A resource that counts its loads and releases.
class CCountingResource : public IPreCachedResource
{
public:
    // The counter belongs to the test, because a list deletes its entries and nothing can be read
    // from them afterwards. Without a counter the entry simply goes uncounted.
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
    // Counts the call and no more; whether the entry was deleted shows only in the counter of
    // living ones.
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

// The two neighbouring 5s are the point: a loop that moves on after removing an entry would step
// over the second. From 1, 5, 5, 2, 7, 1 the entries 1, 2, 1 stay, so a kept key may also occur
// more than once.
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
    // Shows that the removed entries were deleted and not merely taken off the list.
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
    // Loaded before the cancel, so that the check after ReleaseAll can tell that the fixed entry
    // was left loaded as well as alive.
    resources.LoadFixed();
    for (int i = 0; i < 3; ++i)
        resources.Add(new CCountingResource(&iAlive));
    // The cancel is set before loading starts, so LoadAll stops ahead of the first entry. That
    // same call uses the cancel up, which is why the later LoadAll works without any clearing in
    // between.
    resources.SetFlag();
    resources.LoadAll();
    EXPECT_EQ(static_cast<CCountingResource*>(resources.GetGeneral()[0])->m_iLoads, 0) << "cancelled";
    EXPECT_FALSE(resources.IsLoading());
    resources.ReleaseAll();
    // The three general entries are gone, and the one left is the fixed entry.
    EXPECT_EQ(iAlive, 1);
    EXPECT_TRUE(pFixed->IsLoaded());
    resources.Add(new CCountingResource(&iAlive));
    resources.LoadAll();
    EXPECT_EQ(static_cast<CCountingResource*>(resources.GetGeneral()[0])->m_iLoads, 1) << "the cancel was cleared";
    resources.ReleaseAll();
    // The fixed list has its own release, as ReleaseAll leaves it alone.
    resources.ReleaseFixed();
    EXPECT_EQ(iAlive, 0);
}

TEST(CPreCachedResourcesTest, FilesByExtension)
{
    CPreCachedResources resources;
    // The extension is recognized in capitals too. A repeated texture is added again, while a
    // repeated physics file, also answered with true, is not: four accepted calls leave three
    // entries.
    EXPECT_TRUE(resources.AddFile("UI\\Hud\\a.DDS"));
    EXPECT_TRUE(resources.AddFile("UI\\Hud\\a.DDS"));
    EXPECT_TRUE(resources.AddFile("Planes/SpitfireMODEL_data_1.5_2_3.physx"));
    EXPECT_TRUE(resources.AddFile("Planes/SpitfireMODEL_data_1.5_2_3.physx"));
    EXPECT_FALSE(resources.AddFile("Planes/Spitfire.model"));
    // The dot belongs to the folder, so this name has no extension.
    EXPECT_FALSE(resources.AddFile("Planes.v1/noextension"));
    ASSERT_EQ(resources.GetGeneral().GetCount(), 3) << "two textures, one physics shape";
    // Backslashes become slashes in the stored name, but the letters keep their case.
    EXPECT_STREQ(static_cast<CPreCachedTexture*>(resources.GetGeneral()[0])->GetFileName().AsChar(), "UI/Hud/a.DDS");
    resources.ReleaseAll();
}

TEST(CPreCachedResourcesTest, CookedPhysicsNamesGiveTheModelAndScale)
{
    // The name is read in parts: up to and including MODEL it is the model's file, after "_data_"
    // come the three scales 2.5, 1 and 0.5, and "_cookedConvex" gives the kind of shape.
    CPreCachedPhysXFile convex("Models\\PlaneMODEL_data_2.5_1_0.5_cookedConvex.physx");
    EXPECT_TRUE(convex.IsValid());
    EXPECT_TRUE(convex.IsCookedConvex());
    EXPECT_STREQ(convex.GetModelFileName().AsChar(), "Models/PlaneMODEL");
    EXPECT_FLOAT_EQ(convex.GetScale()[0], 2.5f);
    EXPECT_FLOAT_EQ(convex.GetScale()[2], 0.5f);
    EXPECT_STREQ(convex.GetDescription(), "PhysX cooked mesh for model Models/PlaneMODEL with scales: 2.50, 1.00, 0.50\n");

    // Without MODEL in the name there is no model to cook from. Missing scales, as in the next
    // case, are no fault and count as 1.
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
    // Five old entries of which two are kept: the file attribute alone makes a texture when it
    // ends in dds, and the physics entry stays although it lacks its kind. The model, the png and
    // the unknown type are passed over, the last even though it names a dds file.
    m_Folder.WriteText("DvdRoot_XBOX/XML/Old.xml",
                       "<PreCachedFiles><PreCache type='model'/><PreCache file='UI/old.dds'/>"
                       "<PreCache file='UI/old.png'/><PreCache type='physX' modelFile='M' x='1' y='2' z='3'/>"
                       "<PreCache type='unknown' file='x.dds'/></PreCachedFiles>");
    MountAll();
    CPreCachedResources written;
    written.AddFile("UI/Hud/bomb.dds");
    // Written in the long form of the file name and read back as separate values, so the
    // description compared below also checks that the scales survive the trip.
    written.AddFile("Planes/SpitfireMODEL_data_1_2_3_cookedConvex.physx");
    ASSERT_TRUE(written.WriteXML("XML/PreCache.xml"));
    CPreCachedResources read;
    read.ReadXML("XML/PreCache.xml");
    ASSERT_EQ(read.GetGeneral().GetCount(), 2);
    // The descriptions hold the name and settings of an entry, so comparing them compares what was
    // read in one go.
    EXPECT_STREQ(read.GetGeneral()[0]->GetDescription(), "Texture filename: UI/Hud/bomb.dds, cubemap: false\n");
    EXPECT_STREQ(read.GetGeneral()[1]->GetDescription(),
                 "PhysX cooked mesh for model Planes/SpitfireMODEL with scales: 1.00, 2.00, 3.00\n");
    EXPECT_TRUE(static_cast<CPreCachedPhysXFile*>(read.GetGeneral()[1])->IsValid());

    CPreCachedResources old;
    old.ReadXML("XML/Old.xml");
    ASSERT_EQ(old.GetGeneral().GetCount(), 2) << "the old texture form and the physics shape";
    EXPECT_STREQ(old.GetGeneral()[0]->GetTypeName(), "texture");
    EXPECT_FALSE(static_cast<CPreCachedPhysXFile*>(old.GetGeneral()[1])->IsValid()) << "no isCookedConvex";
    // A list that cannot be found leaves the entries already there untouched.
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
    // Given with backslashes, yet looked up below with slashes: both have to lead to the same
    // texture.
    resources.AddFixed(new CPreCachedTexture("UI\\Hud\\bomb.dds"));
    resources.LoadFixed();
    EXPECT_TRUE(resources.GetFixed()[0]->IsLoaded());
    // The entry's hold is all that this test places on the texture, so it alone carries it through
    // the purge.
    Vision::ResourceSystem.PurgeAllResources();
    EXPECT_NE(Vision::TextureManager.FindTexture("UI/Hud/bomb.dds"), nullptr);
    resources.ReleaseFixed();
    // The second purge shows that the release really let go and that nothing else still held the
    // texture.
    Vision::ResourceSystem.PurgeAllResources();
    EXPECT_EQ(Vision::TextureManager.FindTexture("UI/Hud/bomb.dds"), nullptr);
}

namespace
{
// A physics module over the file layer's data root, which holds the sample plane as a model
// named the way cooked physics files name their model.
class CPreCachedPhysXTest : public CFileSystemTest
{
protected:
    // The files are written before the data root is mounted, and the module is made last, when its
    // models can already be read.
    void SetUp() override
    {
        CFileSystemTest::SetUp();
        m_Folder.Write("DvdRoot_XBOX/Models/Spitfire.MODEL", VisModelFile::Write(SampleModels::Plane()));
        m_Folder.WriteText("DvdRoot_XBOX/Models/Broken.MODEL", "not a model");
        MountAll();
        m_spPhysics = new vPhysXModule;
    }
    void TearDown() override
    {
        // The entries let go of their shapes first, while the module whose table lists them still
        // exists.
        m_Resources.ReleaseAll();
        m_spPhysics = nullptr;
    }

    // Clearing this pointer is also how a test gets a process without a physics module.
    VSmartPtr<vPhysXModule> m_spPhysics;
    CPreCachedResources m_Resources;
};
} // namespace

TEST_F(CPreCachedPhysXTest, ACookedShapeOfAModelOnDiskIsKeptThroughAPurgeUntilReleased)
{
    // The count covers the whole process, so the test compares with its value at the start and not
    // with zero.
    const int iLive = vPhysXShapeProxy::GetLiveProxyCount();
    // No physics file of this name is written in the data root. The name only says what to cook:
    // Models/Spitfire.MODEL at scales 2, 1 and 0.5, as a convex shape.
    ASSERT_TRUE(m_Resources.AddFile("Models\\Spitfire.MODEL_data_2_1_0.5_cookedConvex.physx"));
    CReportCapture reports;
    m_Resources.LoadAll();
    auto* pShape = static_cast<CPreCachedPhysXFile*>(m_Resources.GetGeneral()[0]);
    ASSERT_TRUE(pShape->IsLoaded());
    const vPhysXShapeProxy* pProxy = pShape->GetShapeProxy();
    EXPECT_TRUE(pProxy->GetShapeData().m_bConvex);
    EXPECT_EQ(pProxy->GetShapeData().GetVertexCount(), 8);
    const float afScale[3] = {2.0f, 1.0f, 0.5f};
    // The lookup has to give the same object and not just an equal one, so that others asking for
    // this shape share the loaded one.
    EXPECT_EQ(m_spPhysics->FindShapeProxy(vPhysXModule::GetShapeName("Models/Spitfire.MODEL", afScale, true).c_str()),
              pProxy)
        << "the module's shape of that model, scale and kind";
    EXPECT_EQ(reports.Count(), 0u);

    // A second load must not take another reference, because the single release below has to be
    // enough to free the shape.
    pShape->Load();
    EXPECT_EQ(pProxy->GetRefCount(), 2) << "the table's and the pre-cache's, once";
    // Unloading the world purges the resources; the entry's reference is what keeps the shape in
    // the table.
    Vision::World.UnloadWorld();
    EXPECT_EQ(m_spPhysics->GetShapeProxyCount(), 1) << "the pre-cached shape stays through the purge";

    // Gives up the entry's reference only. The shape stays in the module's table until the next
    // purge, and pProxy is not used again after this.
    pShape->Release();
    EXPECT_FALSE(pShape->IsLoaded());
    pShape->Release(); // holds nothing: left alone
    Vision::World.UnloadWorld();
    EXPECT_EQ(m_spPhysics->GetShapeProxyCount(), 0);
    EXPECT_EQ(vPhysXShapeProxy::GetLiveProxyCount(), iLive) << "the released shape went with the purge";
}

TEST_F(CPreCachedPhysXTest, AShapeThatCannotBeCookedIsReportedAndNotKept)
{
    const float afUnit[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // Four entries that fail in two ways. A missing model and an unreadable one are valid requests
    // that get reported; the two after them are not valid and are skipped without a report, so two
    // reports are expected in all.
    m_Resources.Add(new CPreCachedPhysXFile("Models/Missing.MODEL", afUnit, true));
    m_Resources.Add(new CPreCachedPhysXFile("Models/Broken.MODEL", afUnit, false));
    m_Resources.Add(new CPreCachedPhysXFile("Models/Spitfire.physx")); // no model in the name: not valid
    TiXmlElement noKind("PreCache"); // a model but no kind: not valid
    noKind.SetAttribute("modelFile", "Models/Spitfire.MODEL");
    m_Resources.Add(new CPreCachedPhysXFile());
    // Index 3 is the entry added just above, which was empty until its attributes are read here.
    m_Resources.GetGeneral()[3]->ReadXML(&noKind);
    // Taken after the entries are made and before they are loaded, so a shape left over from a
    // failed cooking would show as a difference.
    const int iLive = vPhysXShapeProxy::GetLiveProxyCount();
    CReportCapture reports;
    m_Resources.LoadAll();
    for (int i = 0; i < m_Resources.GetGeneral().GetCount(); ++i)
        EXPECT_FALSE(m_Resources.GetGeneral()[i]->IsLoaded()) << i;
    EXPECT_EQ(m_spPhysics->GetShapeProxyCount(), 0);
    EXPECT_EQ(vPhysXShapeProxy::GetLiveProxyCount(), iLive) << "the empty shapes were discarded";
    EXPECT_EQ(reports.Count(), 2u) << "the two models, not the resources that are not valid";
    EXPECT_TRUE(reports.Contains("no physics shape can be cooked from the model"));

    // Without a physics module nothing is cooked, and that is said.
    m_spPhysics = nullptr;
    // This model and its settings are good, so the absent module is the one reason left for the
    // failure.
    auto* pShape = new CPreCachedPhysXFile("Models/Spitfire.MODEL", afUnit, true);
    m_Resources.Add(pShape);
    // Drops the two reports from before, so the check below sees only what this load says.
    reports.Clear();
    pShape->Load();
    EXPECT_FALSE(pShape->IsLoaded());
    EXPECT_TRUE(reports.Contains("no physics module"));
}

namespace
{
// Plane records with high-detail models, their textures and parts, set in the process's game
// data for one test and put back after it.
class CPlanePreCacherTest : public CFileSystemTest
{
protected:
    void SetUp() override
    {
        CFileSystemTest::SetUp();
        m_pData = CGlobalData::GetInstance();
        ASSERT_NE(m_pData, nullptr);
        SBasePlaneConfig& me109 = m_pData->m_gameData.m_aPlanes[8];
        // The whole records are copied before the first change, since the references below write
        // straight into the shared game data.
        m_Saved[0] = me109;
        m_Saved[1] = m_pData->m_gameData.m_aPlanes[3];
        // The near level offers three named textures and one empty name, and one part with a model
        // and one without. Four entries should come of it: three textures and one part's shape.
        SHighLODConfig& near = me109.m_VisualModel.m_aHighLODs[0];
        near.m_sModelFileName = "Models\\Me109.model";
        near.m_TextureInfo.m_sColorMapTextureIntactFileName = "Models\\Me109_D.dds";
        near.m_TextureInfo.m_sNormalMapTextureIntactFileName = "Models\\Me109_N.dds";
        near.m_TextureInfo.m_sColorMapTextureDamagedFileName = "Models\\Me109_DD.dds";
        near.m_TextureInfo.m_sNormalMapTextureDamagedFileName = ""; // none: skipped
        SVisualPartsInfo part;
        part.m_sModelFileName = "Models\\Me109_Wing.model";
        near.m_VisualParts.PushBack(part);
        part.m_sModelFileName = "";
        near.m_VisualParts.PushBack(part);
        // The far level names textures but no model: not pre-cached.
        me109.m_VisualModel.m_aHighLODs[1].m_TextureInfo.m_sColorMapTextureIntactFileName = "Models\\Me109_Far.dds";
        // This plane has its model on the second level, where the Me 109 has it on the first: a
        // level is taken for naming a model and not for its position.
        SHighLODConfig& bf110 = m_pData->m_gameData.m_aPlanes[3].m_VisualModel.m_aHighLODs[1];
        bf110.m_sModelFileName = "Models\\Bf110.model";
        bf110.m_TextureInfo.m_sColorMapTextureIntactFileName = "Models\\Bf110_D.dds";
    }
    void TearDown() override
    {
        // The entries go first, then both records return to their old state for the tests that
        // follow.
        m_Resources.ReleaseAll();
        m_pData->m_gameData.m_aPlanes[8] = m_Saved[0];
        m_pData->m_gameData.m_aPlanes[3] = m_Saved[1];
    }

    // The file names of a list's entries, as their descriptions give them.
    static std::vector<std::string> Descriptions(const CVectorSimple<IPreCachedResource*>& list)
    {
        std::vector<std::string> vDescriptions;
        for (IPreCachedResource* pResource : list)
            vDescriptions.push_back(pResource->GetDescription());
        return vDescriptions;
    }

    CGlobalData* m_pData = nullptr;
    // The first holds record 8 and the second record 3; TearDown relies on this order.
    SBasePlaneConfig m_Saved[2];
    CPreCachedResources m_Resources;
};
} // namespace

TEST_F(CPlanePreCacherTest, AMissionsPlanesGiveTheirModelsTexturesAndPartShapesUnderTheirKeys)
{
    // Of six planes only 3 and 8 give entries. The one without a number, -1 and x add nothing, and
    // neither does 200, which is also reported.
    m_Folder.WriteText("DvdRoot_XBOX/XML/PlanesByMission/Britain_MS_00.xml",
                       "<Planes><Plane iModel='3'/><Plane iModel='8' fromScene='1'/><Plane/><Plane iModel='-1'/>"
                       "<Plane iModel='200'/><Plane iModel='x'/></Planes>");
    MountAll();
    CPlanePreCacher preCacher(&m_Resources);
    EXPECT_FALSE(preCacher.IsCancelled());
    CReportCapture reports;
    // The scene's extension is cut off and the rest names the list: Britain_MS_00.vscene leads to
    // Britain_MS_00.xml.
    preCacher.PreCachePlanesByMission("Britain_MS_00.vscene");
    EXPECT_TRUE(reports.Contains("200 is no plane of the game"));

    // The Me 109 from the scene: the general list.
    ASSERT_EQ(m_Resources.GetGeneral().GetCount(), 4);
    // The order is fixed: the textures of a level first, then the shapes of its parts. The level's
    // own model gives no entry. Texture names come out with slashes, while the part's model keeps
    // the backslash of the record.
    EXPECT_EQ(Descriptions(m_Resources.GetGeneral()),
              (std::vector<std::string>{"Texture filename: Models/Me109_D.dds, cubemap: false\n",
                                        "Texture filename: Models/Me109_N.dds, cubemap: false\n",
                                        "Texture filename: Models/Me109_DD.dds, cubemap: false\n",
                                        "PhysX cooked mesh for model Models\\Me109_Wing.model with scales: 1.00, 1.00, 1.00\n"}));
    const auto* pShape = static_cast<const CPreCachedPhysXFile*>(m_Resources.GetGeneral()[3]);
    EXPECT_TRUE(pShape->IsValid());
    EXPECT_TRUE(pShape->IsCookedConvex());
    // File names carry three scales, but an entry has a fourth, which is 1 here.
    EXPECT_EQ(pShape->GetScale()[3], 1.0f);
    // The Bf 110 listed on its own: under its plane number.
    ASSERT_EQ(m_Resources.GetKeyed().GetCount(), 1);
    EXPECT_EQ(m_Resources.GetKeyed()[0].m_iKey, 3);
    EXPECT_STREQ(m_Resources.GetKeyed()[0].m_pResource->GetDescription(),
                 "Texture filename: Models/Bf110_D.dds, cubemap: false\n");
}

TEST_F(CPlanePreCacherTest, ACancelledRunOrANameWithoutExtensionPreCachesNothing)
{
    m_Folder.WriteText("DvdRoot_XBOX/XML/PlanesByMission/Britain_MS_00.xml", "<Planes><Plane iModel='8'/></Planes>");
    // A list with an empty name does exist, so ".vscene" would find planes if its empty base name
    // were not refused.
    m_Folder.WriteText("DvdRoot_XBOX/XML/PlanesByMission/.xml", "<Planes><Plane iModel='8'/></Planes>");
    MountAll();
    CPlanePreCacher preCacher(&m_Resources);
    preCacher.PreCachePlanesByMission("Britain_MS_00");
    preCacher.PreCachePlanesByMission(".vscene");
    preCacher.PreCachePlanesByMission(nullptr);
    EXPECT_EQ(m_Resources.GetKeyed().GetCount(), 0);
    // The same call would give entries without the flag, so the empty lists below are due to the
    // cancel.
    preCacher.SetFlag();
    preCacher.PreCachePlanesByMission("Britain_MS_00.vscene");
    EXPECT_EQ(m_Resources.GetKeyed().GetCount(), 0);
    EXPECT_EQ(m_Resources.GetGeneral().GetCount(), 0);
}

TEST_F(CPlanePreCacherTest, AListOfTooManyPlanesIsCutAndReported)
{
    std::string sList = "<Planes>";
    // The same plane is listed each time and gives one texture under its key. Repeats are not
    // merged, so the number of keyed entries equals the number of planes read, and it stops at the
    // limit with five left over.
    for (int i = 0; i < CPlanePreCacher::MAX_LISTED_PLANES + 5; ++i)
        sList += "<Plane iModel='3'/>";
    sList += "</Planes>";
    m_Folder.WriteText("DvdRoot_XBOX/XML/PlanesByMission/QP_London.xml", sList);
    MountAll();
    CPlanePreCacher preCacher(&m_Resources);
    CReportCapture reports;
    preCacher.PreCachePlanesByMission("QP_London.vscene");
    EXPECT_EQ(m_Resources.GetKeyed().GetCount(), CPlanePreCacher::MAX_LISTED_PLANES);
    EXPECT_TRUE(reports.Contains("more than 256 planes"));
}

// After its models' textures and parts' shapes, a plane brings the record's own physics file,
// its base model's cooked shape.
TEST_F(CPlanePreCacherTest, APlaneBringsItsOwnPhysicsFileLast)
{
    // The low level's model is what this plane's own physics file is made from. TearDown restores
    // the whole record, so this change needs no undoing here.
    m_pData->m_gameData.m_aPlanes[8].m_VisualModel.m_LowLOD.m_sModelFileName = "Models\\Me109_Low.model";
    m_Folder.WriteText("DvdRoot_XBOX/XML/PlanesByMission/Britain_MS_00.xml",
                       "<Planes><Plane iModel='8' fromScene='1'/><Plane iModel='3'/></Planes>");
    MountAll();
    CPlanePreCacher preCacher(&m_Resources);
    preCacher.PreCachePlanesByMission("Britain_MS_00.vscene");
    // The four entries of the near level and, at index 4, the plane's own shape.
    ASSERT_EQ(m_Resources.GetGeneral().GetCount(), 5);
    auto* pShape = static_cast<CPreCachedPhysXFile*>(m_Resources.GetGeneral()[4]);
    EXPECT_STREQ(pShape->GetDescription(),
                 "PhysX cooked mesh for model Models\\Me109_Low.model with scales: 1.00, 1.00, 1.00\n");
    EXPECT_TRUE(pShape->IsCookedConvex());
    EXPECT_EQ(pShape->GetScale()[3], 1.0f);
    EXPECT_EQ(m_Resources.GetKeyed().GetCount(), 1) << "the Bf 110 names no physics file of its own";
}

// A written list says a texture is a cube map when the engine's texture manager holds it as one,
// or when the entry was made as one; the comment names the build's date and this machine.
TEST_F(CFileSystemTest, AWrittenListAsksTheEngineWhichTexturesAreCubeMapsAndNamesTheMachine)
{
    // The three files are made alike, so nothing in them marks a cube map: the difference can come
    // only from how the engine loaded them or how the entry was made.
    for (const char* szFile : {"DvdRoot_XBOX/Sky/cube.dds", "DvdRoot_XBOX/Sky/flat.dds", "DvdRoot_XBOX/Sky/made.dds"})
        m_Folder.Write(szFile, SampleModels::MakeTexture(4, 4, 0xFF0000FFu, false));
    MountAll();
    VTextureObject* pCube = Vision::TextureManager.LoadCubemapTexture("Sky/cube.dds");
    VTextureObject* pFlat = Vision::TextureManager.Load2DTexture("Sky/flat.dds");
    ASSERT_NE(pCube, nullptr);
    ASSERT_NE(pFlat, nullptr);
    // The test's own references keep both textures loaded until the list has been written; the
    // releases at the end match them.
    pCube->AddRef();
    pFlat->AddRef();
    CPreCachedResources written;
    // Made as a plain texture on purpose. Writing the list asks the engine and corrects the entry
    // itself, as the check after WriteXML shows.
    written.Add(new CPreCachedTexture("Sky/cube.dds"));
    written.Add(new CPreCachedTexture("Sky/flat.dds"));
    written.Add(new CPreCachedTexture("Sky/made.dds", true)); // not loaded
    written.Add(new CPreCachedTexture("Sky/none.dds"));      // not loaded, no file
    ASSERT_TRUE(written.WriteXML("XML/PreCache.xml"));
    EXPECT_TRUE(static_cast<CPreCachedTexture*>(written.GetGeneral()[0])->IsCubeMap());
    CPreCachedResources read;
    read.ReadXML("XML/PreCache.xml");
    ASSERT_EQ(read.GetGeneral().GetCount(), 4);
    // In the order added: loaded as a cube map, loaded as a plain texture, made as a cube map but
    // not loaded, and unknown to the engine.
    const bool abCubeMaps[4] = {true, false, true, false};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(static_cast<CPreCachedTexture*>(read.GetGeneral()[i])->IsCubeMap(), abCubeMaps[i]) << i;

    // One byte is held back so that the text stays terminated even if the machine's name fills the
    // buffer.
    char szComputer[256] = {};
    ASSERT_EQ(gethostname(szComputer, sizeof(szComputer) - 1), 0);
    const std::string sText = ReadAll("XML/PreCache.xml");
    EXPECT_NE(sText.find(std::string("<!--PreCached file created on ") + __DATE__ + " by " + szComputer + " computer.-->"),
              std::string::npos)
        << sText;
    // A cube map read back loads as one.
    read.GetGeneral()[2]->Load();
    // The flag went from the entry through the file into a new entry, and here it decides how the
    // engine loads a file that is otherwise like the flat one.
    VTextureObject* pMade = Vision::TextureManager.FindTexture("Sky/made.dds");
    ASSERT_NE(pMade, nullptr);
    EXPECT_EQ(pMade->GetTextureType(), VTEXTURE_TYPE_CUBEMAP);
    written.ReleaseAll();
    read.ReleaseAll();
    pCube->Release();
    pFlat->Release();
}
