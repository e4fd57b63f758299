// The typed archive and the scene loader of the headless engine: values and objects written
// and read back, faults kept with their offset, objects that cannot be read deleted, scenes
// made in one go or over several ticks, and the engine world unloaded with its typed objects
// disposed and its resources purged.
#include "Tests/Platform/Vision/VisionFixture.h"

#include "Platform/Vision/Resources/VisModelFile.h"
#include "Platform/Vision/Resources/VisStaticMesh.h"
#include "Platform/Vision/Scene/VisBaseEntity.h"
#include "Platform/Vision/Scene/VisSceneLoader.h"
#include "Platform/Vision/Scene/VisLightSource.h"
#include "Platform/Vision/Scene/VisMirrorManager.h"
#include "Platform/Vision/Scene/VisSceneWriter.h"
#include "Platform/Vision/Scene/VisSunGlare.h"
#include "Platform/Vision/Scene/VisWorld.h"
#include "Platform/Vision/Terrain/VisTerrain.h"
#include "Platform/Vision/VArchive.h"
#include "Platform/Vision/VisFile.h"
#include "Platform/Vision/VisGame.h"
#include "Platform/Vision/VisRenderer.h"
#include "Platform/Vision/VisSceneManager.h"
#include "Platform/Vision/VisTypedObject.h"
#include "Tests/Support/TemporaryFolder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{
// A program's scene object: a label, a count, and objects of its own kind inside it.
class CNode : public VTypedObject
{
public:
    // Nodes enter the list in the order they are made, whether by a test or by the archive through
    // the type's create function, so a test can find what a load left behind.
    CNode() { Alive().push_back(this); }
    ~CNode() override
    {
        // A node owns its children. Each of them takes itself out of the list in its own
        // destructor before this node does the same, and the erase keeps the others in the order
        // they were made.
        for (CNode* pChild : m_Children)
            delete pChild;
        Alive().erase(std::remove(Alive().begin(), Alive().end(), this), Alive().end());
    }

    const VType* GetTypeId() const override { return GetClassTypeId(); }
    // The type is built on the first call and shared from then on. Its name is what a stored
    // object begins with, and the create function is how the archive makes an object from that
    // name.
    static const VType* GetClassTypeId()
    {
        static VModule s_Module("Tests");
        static const VType s_Type("CNode", []() -> VTypedObject* { return new CNode; }, sizeof(CNode),
                                  VTypedObject::GetClassTypeId(), &s_Module);
        return &s_Type;
    }

    // The layout is the base class's part, the label, the count, the number of children and then
    // the children, each a full object with its class name. The loading and saving halves must
    // keep the same order.
    void Serialize(VArchive& ar) override
    {
        VTypedObject::Serialize(ar);
        if (ar.IsLoading())
        {
            int32_t iChildren = 0;
            ar >> m_sLabel >> m_iCount >> iChildren;
            // The loop ends at the first fault, so a broken child count cannot keep it running
            // over an archive that has nothing more to give. A null child is skipped, not stored.
            for (int32_t i = 0; i < iChildren && !ar.HasError(); ++i)
                if (VTypedObject* pChild = ar.ReadObject(GetClassTypeId()))
                    m_Children.push_back(static_cast<CNode*>(pChild));
            // The children are attached by now, so when the archive deletes the refused node they
            // go with it. Writing has no such check, which lets the tests produce a bad file from
            // a node with a negative count.
            if (m_iCount < 0)
                ar.Fail("a count below 0");
        }
        else
        {
            ar.WriteStringBinary(m_sLabel.c_str());
            ar << m_iCount << static_cast<int32_t>(m_Children.size());
            for (CNode* pChild : m_Children)
                ar.WriteObject(pChild);
        }
    }
    // The count lets a test tell an object that the world disposed of, and how often, from one
    // that was deleted.
    void DisposeObject() override
    {
        ++m_iDisposed;
        VTypedObject::DisposeObject();
    }

    static std::vector<CNode*>& Alive()
    {
        static std::vector<CNode*> s_Alive;
        return s_Alive;
    }
    // The top-level nodes a load made (children belong to their parents).
    static void DeleteTopLevel()
    {
        // The nodes to delete are collected first, because each deletion removes entries from the
        // list being walked.
        std::vector<CNode*> top;
        for (CNode* pNode : Alive())
            if (pNode->m_bTopLevel)
                top.push_back(pNode);
        for (CNode* pNode : top)
            delete pNode;
    }

    std::string m_sLabel;
    int32_t m_iCount = 0;
    std::vector<CNode*> m_Children;
    int m_iDisposed = 0;
    // True for each new node, as a node does not know whether it will become a child. Whoever
    // calls DeleteTopLevel has to clear it on the children first, or they would be deleted once by
    // their parent and once more from the list.
    bool m_bTopLevel = true;
};

// A class the program registers that is no scene object (as a worker task is): the archive
// can make it by name, and it reads a label.
class CLooseThing : public VTypedObject
{
public:
    CLooseThing() { ++Alive(); }
    ~CLooseThing() override { --Alive(); }

    const VType* GetTypeId() const override { return GetClassTypeId(); }
    // The type derives from the same base class as CNode's. What sets the two apart is that the
    // fixture adds CNode as a base of scene objects, while this class is at most registered.
    static const VType* GetClassTypeId()
    {
        static VModule s_Module("Tests");
        static const VType s_Type("CLooseThing", []() -> VTypedObject* { return new CLooseThing; },
                                  sizeof(CLooseThing), VTypedObject::GetClassTypeId(), &s_Module);
        return &s_Type;
    }
    void Serialize(VArchive& ar) override
    {
        if (ar.IsLoading())
            ar >> m_sLabel;
        else
            ar.WriteStringBinary(m_sLabel.c_str());
    }
    static int& Alive()
    {
        static int s_iAlive = 0;
        return s_iAlive;
    }

    std::string m_sLabel;
};

class CSceneLoaderTest : public CVisionTest
{
protected:
    void SetUp() override
    {
        CVisionTest::SetUp();
        ASSERT_TRUE(Vision::File.AddDataDirectory(m_Data.String().c_str()));
        // Registering lets the archive make a CNode by its name; adding it as a scene object base
        // is what lets the world take it from a scene file.
        Vision::GetTypeManager().RegisterType(CNode::GetClassTypeId());
        Vision::GetTypeManager().AddSceneObjectBase(CNode::GetClassTypeId());
    }
    // Unloading a scene disposes of its typed objects but does not delete them, so the nodes left
    // by a test are deleted here. The children's flags are cleared first, which leaves each child
    // to its parent's destructor.
    void TearDown() override
    {
        for (CNode* pNode : CNode::Alive())
            for (CNode* pChild : pNode->m_Children)
                pChild->m_bTopLevel = false;
        CNode::DeleteTopLevel();
        CVisionTest::TearDown();
    }

    // The new node takes over the children, and the caller owns the node. Writing it to an archive
    // or a scene writer changes neither.
    static CNode* Node(const char* szLabel, int32_t iCount, std::vector<CNode*> children = {})
    {
        CNode* pNode = new CNode;
        pNode->m_sLabel = szLabel;
        pNode->m_iCount = iCount;
        pNode->m_Children = std::move(children);
        return pNode;
    }

    TestSupport::CTemporaryFolder m_Data{"scenes"};
};
} // namespace

TEST_F(CSceneLoaderTest, ArchiveValuesReadBackAsWritten)
{
    VArchive out;
    VisMatrix3x3_cl mRotation(0, -1, 0, 1, 0, 0, 0, 0, 1);
    VisMatrix4x4_cl mTransform;
    mTransform.SetTranslation(VisVector_cl(1, 2, 3));
    // The casts choose the operator and with it the number of bytes: one for the uint8_t, four for
    // the int32_t.
    out << static_cast<uint8_t>(200) << static_cast<int32_t>(-7) << 2.5f << VisVector_cl(4, 5, 6) << mRotation << mTransform;
    // The length in front of a string takes two bytes and counts bytes, not characters: the seven
    // of "Hangar " and two for the accented letter make 9. A null string is stored as an empty
    // one, with its length alone.
    out.WriteStringBinary("Hangar \xC3\xA9");
    out.WriteStringBinary(nullptr);
    // The archive's int32 is four bytes on every platform.
    EXPECT_EQ(out.GetBytes().size(), 1u + 4 + 4 + 12 + 36 + 64 + 2 + 9 + 2);

    VArchive in(out.GetBytes().data(), out.GetBytes().size(), "values");
    uint8_t uByte = 0;
    int32_t iLong = 0;
    float fFloat = 0.0f;
    VisVector_cl vVector;
    VisMatrix3x3_cl mReadRotation;
    VisMatrix4x4_cl mReadTransform;
    // Both strings start with text, so the empty result shows that reading replaces the old
    // content.
    std::string sText = "x", sEmpty = "x";
    in >> uByte >> iLong >> fFloat >> vVector >> mReadRotation >> mReadTransform >> sText >> sEmpty;
    EXPECT_FALSE(in.HasError()) << in.GetError();
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_EQ(uByte, 200);
    EXPECT_EQ(iLong, -7);
    EXPECT_EQ(fFloat, 2.5f);
    EXPECT_EQ(vVector, VisVector_cl(4, 5, 6));
    EXPECT_EQ(mReadRotation, mRotation);
    EXPECT_EQ(mReadTransform, mTransform);
    EXPECT_EQ(sText, "Hangar \xC3\xA9");
    EXPECT_EQ(sEmpty, "");
}

TEST_F(CSceneLoaderTest, ArchiveFaultIsKeptWithItsOffsetAndLaterReadsGiveZeros)
{
    VArchive out;
    out << 1.0f << std::nanf("");
    out << static_cast<int32_t>(5);
    // The last argument is the offset at which these bytes begin in a larger file. The first
    // number takes 100 to 103 and the bad one 104 to 107, so the fault is reported at 108, just
    // behind the number that caused it.
    VArchive in(out.GetBytes().data(), out.GetBytes().size(), "nan", 100);
    // The values that must come back as zero start at 9, which tells a value that was set to zero
    // from one that was left alone.
    float fFirst = 0.0f, fSecond = 9.0f;
    int32_t iAfter = 9;
    in >> fFirst >> fSecond >> iAfter;
    EXPECT_TRUE(in.HasError());
    EXPECT_EQ(in.GetError(), "offset 108: a number is not finite");
    EXPECT_EQ(fFirst, 1.0f);
    EXPECT_EQ(fSecond, 0.0f);
    EXPECT_EQ(iAfter, 0);

    // The length says 3 but only one byte of text follows. The string must come back empty instead
    // of holding the part that was there.
    const uint8_t aShort[] = {3, 0, 'a'};
    VArchive shortText(aShort, sizeof(aShort), "short");
    std::string sText = "x";
    shortText >> sText;
    EXPECT_TRUE(shortText.HasError());
    EXPECT_EQ(sText, "");
}

TEST_F(CSceneLoaderTest, ObjectsReadBackWithTheirObjectsInside)
{
    CNode* pTree = Node("root", 3, {Node("left", 1), Node("right", 2, {Node("leaf", 4)})});
    VArchive out;
    out.WriteObject(pTree);
    // A null object is stored as well and reads back as null without a fault, so a null result
    // alone does not mean an error; HasError tells the two apart.
    out.WriteObject(nullptr);
    delete pTree;

    VArchive in(out.GetBytes().data(), out.GetBytes().size(), "tree");
    // The cast is sound because ReadObject was given CNode's type and refuses objects of other
    // classes.
    CNode* pRead = static_cast<CNode*>(in.ReadObject(CNode::GetClassTypeId()));
    EXPECT_EQ(in.ReadObject(), nullptr);
    ASSERT_FALSE(in.HasError()) << in.GetError();
    ASSERT_NE(pRead, nullptr);
    EXPECT_EQ(pRead->m_sLabel, "root");
    ASSERT_EQ(pRead->m_Children.size(), 2u);
    ASSERT_EQ(pRead->m_Children[1]->m_Children.size(), 1u);
    EXPECT_EQ(pRead->m_Children[1]->m_Children[0]->m_iCount, 4);
    // Deleting the root takes its three descendants along, so the list must be empty afterwards.
    delete pRead;
    EXPECT_TRUE(CNode::Alive().empty());
}

TEST_F(CSceneLoaderTest, ObjectThatCannotBeReadIsDisposedAndDeleted)
{
    CNode* pBad = Node("bad", -1);
    VArchive out;
    out.WriteObject(pBad);
    delete pBad;
    VArchive in(out.GetBytes().data(), out.GetBytes().size(), "bad");
    // The node is made and read before its count is found bad. By the time null comes back the
    // archive has deleted it, so the caller has nothing to free.
    EXPECT_EQ(in.ReadObject(), nullptr);
    EXPECT_NE(in.GetError().find("a count below 0"), std::string::npos);
    EXPECT_TRUE(CNode::Alive().empty());

    // Objects nested deeper than the archive takes: refused, and nothing is left.
    CNode* pDeep = Node("0", 0);
    CNode* pInner = pDeep;
    // The loop adds MAX_OBJECT_DEPTH nodes below the first, which makes the chain one longer than
    // that limit.
    for (int i = 1; i <= VArchive::MAX_OBJECT_DEPTH; ++i)
    {
        pInner->m_Children.push_back(Node("n", i));
        pInner = pInner->m_Children.back();
    }
    VArchive deep;
    deep.WriteObject(pDeep);
    delete pDeep;
    VArchive deepIn(deep.GetBytes().data(), deep.GetBytes().size(), "deep");
    EXPECT_EQ(deepIn.ReadObject(), nullptr);
    EXPECT_NE(deepIn.GetError().find("nested more than"), std::string::npos);
    // The outer nodes had been made before the inner one was refused; they must be gone as well.
    EXPECT_TRUE(CNode::Alive().empty());
}

TEST_F(CSceneLoaderTest, ObjectOfAnotherClassThanAskedIsRefused)
{
    VArchive out;
    // A stored object begins with its class name, so the name alone brings on the check. No body
    // follows, since the class is refused before one would be read.
    out.WriteStringBinary("VisBaseEntity_cl");
    VArchive in(out.GetBytes().data(), out.GetBytes().size(), "entity");
    EXPECT_EQ(in.ReadObject(CNode::GetClassTypeId()), nullptr);
    EXPECT_NE(in.GetError().find("is not a CNode"), std::string::npos);
}

TEST_F(CSceneLoaderTest, SceneMakesZonesContextsEntitiesAndObjects)
{
    VisSceneWriter writer;
    writer.AddZone("Field", VisVector_cl(-10, -10, -10), VisVector_cl(10, 10, 10));
    // The number after the flag picks the renderer node, counted from 1: 0 puts the context in the
    // renderer's own list, and 3 below puts it into the node at index 2, which the scene has to
    // make.
    writer.AddContext("Outside", 5.0f, false, 0);
    writer.AddContext("Main", 1000000.0f, true, 3, VisVector_cl(0, -50, 10));
    writer.AddEntity("VisBaseEntity_cl", VisVector_cl(1, 2, 3), VisMatrix3x3_cl(0, -1, 0, 1, 0, 0, 0, 0, 1), "");
    CNode* pNode = Node("tower", 2);
    // The writer serialises the node during this call, so it can be deleted right after it.
    writer.AddObject(pNode);
    delete pNode;
    m_Data.Write("Field.vscene", writer.GetBytes());

    VSceneLoader loader;
    ASSERT_TRUE(loader.LoadScene("Field.vscene"));
    EXPECT_TRUE(loader.IsFinished());
    EXPECT_FALSE(loader.IsAborted());
    ASSERT_EQ(Vision::GetSceneManager()->GetNumVisibilityZones(), 1);
    EXPECT_EQ(Vision::GetSceneManager()->GetVisibilityZone(0)->GetName(), "Field");
    ASSERT_EQ(Vision::Renderer.GetContexts().GetCount(), 1);
    // The context was written with its flag false, and it arrives with rendering turned off.
    EXPECT_FALSE(Vision::Renderer.GetContexts().GetAt(0)->GetRenderingEnabled());
    IVRendererNode* pRendererNode = Vision::Renderer.GetRendererNode(2);
    ASSERT_NE(pRendererNode, nullptr);
    // The node the scene makes is a forward renderer drawing into the main render context.
    EXPECT_TRUE(pRendererNode->DrawsInto(VisRenderContext_cl::GetMainRenderContext()));
    EXPECT_EQ(pRendererNode->GetReferenceContext()->GetName(), "Main scene");
    // The node brings a context of its own at index 0; the scene's comes after it at index 1.
    ASSERT_EQ(pRendererNode->GetContextCount(), 2);
    VisRenderContext_cl* pMain = pRendererNode->GetContext(1);
    EXPECT_EQ(pMain->GetName(), "Main");
    EXPECT_EQ(pMain->GetRenderPriority(), 1000000.0f);
    EXPECT_NE(pMain->GetVisibilityCollector(), nullptr);
    EXPECT_EQ(pMain->GetCamera()->GetPosition(), VisVector_cl(0, -50, 10));
    ASSERT_EQ(Vision::World.GetSceneEntityCount(), 1);
    ASSERT_EQ(VisBaseEntity_cl::GetEntityCount(), 1);
    EXPECT_EQ(VisBaseEntity_cl::GetEntity(0)->GetPosition(), VisVector_cl(1, 2, 3));
    // The transposed matrix would have +1 here, so this element shows that rows and columns are
    // not swapped on the way through the file.
    EXPECT_EQ(VisBaseEntity_cl::GetEntity(0)->GetRotationMatrix()(0, 1), -1.0f);
    ASSERT_EQ(Vision::World.GetSceneObjectCount(), 1);
    EXPECT_EQ(static_cast<CNode*>(Vision::World.GetSceneObject(0))->m_sLabel, "tower");

    loader.UnloadScene();
    EXPECT_FALSE(Vision::World.HasScene());
    EXPECT_EQ(Vision::GetSceneManager()->GetNumVisibilityZones(), 0);
    EXPECT_EQ(Vision::Renderer.GetContexts().GetCount(), 0);
    // The node was made for this scene and goes with it. A node that was there before the load
    // stays.
    EXPECT_EQ(Vision::Renderer.GetRendererNode(2), nullptr);
    EXPECT_EQ(VisBaseEntity_cl::GetEntityCount(), 0);
    // The world has disposed of the node exactly once and let go of it, but the object itself
    // still exists; TearDown deletes it.
    ASSERT_EQ(CNode::Alive().size(), 1u);
    EXPECT_EQ(CNode::Alive()[0]->m_iDisposed, 1);
    EXPECT_FALSE(CNode::Alive()[0]->IsInEngineWorld());
}

// An entity's key and scaling reach the entity: the mission's area boxes are entities found
// by their key whose scaling is the box's size.
TEST_F(CSceneLoaderTest, EntityKeepsItsKeyAndItsScaling)
{
    VisSceneWriter writer;
    writer.AddEntity("VisBaseEntity_cl", VisVector_cl(1, 2, 3), VisMatrix3x3_cl(), "");
    writer.AddEntity("VisBaseEntity_cl", VisVector_cl(10, 20, 30), VisMatrix3x3_cl(), "", VisVector_cl(200, 0.5f, 1e6f));
    // The key goes to the entity added last, so the first one keeps an empty key.
    writer.SetLastEntityKey("AABB_0");
    m_Data.Write("Area.vscene", writer.GetBytes());

    VSceneLoader loader;
    ASSERT_TRUE(loader.LoadScene("Area.vscene")) << loader.GetLastError();
    ASSERT_EQ(Vision::World.GetSceneEntityCount(), 2);
    // An entity written without a scaling gets 1 on each axis.
    EXPECT_EQ(Vision::World.GetSceneEntity(0)->GetScaling(), VisVector_cl(1, 1, 1));
    EXPECT_STREQ(Vision::World.GetSceneEntity(0)->GetEntityKey(), "");
    const VisBaseEntity_cl* pArea = Vision::Game.SearchEntity("AABB_0");
    ASSERT_EQ(pArea, Vision::World.GetSceneEntity(1));
    EXPECT_EQ(pArea->GetPosition(), VisVector_cl(10, 20, 30));
    EXPECT_EQ(pArea->GetScaling(), VisVector_cl(200, 0.5f, 1e6f));
    loader.UnloadScene();
}

// A scaling that is not above 0 and at most the limit on every axis stops the load in the
// entities' chunk, before the entity is made.
TEST_F(CSceneLoaderTest, EntityScalingOutOfRangeStopsTheLoad)
{
    const float fNaN = std::nanf("");
    const float fInfinity = HUGE_VALF;
    // Numbers that are not finite are refused by the archive already.
    const char* const szScaling = "has a scaling that is not above 0";
    const char* const szNotFinite = "a number is not finite";
    // Each case spoils one axis and leaves the other two at 1, and the bad axis differs between
    // cases, so a check of a single axis would not pass them.
    const struct
    {
        const char* m_szName;
        VisVector_cl m_vScaling;
        const char* m_szFault;
    } cases[] = {{"zero", VisVector_cl(1, 0, 1), szScaling},
                 {"negative", VisVector_cl(-1, 1, 1), szScaling},
                 {"negative zero", VisVector_cl(1, 1, -0.0f), szScaling},
                 {"above the limit", VisVector_cl(1, VSceneLoader::MAX_ENTITY_SCALE * 1.01f, 1), szScaling},
                 {"not a number", VisVector_cl(fNaN, 1, 1), szNotFinite},
                 {"infinite", VisVector_cl(1, 1, fInfinity), szNotFinite}};
    for (const auto& c : cases)
    {
        VisSceneWriter writer;
        // The valid entity in front shows how far the load came: it is made, and the load stops at
        // the second one.
        writer.AddEntity("VisBaseEntity_cl", VisVector_cl(), VisMatrix3x3_cl(), "");
        writer.AddEntity("VisBaseEntity_cl", VisVector_cl(), VisMatrix3x3_cl(), "", c.m_vScaling);
        m_Data.Write("Scaled.vscene", writer.GetBytes());
        VSceneLoader loader;
        EXPECT_FALSE(loader.LoadScene("Scaled.vscene")) << c.m_szName;
        EXPECT_TRUE(loader.IsAborted()) << c.m_szName;
        EXPECT_NE(loader.GetLastError().find(c.m_szFault), std::string::npos)
            << c.m_szName << ": " << loader.GetLastError();
        EXPECT_TRUE(VisionTestAccess::HasReportContaining("Error loading vscene file: ChunkID:53544e45")) << c.m_szName;
        // The first entity stays until the world unloads; the second was never made.
        EXPECT_EQ(Vision::World.GetSceneEntityCount(), 1) << c.m_szName;
        // An aborted load leaves what it has made in the world, so each round unloads before the
        // next begins.
        loader.UnloadScene();
        EXPECT_EQ(VisBaseEntity_cl::GetEntityCount(), 0) << c.m_szName;
    }
}

TEST_F(CSceneLoaderTest, NodeThatExistsTakesTheSceneContextAndKeepsIt)
{
    // The test's smart pointer keeps the node alive apart from the renderer, so it can still be
    // examined after the unload.
    VSmartPtr<IVRendererNode> spNode = new IVRendererNode;
    Vision::Renderer.SetRendererNode(0, spNode);
    VisSceneWriter writer;
    // Node number 1 in the file is index 0 in the renderer, the slot just filled.
    writer.AddContext("Main", 1000000.0f, true, 1);
    m_Data.Write("Main.vscene", writer.GetBytes());
    VSceneLoader loader;
    ASSERT_TRUE(loader.LoadScene("Main.vscene"));
    // The node's own context and the scene's make two. After the unload the count is back to one:
    // the scene takes away only what it added.
    EXPECT_EQ(spNode->GetContextCount(), 2);
    loader.UnloadScene();
    EXPECT_EQ(Vision::Renderer.GetRendererNode(0), spNode.GetPtr());
    EXPECT_EQ(spNode->GetContextCount(), 1);
}

TEST_F(CSceneLoaderTest, ObjectsAreMadeOverSeveralTicksWhenAskedTo)
{
    VisSceneWriter writer;
    for (int i = 0; i < 5; ++i)
    {
        CNode* pNode = Node("n", i);
        writer.AddObject(pNode);
        delete pNode;
    }
    m_Data.Write("Five.vscene", writer.GetBytes());
    // With five objects and two per tick the counts run 2, 4, 5, so the third tick is the first to
    // return true.
    VisionTestAccess::SetSceneObjectsPerTick(2);
    VSceneLoader loader;
    ASSERT_TRUE(loader.LoadScene("Five.vscene"));
    // LoadScene succeeds once the file is taken on, with no object made yet. Its return value
    // therefore does not mean that the scene is complete; IsFinished and Tick tell that.
    EXPECT_FALSE(loader.IsFinished());
    EXPECT_EQ(CNode::Alive().size(), 0u);
    EXPECT_FALSE(loader.Tick());
    EXPECT_EQ(CNode::Alive().size(), 2u);
    EXPECT_FALSE(loader.Tick());
    EXPECT_TRUE(loader.Tick());
    EXPECT_EQ(CNode::Alive().size(), 5u);
    // The objects are made in the order written, so the last one alive carries the last count.
    EXPECT_EQ(CNode::Alive()[4]->m_iCount, 4);
    // Ticking a finished load is allowed and goes on returning true.
    EXPECT_TRUE(loader.Tick());
}

TEST_F(CSceneLoaderTest, FaultStopsTheLoadWhereItIsAndNamesChunkAndOffset)
{
    VisSceneWriter writer;
    CNode* pGood = Node("good", 1);
    CNode* pBad = Node("bad", -5);
    // The same node is written before and after the bad one. Only one node is alive after the
    // load, which shows that reading does not go on behind the fault.
    writer.AddObject(pGood);
    writer.AddObject(pBad);
    writer.AddObject(pGood);
    delete pGood;
    delete pBad;
    m_Data.Write("Bad.vscene", writer.GetBytes());
    VSceneLoader loader;
    EXPECT_FALSE(loader.LoadScene("Bad.vscene"));
    EXPECT_TRUE(loader.IsAborted());
    // The loader's error is the bare text given to Fail; the chunk and the offset are found in the
    // report.
    EXPECT_EQ(loader.GetLastError(), "a count below 0");
    EXPECT_TRUE(VisionTestAccess::HasReportContaining("Error loading vscene file: ChunkID:534a424f, offs:"));
    // The first object stays in the world until it is unloaded; the bad one is gone.
    ASSERT_EQ(CNode::Alive().size(), 1u);
    EXPECT_EQ(Vision::World.GetSceneObjectCount(), 1);
    // The world can be unloaded directly, without the loader. The node it drops still exists and
    // is left to TearDown.
    Vision::World.UnloadWorld();
    EXPECT_EQ(Vision::World.GetSceneObjectCount(), 0);
}

// Found by SceneFileFuzz: an entity class among the typed objects was made, handed to the
// world without a reference, and never deleted.
TEST_F(CSceneLoaderTest, EntityAmongTheTypedObjectsIsRefused)
{
    VisSceneWriter writer;
    VSmartPtr<VisBaseEntity_cl> spEntity = new VisBaseEntity_cl;
    writer.AddObject(spEntity);
    // The test's entity is released before the load, so an entity counted below could only have
    // come from the file.
    spEntity = nullptr;
    m_Data.Write("Entity.vscene", writer.GetBytes());
    VSceneLoader loader;
    EXPECT_FALSE(loader.LoadScene("Entity.vscene"));
    EXPECT_NE(loader.GetLastError().find("class 'VisBaseEntity_cl' is a VisBaseEntity_cl"), std::string::npos)
        << loader.GetLastError();
    // Checked before the unload as well, so that an entity left behind by the refusal cannot be
    // hidden by the clean-up.
    EXPECT_EQ(VisBaseEntity_cl::GetEntityCount(), 0);
    loader.UnloadScene();
    EXPECT_EQ(VisBaseEntity_cl::GetEntityCount(), 0);
}

// Found by SceneNativesFuzz: an object of a registered class that is no scene object was
// handed to the world, which only disposes of what it holds, and was never deleted. It is
// read, reported once, deleted, and the objects around it load.
TEST_F(CSceneLoaderTest, ObjectOfAClassThatIsNoSceneObjectIsLeftOutAndDeleted)
{
    // The class is registered, so the archive can make it by name, but it is not added as a scene
    // object base, so the world does not take it.
    Vision::GetTypeManager().RegisterType(CLooseThing::GetClassTypeId());
    VisSceneWriter writer;
    CNode* pFirst = Node("first", 1);
    // This one lives on the stack until the test ends, so the live count is 1 throughout and a
    // second one would be the loader's.
    CLooseThing loose;
    loose.m_sLabel = "loose";
    CNode* pLast = Node("last", 2);
    writer.AddObject(pFirst);
    writer.AddObject(&loose);
    writer.AddObject(pLast);
    delete pFirst;
    delete pLast;
    m_Data.Write("Loose.vscene", writer.GetBytes());
    ASSERT_EQ(CLooseThing::Alive(), 1);

    VSceneLoader loader;
    // An entity in this place stops the load; an object like this one is only left out, and the
    // load still succeeds.
    ASSERT_TRUE(loader.LoadScene("Loose.vscene")) << loader.GetLastError();
    EXPECT_FALSE(loader.IsAborted());
    EXPECT_EQ(CLooseThing::Alive(), 1) << "the one made for the file is deleted";
    ASSERT_EQ(Vision::World.GetSceneObjectCount(), 2);
    EXPECT_EQ(static_cast<CNode*>(Vision::World.GetSceneObject(0))->m_sLabel, "first");
    EXPECT_EQ(static_cast<CNode*>(Vision::World.GetSceneObject(1))->m_sLabel, "last");
    int iReports = 0;
    // Each comparison chain gives 0 or 1, so the sum is the number of warnings that carry both
    // texts. The report must come once, not merely at least once.
    for (const VisionTestAccess::SReport& report : VisionTestAccess::GetReports())
        iReports += report.m_eKind == VIS_REPORT_WARNING &&
                    report.m_sText.find("Scene object left out of vscene file: ChunkID:534a424f, offs:") != std::string::npos &&
                    report.m_sText.find("class 'CLooseThing' is no scene object (Loose.vscene)") != std::string::npos;
    EXPECT_EQ(iReports, 1);
    loader.UnloadScene();
    EXPECT_EQ(Vision::World.GetSceneObjectCount(), 0);
    EXPECT_EQ(CLooseThing::Alive(), 1);
}

// A million empty chunks of ids the loader does not know, repeated, are passed over in one
// walk; a zone chunk that comes again after them all stops the load at its offset.
TEST_F(CSceneLoaderTest, AMillionUnknownChunksArePassedOverAndARepeatedChunkIsNamed)
{
    VisSceneWriter writer;
    writer.AddZone("Field", VisVector_cl(-1, -1, -1), VisVector_cl(1, 1, 1));
    std::vector<uint8_t> bytes = writer.GetBytes();
    // The file's header takes 8 bytes, so what follows is the zone's chunk with its own head,
    // ready to be appended a second time.
    const std::vector<uint8_t> zone(bytes.begin() + 8, bytes.end());
    for (int i = 0; i < 1000000; ++i)
    {
        // A chunk's head is four bytes of id and four of size, here zero. The changing digit gives
        // ten ids, each repeated 100000 times, so repeating is a fault for the known zone chunk
        // but not for these.
        const uint8_t abChunk[8] = {'N', 'X', static_cast<uint8_t>('0' + i % 10), '0', 0, 0, 0, 0};
        bytes.insert(bytes.end(), abChunk, abChunk + 8);
    }
    m_Data.Write("Many.vscene", bytes);
    {
        VSceneLoader loader;
        ASSERT_TRUE(loader.LoadScene("Many.vscene")) << loader.GetLastError();
        EXPECT_EQ(Vision::GetSceneManager()->GetNumVisibilityZones(), 1);
        loader.UnloadScene();
    }
    bytes.insert(bytes.end(), zone.begin(), zone.end());
    m_Data.Write("Many.vscene", bytes);
    VSceneLoader loader;
    EXPECT_FALSE(loader.LoadScene("Many.vscene"));
    EXPECT_EQ(loader.GetLastError(), "the chunk appears twice");
    // The reported offset lies behind the repeated chunk's 8-byte head, where its content begins.
    EXPECT_TRUE(VisionTestAccess::HasReportContaining("ChunkID:454e4f5a, offs:" + std::to_string(bytes.size() - zone.size() + 8)));
}

TEST_F(CSceneLoaderTest, EveryCutOfASceneFileIsRefusedOrLoadsWhatItHolds)
{
    VisSceneWriter writer;
    writer.AddZone("Field", VisVector_cl(-1, -1, -1), VisVector_cl(1, 1, 1));
    writer.AddContext("Main", 1000000.0f, true, 1);
    writer.AddEntity("VisBaseEntity_cl", VisVector_cl(), VisMatrix3x3_cl(), "");
    CNode* pNode = Node("n", 1, {Node("c", 2)});
    writer.AddObject(pNode);
    delete pNode;
    const std::vector<uint8_t> bytes = writer.GetBytes();
    // The cuts run from an empty file to one that lacks only its last byte. One that falls between
    // two chunks may still load, so the test does not demand a failure; it demands that the result
    // and IsAborted agree.
    for (size_t uCut = 0; uCut < bytes.size(); ++uCut)
    {
        m_Data.Write("Cut.vscene", std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(uCut)));
        VSceneLoader loader;
        const bool bLoaded = loader.LoadScene("Cut.vscene");
        EXPECT_EQ(bLoaded, !loader.IsAborted()) << "cut at " << uCut;
        // Unloading must work after a refused load too, whatever part of the scene was made by
        // then.
        loader.UnloadScene();
        EXPECT_FALSE(Vision::World.HasScene()) << "cut at " << uCut;
        // The nodes are deleted in each round, as TearDown does at the end, so that they do not
        // pile up over the cuts. Clearing the children's flags first keeps them from being deleted
        // twice.
        for (CNode* pAlive : CNode::Alive())
            for (CNode* pChild : pAlive->m_Children)
                pChild->m_bTopLevel = false;
        CNode::DeleteTopLevel();
    }
    EXPECT_TRUE(CNode::Alive().empty());
}

TEST_F(CSceneLoaderTest, LoadWorldWithAFileUnloadsAndLoadsAtOnce)
{
    VisSceneWriter writer;
    writer.AddZone("Field", VisVector_cl(-1, -1, -1), VisVector_cl(1, 1, 1));
    m_Data.Write("Field.vscene", writer.GetBytes());
    EXPECT_TRUE(Vision::World.LoadWorld("Field.vscene"));
    // Loading the same file again replaces the scene instead of adding to it, which is why there
    // is one zone below and not two.
    EXPECT_TRUE(Vision::World.LoadWorld("Field.vscene"));
    EXPECT_EQ(Vision::World.GetSceneZoneCount(), 1);
    // The old scene is unloaded before the new file is found to be missing, so a failed call
    // leaves no scene at all.
    EXPECT_FALSE(Vision::World.LoadWorld("None.vscene"));
    EXPECT_FALSE(Vision::World.HasScene());
    // With no file name there is nothing to load, and the call still counts as a success.
    EXPECT_TRUE(Vision::World.LoadWorld(nullptr));
}

TEST_F(CSceneLoaderTest, SunGlaresComeAndGoWithTheStaticWorld)
{
    VisSceneWriter writer;
    // The first flag asks for a shadow map and the second, left out here, for a corona. The sun's
    // light has them the other way round, so mixing up the two would show in both lights.
    writer.AddLight("PlaneShadow", VisLightSource_cl::LIGHT_TYPE_DIRECTIONAL, VisVector_cl(0.3f, 0.2f, -1.0f), true);
    writer.AddLight("Sun", VisLightSource_cl::LIGHT_TYPE_DIRECTIONAL, VisVector_cl(0.3f, -0.8f, 0.5f), false, true);
    writer.AddSunGlare(VisVector_cl(0.3f, -0.8f, 0.5f));
    writer.AddSunGlare(VisVector_cl(0.0f, 0.0f, 1.0f));
    m_Data.Write("Sky.vscene", writer.GetBytes());
    VSceneLoader loader;
    ASSERT_TRUE(loader.LoadScene("Sky.vscene")) << loader.GetLastError();
    ASSERT_EQ(VisSunGlareManager_cl::GetGlareCount(), 2);
    const VisSunGlare_cl* pSun = VisSunGlareManager_cl::GetGlare(0);
    EXPECT_FLOAT_EQ(pSun->GetDirection()[1], -0.8f);
    // The direction has four components; the fourth is 1, although the scene gives only three.
    EXPECT_FLOAT_EQ(pSun->GetDirection()[3], 1.0f);
    EXPECT_EQ(pSun->GetAimCount(), 0);
    // Two glares take the indices 0 and 1; the index behind them gives null.
    EXPECT_EQ(VisSunGlareManager_cl::GetGlare(2), nullptr);
    ASSERT_EQ(VisLightSource_cl::GetLightCount(), 2);
    // The shadow's light has its shadow map and no corona; the sun's light the other way round.
    const VisLightSource_cl* pShadow = VisLightSource_cl::SearchLight("PlaneShadow");
    const VisLightSource_cl* pCorona = VisLightSource_cl::SearchLight("Sun");
    ASSERT_TRUE(pShadow && pCorona);
    EXPECT_TRUE(pShadow->GetShadowMapComponent() != nullptr && !pShadow->HasCorona());
    EXPECT_TRUE(pCorona->GetShadowMapComponent() == nullptr && pCorona->HasCorona());
    loader.UnloadScene();
    EXPECT_EQ(VisSunGlareManager_cl::GetGlareCount(), 0);
    EXPECT_EQ(VisLightSource_cl::GetLightCount(), 0);
}

TEST_F(CSceneLoaderTest, AStaticWorldWrittenBeforeSunGlaresHasNone)
{
    // A static world of one water, its chunk cut before the sun glares' count.
    VisSceneWriter writer;
    writer.AddPlanarWater(VisVector_cl(0, 0, 2), 100.0f, 100.0f);
    std::vector<uint8_t> vBytes = writer.GetBytes();
    ASSERT_GT(vBytes.size(), 16u);
    // With no glares added their count is the last four bytes of the file, so dropping these
    // leaves a chunk that ends right after the water.
    vBytes.resize(vBytes.size() - 4);
    // The 8-byte file header and the chunk's 4-byte id come first, so byte 12 is the lowest byte
    // of the size. Changing it alone is enough as long as it is at least 4; below that the
    // subtraction would have to borrow from the next byte. Without this step the chunk would claim
    // more bytes than the file has.
    vBytes[12] = static_cast<uint8_t>(vBytes[12] - 4); // the chunk's size, little-endian
    m_Data.Write("Old.vscene", vBytes);
    VSceneLoader loader;
    ASSERT_TRUE(loader.LoadScene("Old.vscene")) << loader.GetLastError();
    EXPECT_EQ(VisSunGlareManager_cl::GetGlareCount(), 0);
    loader.UnloadScene();

    // A glare that points nowhere stops the load.
    VisSceneWriter bad;
    bad.AddSunGlare(VisVector_cl(std::numeric_limits<float>::quiet_NaN(), 0.0f, 1.0f));
    m_Data.Write("Bad.vscene", bad.GetBytes());
    VSceneLoader badLoader;
    EXPECT_FALSE(badLoader.LoadScene("Bad.vscene"));
    EXPECT_NE(badLoader.GetLastError().find("not finite"), std::string::npos)
        << badLoader.GetLastError();
    EXPECT_EQ(VisSunGlareManager_cl::GetGlareCount(), 0);
    badLoader.UnloadScene();
}

// A static mesh the scene names by a key is placed, found by its key and met by line traces on
// its triangles (not its box); one whose model is missing is left out and the load goes on; all
// of them go with the scene.
TEST_F(CSceneLoaderTest, KeyedStaticMeshesAreFoundByKeyAndTracedOnTheirTriangles)
{
    // A ramp 100 by 100 from height 0 at x 0 to height 50 at x 100.
    VisModelData_t ramp;
    ramp.m_bHasBoundingBox = true;
    ramp.m_afBoxMax[0] = ramp.m_afBoxMax[1] = 100.0f;
    ramp.m_afBoxMax[2] = 50.0f;
    ramp.m_Surfaces = {{"Ground", "", ""}};
    // Bit 0 of i sets x and the height with it, bit 1 sets y: vertex 1 is (100, 0, 50), vertex 2
    // is (0, 100, 0) and vertex 3 is (100, 100, 50).
    for (int i = 0; i < 4; ++i)
    {
        VisModelVertex_t vertex;
        vertex.m_afPosition[0] = (i & 1) ? 100.0f : 0.0f;
        vertex.m_afPosition[1] = (i & 2) ? 100.0f : 0.0f;
        vertex.m_afPosition[2] = (i & 1) ? 50.0f : 0.0f;
        ramp.m_Vertices.push_back(vertex);
    }
    // The two triangles share the edge from vertex 1 to vertex 2, and both run counter-clockwise
    // seen from above.
    ramp.m_Indices = {0, 1, 2, 2, 1, 3};
    VisModelSubmesh_t submesh;
    // The one submesh covers both triangles, and its box reaches as far as the model's.
    submesh.m_uIndexCount = 6;
    std::copy(ramp.m_afBoxMax, ramp.m_afBoxMax + 3, submesh.m_afBoxMax);
    ramp.m_Submeshes.push_back(submesh);
    m_Data.Write("Ramp.model", VisModelFile::Write(ramp));

    VisSceneWriter writer;
    // Placed here, the ramp runs from x 1000 to 1100 and from height 10 to 60.
    writer.AddKeyedStaticMesh("Ground", "Ramp.model", VisVector_cl(1000.0f, 0.0f, 10.0f));
    writer.AddKeyedStaticMesh("Lost", "Missing.model", VisVector_cl());
    m_Data.Write("Keyed.vscene", writer.GetBytes());
    VSceneLoader loader;
    ASSERT_TRUE(loader.LoadScene("Keyed.vscene")) << loader.GetLastError();
    // Only the mesh whose model was found is counted; the other leaves no instance and no key
    // behind.
    EXPECT_EQ(Vision::World.GetSceneStaticMeshInstanceCount(), 1);
    EXPECT_EQ(VisStaticMeshInstance_cl::SearchByKey("Lost"), nullptr);
    EXPECT_EQ(VisStaticMeshInstance_cl::SearchByKey(""), nullptr);
    VisStaticMeshInstance_cl* pGround = VisStaticMeshInstance_cl::SearchByKey("Ground");
    ASSERT_NE(pGround, nullptr);
    ASSERT_EQ(pGround->GetSubmeshInstanceCount(), 1);
    EXPECT_EQ(pGround->GetSubmeshInstance(0)->GetVisibilityZone(), nullptr) << "not drawn";

    VisStaticGeometryInstanceCollection_cl ground;
    // The collection is given room before its first entry; the check below asks for at least that
    // much, not for an exact size.
    ground.EnsureSize(1, 1024);
    EXPECT_GE(ground.GetCapacity(), 1024);
    ground.AppendEntry(pGround->GetSubmeshInstance(0));
    // Straight down at x 1050 the ramp is 25 + 10 high; its box's top (60) is no hit.
    VisVector_cl vTouch;
    // Local x and y are both 50 here, which lies exactly on the edge the two triangles share. A
    // hit on that edge has to count, or the ramp would have a gap along its diagonal.
    ASSERT_TRUE(ground.TraceLine(VisVector_cl(1050.0f, 50.0f, 100.0f), VisVector_cl(1050.0f, 50.0f, -100.0f), &vTouch));
    EXPECT_NEAR(vTouch.z, 35.0f, 1e-3f);
    EXPECT_NEAR(vTouch.x, 1050.0f, 1e-3f);
    // A line that ends above the ramp, and one beside it, meet nothing.
    EXPECT_FALSE(ground.TraceLine(VisVector_cl(1050.0f, 50.0f, 100.0f), VisVector_cl(1050.0f, 50.0f, 40.0f), nullptr));
    // The trace before this one ends at height 40, 5 above the ramp but inside its box. This one
    // runs past the ramp's end at x 1100. Neither asks for the touch point, so null is passed.
    EXPECT_FALSE(ground.TraceLine(VisVector_cl(1150.0f, 50.0f, 100.0f), VisVector_cl(1150.0f, 50.0f, -100.0f), nullptr));

    loader.UnloadScene();
    EXPECT_EQ(VisStaticMeshInstance_cl::SearchByKey("Ground"), nullptr);
    EXPECT_EQ(Vision::World.GetSceneStaticMeshInstanceCount(), 0);
}

// A terrain of its own heights takes each sector's samples in the order written; one whose
// samples the chunk cannot hold, or with a sample that is no height it takes, stops the load and
// makes no terrain.
TEST_F(CSceneLoaderTest, ATerrainOfHeightSamplesTakesThemSectorBySectorOrStopsTheLoad)
{
    // Two by one sectors of 100 with 3 samples a side: the first sector's samples 0 to 8, the
    // second's 100 to 108, above a base of 5.
    std::vector<float> heights;
    for (float fFirst : {0.0f, 100.0f})
        for (int i = 0; i < 9; ++i)
            heights.push_back(fFirst + static_cast<float>(i));
    // The same scene is written around whichever samples are given. The water stands behind the
    // terrain, so it is found only when the reader consumes exactly the bytes the samples take.
    const auto write = [&](const std::vector<float>& samples) {
        VisSceneWriter writer;
        writer.SetTerrainHeights(VisVector_cl(0, 0, 5), 100.0f, 2, 1, 3, samples, "Sea/Terrain.vtc");
        writer.AddPlanarWater(VisVector_cl(0, 0, 0), 100.0f, 100.0f);
        m_Data.Write("Sea.vscene", writer.GetBytes());
    };
    write(heights);
    VSceneLoader loader;
    ASSERT_TRUE(loader.LoadScene("Sea.vscene")) << loader.GetLastError();
    ASSERT_EQ(VTerrainManager::GetTerrainCount(), 1);
    const VTerrain* pTerrain = VTerrainManager::GetTerrain(0);
    EXPECT_EQ(pTerrain->GetConfig().m_sFileName, "Sea/Terrain.vtc");
    // Samples lie 100 / 2 = 50 apart and run along x first, so (50, 100) is row 2, column 1:
    // sample 2 x 3 + 1 = 7. The heights are those written, without the base of 5.
    const struct
    {
        int m_iSectorX, m_iSectorY;
        float m_fX, m_fY, m_fHeight;
    } points[] = {{0, 0, 0, 0, 0}, {0, 0, 100, 0, 2}, {0, 0, 50, 100, 7}, {1, 0, 0, 0, 100}, {1, 0, 100, 100, 108}};
    for (const auto& point : points)
        EXPECT_EQ(pTerrain->GetSector(point.m_iSectorX, point.m_iSectorY)->GetHeightAtRelPos(point.m_fX, point.m_fY),
                  point.m_fHeight);
    EXPECT_EQ(pTerrain->GetSector(1, 0)->GetMinHeight(), 100.0f);
    EXPECT_EQ(pTerrain->GetSector(1, 0)->GetMaxHeight(), 108.0f);
    EXPECT_EQ(VisMirrorManager_cl::GetMirrorCount(), 1) << "the water after the samples";
    loader.UnloadScene();

    std::vector<float> notFinite = heights;
    // Index 10 is the second sample of the second sector, so the first sector's samples are all
    // good when the fault is met.
    notFinite[10] = std::numeric_limits<float>::quiet_NaN();
    std::vector<float> tooHigh = heights;
    tooHigh[3] = 2.0e6f;
    const struct
    {
        std::vector<float> m_Samples;
        // The first case declares 2 x 1 sectors of 3 x 3 samples, 18 in all, but supplies none.
        // The other two have the right number with one bad value among them.
        const char* m_szFault;
    } faults[] = {{{}, "the terrain's 18 height samples do not fit the chunk's"},
                  {notFinite, "a number is not finite"},
                  {tooHigh, "the terrain's height sample 3 is not a height within 1000000 of its origin"}};
    for (const auto& fault : faults)
    {
        write(fault.m_Samples);
        VSceneLoader bad;
        EXPECT_FALSE(bad.LoadScene("Sea.vscene"));
        EXPECT_NE(bad.GetLastError().find(fault.m_szFault), std::string::npos) << bad.GetLastError();
        // Checked before the unload: a refused terrain is not left half made until the scene goes.
        EXPECT_EQ(VTerrainManager::GetTerrainCount(), 0);
        bad.UnloadScene();
    }
}
