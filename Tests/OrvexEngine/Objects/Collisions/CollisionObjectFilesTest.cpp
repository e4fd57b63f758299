/*
 * Checks the binary form of hierarchical collision objects in both directions: bytes from objects,
 * and objects from bytes. A small byte builder composes records by hand, and memory streams or
 * files in the fixture's data folder carry them to the serializer. A record runs in a fixed order:
 * a header of three integers, (kind, count) pairs for the box tables, the boxes, (node count,
 * level) pairs, then the nodes. Whole objects are compared by walking level, parent and node,
 * while damaged records go through one parameterised test that expects null and a report. The last
 * tests cover lists, which are a count followed by records, and the limits on what one list may
 * hold.
 */
#include "OrvexEngine/Implementation/Objects/Collisions/CollisionObjectSerializatorVisionImpl.h"
#include "OrvexEngine/Implementation/Objects/Collisions/CollisionObjectsBuilderVisionImpl.h"
#include "OrvexEngine/Implementation/Objects/Model3DImpl.h"
#include "Platform/Vision/Resources/VisMesh.h"
#include "OrvexEngine/Interface/Objects/Collisions/Aabb3dObject.h"
#include "OrvexEngine/Interface/Objects/Collisions/BoundingVolume.h"
#include "OrvexEngine/Interface/Objects/Collisions/Obb3dObject.h"
#include "OrvexEngine/Interface/Objects/Model3D.h"
#include "Platform/Vision/VisFileStream.h"
#include "Tests/OrvexEngine/Objects/Collisions/CollisionTestSupport.h"
#include "Tests/OrvexEngine/Objects/ModelFixture.h"
#include "Tests/Support/MemoryFileStreams.h"
#include "Tests/Support/ParamName.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace CollisionTest;
typedef CCollisionObjectSerializatorVisionImpl CSerializator;
// The loader, the builder and the copy return raw pointers that the caller owns, so the tests wrap
// each result at once.
typedef std::unique_ptr<CHierarchicalCollisionObject3d> TObject;

// Little-endian record bytes written by hand.
class CBytes
{
public:
    // Appends the low byte first, so 16 becomes 10 00 00 00 in hex. The shift works on the
    // unsigned value, which gives negative numbers defined bytes: -1 becomes four times FF.
    CBytes& I(int32_t i)
    {
        for (int b = 0; b < 4; ++b)
            m_v.push_back(static_cast<uint8_t>(static_cast<uint32_t>(i) >> (8 * b)));
        return *this;
    }
    CBytes& F(float f)
    {
        int32_t i;
        // Copies the bit pattern instead of converting the value, so 1.0f goes out as 00 00 80 3F
        // and a NaN or an infinity reaches the record intact.
        std::memcpy(&i, &f, 4);
        return I(i);
    }
    // A vector takes four floats, 16 bytes, in a record. The w of 1 has to match what the
    // serializer writes, because some tests compare whole records byte for byte.
    CBytes& Vec(float x, float y, float z, float w = 1.0f) { return F(x).F(y).F(z).F(w); }
    CBytes& Aabb(float x0, float y0, float z0, float x1, float y1, float z1) { return Vec(x0, y0, z0).Vec(x1, y1, z1); }
    // A node with the volumes given as (kind, index) pairs; a count of its own when given.
    CBytes& Node(std::vector<std::pair<int32_t, int32_t>> volumes, int32_t iParent, int32_t iCount = INT32_MIN)
    {
        // INT32_MIN stands for "count the pairs", which leaves -1 and 17 free to be written as
        // wrong counts. The slots below follow the real pairs whatever count is written here.
        I(iCount == INT32_MIN ? static_cast<int32_t>(volumes.size()) : iCount);
        // A node has 16 volume slots whether they are used or not, with (0, 0) in the unused ones.
        // Its size is therefore fixed: 4 bytes of count, 16 x 8 of slots and 4 of parent make 136.
        for (int k = 0; k < 16; ++k)
        {
            const bool bUsed = k < static_cast<int>(volumes.size());
            I(bUsed ? volumes[static_cast<size_t>(k)].first : 0).I(bUsed ? volumes[static_cast<size_t>(k)].second : 0);
        }
        return I(iParent);
    }
    std::vector<uint8_t> m_v;
};

// The sample record: two axis-aligned boxes, a root and two children.
CBytes GoodRecord()
{
    // The root box spans -5 to 5 and the other two are its halves on either side of x = 0. The
    // record is 12 + 8 + 3 x 32 + 2 x 8 + 3 x 136 = 540 bytes long, which the cut records below
    // depend on.
    CBytes b;
    b.I(1).I(2).I(16);  // one table, two levels
    b.I(1).I(3);        // three axis-aligned boxes
    b.Aabb(-5, -5, -5, 5, 5, 5).Aabb(-5, -5, -5, 0, 5, 5).Aabb(0, -5, -5, 5, 5, 5);
    // One (node count, level) pair for each level: one node on level 0, two on level 1.
    b.I(1).I(0).I(2).I(1);
    // A root has the parent -1. The parent of a deeper node is an index into the level above, so
    // both children name 0.
    b.Node({{1, 0}}, -1);
    b.Node({{1, 1}}, 0).Node({{1, 2}}, 0);
    return b;
}

using TestSupport::CMemoryInStream;
using TestSupport::CMemoryOutStream;

// A failed write fails the test but does not stop it; the caller then gets the bytes written up to
// that point.
std::vector<uint8_t> Record(CCollisionalObject3d& object)
{
    CMemoryOutStream stream;
    EXPECT_TRUE(CSerializator::WriteObject(&object, stream));
    return stream.m_vBytes;
}

// The stream ends with this function while the object lives on in the caller. The default scale of
// 1 leaves the boxes as they are in the record.
TObject Read(const std::vector<uint8_t>& vBytes, const OrvexVector3f& vScale = V(1, 1, 1))
{
    CMemoryInStream stream(vBytes);
    return TObject(CSerializator::LoadObjectFromStream(stream, vScale, "memory"));
}

// Exact comparison is intended: saving and loading copies the floats bit for bit, so no tolerance
// is needed.
void ExpectSameVector(const OrvexVector3f& a, const OrvexVector3f& b)
{
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.z, b.z);
    EXPECT_EQ(a.w, b.w);
}

// Same levels, nodes, parents and boxes, with x scaled by fScaleX in the second.
void ExpectSameObject(CCollisionalObject3d& a, CCollisionalObject3d& b, float fScaleX = 1.0f)
{
    // An ASSERT here leaves only this helper and the calling test goes on. It also keeps the loops
    // below from indexing levels, nodes or volumes that b does not have.
    ASSERT_EQ(a.GetLodCount(), b.GetLodCount());
    // The number of nodes on the level above, which is how many parents have to be asked for
    // children. Level 0 is asked once, with the parent -1.
    int iParents = 1;
    for (int l = 0; l < a.GetLodCount(); ++l)
    {
        int iTotal = 0;
        for (int p = 0; p < iParents; ++p)
        {
            const int iParent = l == 0 ? -1 : p;
            ASSERT_EQ(a.GetNodesCount(l, iParent), b.GetNodesCount(l, iParent)) << "level " << l << " parent " << p;
            // The first index is compared only for parents with children, as it locates nothing
            // for a parent without them.
            if (l > 0 && a.GetNodesCount(l, iParent) > 0)
            {
                EXPECT_EQ(a.GetFirstNodeGlobalIdx(l, iParent), b.GetFirstNodeGlobalIdx(l, iParent));
            }
            for (int n = 0; n < a.GetNodesCount(l, iParent); ++n)
            {
                CBoundingVolumeSet* pA = a.GetLocalBoundingVolumes(l, iParent, n);
                CBoundingVolumeSet* pB = b.GetLocalBoundingVolumes(l, iParent, n);
                ASSERT_EQ(pA->GetCount(), pB->GetCount());
                for (int v = 0; v < pA->GetCount(); ++v)
                {
                    ASSERT_EQ(pA->Get(v)->GetType(), pB->Get(v)->GetType());
                    if (pA->Get(v)->GetType() == BV_AABB)
                    {
                        // A copy, so that scaling the expected corners leaves object a unchanged.
                        // The factors used here, 1 and 2, multiply a float without rounding, so
                        // the comparison can stay exact.
                        OrvexAabb3d box = static_cast<const CAabb3dBoundingVolume*>(pA->Get(v))->GetBox();
                        box.m_vMin.x *= fScaleX;
                        box.m_vMax.x *= fScaleX;
                        const OrvexAabb3d& other = static_cast<const CAabb3dBoundingVolume*>(pB->Get(v))->GetBox();
                        ExpectSameVector(box.m_vMin, other.m_vMin);
                        ExpectSameVector(box.m_vMax, other.m_vMax);
                    }
                    else
                    {
                        // Each type other than BV_AABB is taken to be an oriented box; a new
                        // volume type in these objects would need a branch of its own.
                        OrvexObb3d box = static_cast<const CObb3dBoundingVolume*>(pA->Get(v))->GetBox();
                        box.m_vMin.x *= fScaleX;
                        box.m_vMax.x *= fScaleX;
                        box.m_vPosition.x *= fScaleX;
                        const OrvexObb3d& other = static_cast<const CObb3dBoundingVolume*>(pB->Get(v))->GetBox();
                        ExpectSameVector(box.m_vMin, other.m_vMin);
                        ExpectSameVector(box.m_vMax, other.m_vMax);
                        ExpectSameVector(box.m_vPosition, other.m_vPosition);
                        // The orientation is compared unscaled: a scale on loading changes the
                        // corners and the position but not the axes.
                        for (int e = 0; e < 9; ++e)
                            EXPECT_EQ(box.m_mOrientation.m_f[e], other.m_mOrientation.m_f[e]);
                    }
                }
            }
            iTotal += a.GetNodesCount(l, iParent);
        }
        // The children counted on this level are the parents of the next. For the good record this
        // goes from 1 to 2.
        iParents = iTotal;
    }
}

// Files in a data folder of the test's own, with the sample models.
class CCollisionObjectFilesTest : public CModelFixture
{
protected:
    // Builds with an arity of 8 and a root cube around the origin. iLevels is an upper limit: the
    // plane asked for with 3 levels comes back with 2. The model is destroyed on return, while the
    // built object is handed on.
    TObject BuildPlane(int iLevels = 3, bool bFit = true)
    {
        CModel3D model("Models/Plane.model");
        CCollisionObjectsBuilderVisionImpl builder;
        VisCollisionMesh_cl* pGeometry = model.GetImpl()->GetMesh()->GetCollisionMesh(true, true);
        return TObject(builder.BuildFromMesh(pGeometry, 8, iLevels, bFit, false));
    }

    // Its paths lead into the same folder as m_Data, so a test can save through the tool and look
    // at the raw bytes through m_Data.
    CCollisionObjectsTool m_Tool;
};

TEST_F(CCollisionObjectFilesTest, ABuiltObjectComesBackTheSame)
{
    TObject pObject = BuildPlane();
    ASSERT_NE(pObject, nullptr);
    ASSERT_EQ(pObject->GetLodCount(), 2);
    ASSERT_TRUE(m_Tool.SaveObject(pObject.get(), "Collision/Plane.col"));
    TObject pRead(m_Tool.LoadObject("Collision/Plane.col", V(1, 1, 1)));
    ASSERT_NE(pRead, nullptr);
    ExpectSameObject(*pObject, *pRead);
    // The file is what the object gives: the root's box, then the children's oriented boxes.
    const std::vector<uint8_t> vFile = m_Data.Read("Collision/Plane.col");
    EXPECT_EQ(vFile, Record(*pObject));
}

TEST_F(CCollisionObjectFilesTest, ScalingOnLoadMultipliesCornersAndPositionsOnly)
{
    TObject pObject = BuildPlane(3, true);
    ASSERT_TRUE(m_Tool.SaveObject(pObject.get(), "Plane.col"));
    TObject pRead(m_Tool.LoadObject("Plane.col", V(2, 1, 1)));
    ASSERT_NE(pRead, nullptr);
    ExpectSameObject(*pObject, *pRead, 2.0f);
}

TEST_F(CCollisionObjectFilesTest, AListComesBackInOrderAndACutListKeepsWhatWasRead)
{
    CCollisionObjectsList list;
    // release() gives the object up to the list; keeping the unique_ptr as well would leave two
    // owners.
    list.AddObject(BuildPlane(1).release());
    list.AddObject(BuildPlane(3).release());
    CSerializator serializator;
    list.AddObject(serializator.CopyObject(list.GetObject(1), true));
    ASSERT_TRUE(m_Tool.SaveObjects(list, "planes.col"));
    CCollisionObjectsList read;
    ASSERT_TRUE(m_Tool.LoadObjects(read, "planes.col"));
    ASSERT_EQ(read.GetObjectsCount(), 3);
    for (int i = 0; i < 3; ++i)
        ExpectSameObject(*list.GetObject(i), *read.GetObject(i));

    std::vector<uint8_t> vCut = m_Data.Read("planes.col");
    // The last 20 bytes belong to the last node of the third record, since a node takes 136. The
    // first two records stay whole, so the load reports failure and still leaves two objects in
    // the list.
    vCut.resize(vCut.size() - 20);
    m_Data.Write("cut.col", vCut);
    CCollisionObjectsList partial;
    EXPECT_FALSE(m_Tool.LoadObjects(partial, "cut.col"));
    EXPECT_EQ(partial.GetObjectsCount(), 2);
}

TEST_F(CCollisionObjectFilesTest, AMissingFileGivesNothing)
{
    EXPECT_EQ(m_Tool.LoadObject("none.col", V(1, 1, 1)), nullptr);
    CCollisionObjectsList list;
    EXPECT_FALSE(m_Tool.LoadObjects(list, "none.col"));
}

TEST_F(CCollisionObjectFilesTest, AFileLargerThanTheLimitIsRefused)
{
    // A valid record stands at the front and zeros fill the rest, so the size is the only reason
    // for the refusal.
    std::vector<uint8_t> vHuge = GoodRecord().m_v;
    vHuge.resize(static_cast<size_t>(CSerializator::kMaxFileBytes) + 1, 0);
    m_Data.Write("huge.col", vHuge);
    CReportCapture reports;
    EXPECT_EQ(m_Tool.LoadObject("huge.col", V(1, 1, 1)), nullptr);
    EXPECT_TRUE(reports.Contains("more than a collision file may hold"));
}

TEST(CollisionObjectRecordTest, AnObjectOfAxisAlignedBoxesHasOneTable)
{
    CAabb3dObject object(V(-1, -2, -3), V(1, 2, 3));
    CBytes expected;
    // In order: one table, one level and 16 slots; kind 1 with one box; the box; one node on level
    // 0; the node naming box 0 of kind 1. Together 12 + 8 + 32 + 8 + 136 = 196 bytes.
    expected.I(1).I(1).I(16).I(1).I(1).Aabb(-1, -2, -3, 1, 2, 3).I(1).I(0).Node({{1, 0}}, -1);
    EXPECT_EQ(Record(object), expected.m_v);
}

TEST(CollisionObjectRecordTest, AnOrientedBoxObjectWritesItsCubeAndItsBox)
{
    const OrvexMatrix3x3 mTurn = Rotation(V(0, 0, 1), 0.5f);
    CObb3dObject object(V(-1, -2, -3), V(1, 2, 3), V(4, 0, 0), mTurn);
    const std::vector<uint8_t> vBytes = Record(object);
    // Oriented table first, then the axis-aligned one.
    CBytes header;
    // Two tables, two levels and 16 slots, then kind 2 with one box and kind 1 with one box.
    header.I(2).I(2).I(16).I(2).I(1).I(1).I(1);
    // Has to come before std::equal, which reads as many bytes from vBytes as the header has
    // without checking its length.
    ASSERT_GE(vBytes.size(), header.m_v.size());
    EXPECT_TRUE(std::equal(header.m_v.begin(), header.m_v.end(), vBytes.begin()));
    // The header, two table pairs, an oriented box of 84 bytes (two corners, nine orientation
    // floats, a position), an axis-aligned box of 32, two level pairs and two nodes: 432 bytes.
    EXPECT_EQ(vBytes.size(), 12u + 16u + 84u + 32u + 16u + 2u * 136u);
    TObject pRead = Read(vBytes);
    ASSERT_NE(pRead, nullptr);
    ExpectSameObject(object, *pRead);
}

TEST(CollisionObjectRecordTest, AnObjectWithoutLevelsIsItsHeader)
{
    CCollisionObjectSerializatorVisionImpl::CInternalCollisionalObject3d empty;
    CBytes expected;
    // The slot count of 16 is written even when there are no nodes. Such a record is valid: it
    // reads as an object with no levels, whereas a refused record gives null.
    expected.I(0).I(0).I(16);
    EXPECT_EQ(Record(empty), expected.m_v);
    TObject pRead = Read(expected.m_v);
    ASSERT_NE(pRead, nullptr);
    EXPECT_EQ(pRead->GetLodCount(), 0);
}

TEST(CollisionObjectRecordTest, ANodeWithoutVolumesStillJoinsItsParent)
{
    CBytes b;
    b.I(1).I(2).I(16).I(1).I(1).Aabb(0, 0, 0, 1, 1, 1);
    b.I(1).I(0).I(2).I(1);
    // The empty node comes first among the children. If it were dropped, its sibling would move
    // from index 1 to index 0 and the child count would be 1.
    b.Node({{1, 0}}, -1).Node({}, 0).Node({{1, 0}}, 0);
    TObject pRead = Read(b.m_v);
    ASSERT_NE(pRead, nullptr);
    EXPECT_EQ(pRead->GetNodesCount(1, 0), 2);
    EXPECT_EQ(pRead->GetLocalBoundingVolumes(1, 0, 0)->GetCount(), 0);
    EXPECT_EQ(pRead->GetLocalBoundingVolumes(1, 0, 1)->GetCount(), 1);
}

TEST(CollisionObjectRecordTest, AnUnknownTableKindIsReportedAndPassedOver)
{
    CBytes b;
    // Kind 3 claims 99 entries but has no box data in the record. The reader has to go straight on
    // to the boxes of kind 1; skipping any bytes for the unknown table would misplace everything
    // after it.
    b.I(2).I(1).I(16).I(3).I(99).I(1).I(1).Aabb(0, 0, 0, 1, 1, 1).I(1).I(0).Node({{1, 0}}, -1);
    CReportCapture reports;
    TObject pRead = Read(b.m_v);
    ASSERT_NE(pRead, nullptr);
    EXPECT_TRUE(reports.Contains("Not implemented yet"));
    EXPECT_EQ(pRead->GetLocalBoundingVolumes(0, -1, 0)->GetCount(), 1);
}

TEST(CollisionObjectRecordTest, TheLastEntryOfAKindSetsItsCount)
{
    CBytes b;
    // Kind 1 is listed twice, with 5 and then 1, and a single box follows. The record reads only
    // if the count is 1; 5, or the sum 6, would ask for more boxes than there are.
    b.I(2).I(1).I(16).I(1).I(5).I(1).I(1).Aabb(0, 0, 0, 1, 1, 1).I(1).I(0).Node({{1, 0}}, -1);
    EXPECT_NE(Read(b.m_v), nullptr);
}

TEST(CollisionObjectRecordTest, AVolumeOfAnUnknownKindIsPassedOver)
{
    CBytes b;
    // The node names two volumes, the first of the unknown kind 4. That one is dropped with a
    // report and the known box is kept, so the count falls from 2 to 1.
    b.I(1).I(1).I(16).I(1).I(1).Aabb(0, 0, 0, 1, 1, 1).I(1).I(0).Node({{4, 0}, {1, 0}}, -1);
    CReportCapture reports;
    TObject pRead = Read(b.m_v);
    ASSERT_NE(pRead, nullptr);
    EXPECT_TRUE(reports.Contains("Not implemented yet"));
    EXPECT_EQ(pRead->GetLocalBoundingVolumes(0, -1, 0)->GetCount(), 1);
}

TEST(CollisionObjectRecordTest, FailedWritesAreFailures)
{
    CAabb3dObject object(V(-1, -2, -3), V(1, 2, 3));
    CMemoryOutStream full;
    // Room for the 12-byte header and one 8-byte table pair, so the write fails part of the way
    // through a 196-byte record.
    full.m_uRoom = 20;
    EXPECT_FALSE(CSerializator::WriteObject(&object, full));
    CCollisionObjectsList list;
    CMemoryOutStream listFull;
    // Even an empty list begins with its 4-byte count, which does not fit into 2 bytes.
    listFull.m_uRoom = 2;
    EXPECT_FALSE(CSerializator::SaveObjectsToStream(list, listFull));
}

TEST(CollisionObjectRecordTest, AnObjectBeyondTheFormatIsNotWritten)
{
    // A node of seventeen volumes.
    CCollisionObjectSerializatorVisionImpl::CInternalCollisionalObject3d object;
    auto* pLod = new CHierarchicalCollisionObject3dImpl::CLod();
    auto* pNode = new CHierarchicalCollisionObject3dImpl::CNode(nullptr, &object);
    for (int i = 0; i < 17; ++i)
        pNode->AddAabb(V(0, 0, 0), V(1, 1, 1));
    pLod->AddNode(pNode);
    object.GetHierarchy()->AddLod(pLod);
    CMemoryOutStream stream;
    CReportCapture reports;
    EXPECT_FALSE(CSerializator::WriteObject(&object, stream));
    // The volume count is checked before the first byte goes out, so a refused object leaves no
    // partial record behind.
    EXPECT_TRUE(stream.m_vBytes.empty());
}

TEST(CollisionObjectRecordTest, CopiesHaveTheSameLevelsAndNodesOrNoVolumesAtAll)
{
    TObject pSource = Read(GoodRecord().m_v);
    ASSERT_NE(pSource, nullptr);
    CSerializator serializator;
    TObject pCopy(serializator.CopyObject(pSource.get(), true));
    ASSERT_NE(pCopy, nullptr);
    ExpectSameObject(*pSource, *pCopy);
    // The copy's boxes are its own.
    pSource.reset();
    EXPECT_EQ(pCopy->GetNodesCount(1, 0), 2);

    CAabb3dObject box(V(0, 0, 0), V(1, 1, 1));
    CReportCapture reports;
    // Without volumes the copy keeps the number of levels but has no nodes in them, and the report
    // says that this way of copying is not implemented.
    TObject pEmpty(serializator.CopyObject(&box, false));
    ASSERT_NE(pEmpty, nullptr);
    EXPECT_EQ(pEmpty->GetLodCount(), 1);
    EXPECT_EQ(pEmpty->GetNodesCount(0, -1), 0);
    EXPECT_TRUE(reports.Contains("Not implemented yet"));
}

TEST(CollisionObjectRecordTest, TheGoodRecordReads)
{
    // The cut records below are shortened forms of this one. That it reads whole shows that they
    // are refused for the cut alone.
    TObject pRead = Read(GoodRecord().m_v);
    ASSERT_NE(pRead, nullptr);
    EXPECT_EQ(pRead->GetLodCount(), 2);
    EXPECT_EQ(pRead->GetNodesCount(1, 0), 2);
}

// Damaged records: each is refused (null), reported, and never read past its tables.
struct SDamaged
{
    const char* m_szName;
    // A plain function pointer, which lambdas without captures convert to. The record is made when
    // its case runs, so the large ones, of several megabytes, are not built while the table is set
    // up.
    std::vector<uint8_t> (*m_pMake)();
    const char* m_szReport;  // a part of the report's text
};

// A record of one box and levels of the node counts given, every node under the first node of
// the level above and without volumes, but for the first node, which names the box
// iFirstVolumes times.
CBytes LevelsOfEmptyNodes(int32_t iFirstVolumes, const std::vector<int32_t>& vCounts)
{
    CBytes b;
    b.I(1).I(static_cast<int32_t>(vCounts.size())).I(16).I(1).I(1).Aabb(0, 0, 0, 1, 1, 1);
    // The level pairs for all levels come before the first node, hence two separate loops over
    // vCounts.
    for (size_t i = 0; i < vCounts.size(); ++i)
        b.I(vCounts[i]).I(static_cast<int32_t>(i));
    for (size_t i = 0; i < vCounts.size(); ++i)
        for (int32_t n = 0; n < vCounts[i]; ++n)
        {
            // The first node repeats the pair (1, 0), naming the single box iFirstVolumes times;
            // the other nodes get an empty list. Values up to 16 fit the slots of a node.
            const std::vector<std::pair<int32_t, int32_t>> volumes(i == 0 && n == 0 ? static_cast<size_t>(iFirstVolumes) : 0,
                                                                   std::make_pair(1, 0));
            b.Node(volumes, i == 0 ? -1 : 0);
        }
    return b;
}

std::vector<uint8_t> Cut(size_t uBytes)
{
    std::vector<uint8_t> v = GoodRecord().m_v;
    // Meant for lengths below the record's 540 bytes; a longer one would pad with zeros instead of
    // cutting.
    v.resize(uBytes);
    return v;
}

// Each case breaks one rule, and its report text shows which check refused it. Cut(8) stops inside
// the 12-byte header, and 12 + 8 + 40 stops 8 bytes into the second box. The box count 0x7FFFFFFF
// times 84 bytes exceeds 32 bits, so the size check must not wrap around. In the volume case empty
// nodes count as one each: 2 + 2 x 32768 = 65538.
const SDamaged DAMAGED[] = {
    {"Empty", [] { return std::vector<uint8_t>(); }, "ends inside the header"},
    {"CutInTheHeader", [] { return Cut(8); }, "ends inside the header"},
    {"CutInTheBoxes", [] { return Cut(12 + 8 + 40); }, "do not fit"},
    {"CutInTheNodes", [] { return Cut(GoodRecord().m_v.size() - 1); }, "do not fit"},
    {"SevenLevels", [] { CBytes b; b.I(0).I(7).I(16); return b.m_v; }, "levels"},
    {"NegativeLevels", [] { CBytes b; b.I(0).I(-1).I(16); return b.m_v; }, "levels"},
    {"NegativeTables", [] { CBytes b; b.I(-2).I(0).I(16); return b.m_v; }, "tables"},
    {"NegativeBoxCount", [] { CBytes b; b.I(1).I(0).I(16).I(1).I(-3); return b.m_v; }, "boxes in a table"},
    {"BoxCountBeyondTheFile", [] { CBytes b; b.I(1).I(0).I(16).I(2).I(0x7FFFFFFF); return b.m_v; }, "do not fit"},
    {"NegativeNodeCount",
     [] { CBytes b; b.I(1).I(1).I(16).I(1).I(1).Aabb(0, 0, 0, 1, 1, 1).I(-1).I(0); return b.m_v; }, "nodes on level"},
    {"NodeCountBeyondTheFile",
     [] { CBytes b; b.I(1).I(1).I(16).I(1).I(1).Aabb(0, 0, 0, 1, 1, 1).I(1000).I(0).Node({{1, 0}}, -1); return b.m_v; },
     "do not fit"},
    {"SeventeenVolumes",
     [] { CBytes b; b.I(1).I(1).I(16).I(1).I(1).Aabb(0, 0, 0, 1, 1, 1).I(1).I(0).Node({{1, 0}}, -1, 17); return b.m_v; },
     "volumes"},
    {"NegativeVolumes",
     [] { CBytes b; b.I(1).I(1).I(16).I(1).I(1).Aabb(0, 0, 0, 1, 1, 1).I(1).I(0).Node({}, -1, -1); return b.m_v; }, "volumes"},
    {"BoxIndexBeyondTheTable",
     [] { CBytes b; b.I(1).I(1).I(16).I(1).I(1).Aabb(0, 0, 0, 1, 1, 1).I(1).I(0).Node({{1, 1}}, -1); return b.m_v; },
     "names box"},
    {"NegativeBoxIndex",
     [] { CBytes b; b.I(1).I(1).I(16).I(1).I(1).Aabb(0, 0, 0, 1, 1, 1).I(1).I(0).Node({{1, -1}}, -1); return b.m_v; },
     "names box"},
    {"OrientedBoxOfAnEmptyTable",
     [] { CBytes b; b.I(1).I(1).I(16).I(1).I(1).Aabb(0, 0, 0, 1, 1, 1).I(1).I(0).Node({{2, 0}}, -1); return b.m_v; },
     "names box"},
    {"ParentOnTheFirstLevel",
     [] { CBytes b; b.I(1).I(1).I(16).I(1).I(1).Aabb(0, 0, 0, 1, 1, 1).I(1).I(0).Node({{1, 0}}, 0); return b.m_v; },
     "names parent"},
    {"ParentBeyondTheLevelAbove",
     [] {
         // Level 0 has one node, so 0 is the only valid parent; the child names 1, the first index
         // past the end.
         CBytes b;
         b.I(1).I(2).I(16).I(1).I(1).Aabb(0, 0, 0, 1, 1, 1).I(1).I(0).I(1).I(1).Node({{1, 0}}, -1).Node({{1, 0}}, 1);
         return b.m_v;
     },
     "names parent"},
    {"NoParentBelowTheFirstLevel",
     [] {
         // The parent -1 is reserved for level 0; on level 1 it would leave the node without a
         // place in the tree.
         CBytes b;
         b.I(1).I(2).I(16).I(1).I(1).Aabb(0, 0, 0, 1, 1, 1).I(1).I(0).I(1).I(1).Node({{1, 0}}, -1).Node({{1, 0}}, -1);
         return b.m_v;
     },
     "names parent"},
    {"ChildrenApartFromTheirParent",
     [] {
         // Levels of 1, 2 and 3 nodes. The parents on the last level read 1, 0, 1, so the children
         // of node 1 are split by a child of node 0. A parent's children are found by a first
         // index and a count, which works only when they lie together.
         CBytes b;
         b.I(1).I(3).I(16).I(1).I(1).Aabb(0, 0, 0, 1, 1, 1).I(1).I(0).I(2).I(1).I(3).I(2);
         b.Node({{1, 0}}, -1).Node({{1, 0}}, 0).Node({{1, 0}}, 0);
         b.Node({{1, 0}}, 1).Node({{1, 0}}, 0).Node({{1, 0}}, 1);
         return b.m_v;
     },
     "after a child of"},
    // Found by fuzzing: a box of not-a-number values read into an object that wrote back other bytes.
    {"NotANumberInABox",
     [] { CBytes b; b.I(1).I(1).I(16).I(1).I(1).Aabb(0, 0, std::nanf(""), 1, 1, 1).I(1).I(0).Node({{1, 0}}, -1); return b.m_v; },
     "not a finite number"},
    // A record is small beside the object it makes: the counts are bounded before it is made.
    {"MoreNodesOnALevelThanATreeHas",
     [] { return LevelsOfEmptyNodes(0, {CSerializator::kMaxNodesPerLevel + 1}).m_v; }, "nodes on level 0 (0 to 32768)"},
    {"MoreVolumesThanAFileMayHold",
     [] { return LevelsOfEmptyNodes(2, {1, CSerializator::kMaxNodesPerLevel, CSerializator::kMaxNodesPerLevel}).m_v; },
     "65538 volumes are more than a file's objects may hold"},
    {"InfiniteCornerOfABox",
     [] { CBytes b; b.I(1).I(1).I(16).I(1).I(1).Aabb(0, 0, 0, 1, HUGE_VALF, 1).I(1).I(0).Node({{1, 0}}, -1); return b.m_v; },
     "not a finite number"},
    {"NotANumberInAnOrientation",
     [] {
         // An oriented box is written as two corners, nine orientation floats and a position. The
         // NaN is the fifth of the nine, the middle of the diagonal, so checking only the corners
         // and the position would miss it.
         CBytes b;
         b.I(1).I(1).I(16).I(2).I(1).Vec(-1, -1, -1).Vec(1, 1, 1);
         b.F(1).F(0).F(0).F(0).F(std::nanf("")).F(0).F(0).F(0).F(1).Vec(0, 0, 0);
         b.I(1).I(0).Node({{2, 0}}, -1);
         return b.m_v;
     },
     "not a finite number"},
};

class CDamagedRecordTest : public ::testing::TestWithParam<SDamaged>
{
};

TEST_P(CDamagedRecordTest, IsRefusedAndReported)
{
    // Set up before the read so that it is in place when the reports are made.
    CReportCapture reports;
    EXPECT_EQ(Read(GetParam().m_pMake()), nullptr);
    EXPECT_TRUE(reports.Contains(GetParam().m_szReport)) << "reports: " << reports.Count();
    // The closing report is expected in every case, besides the one naming the particular damage.
    EXPECT_TRUE(reports.Contains("collision object refused"));
}

// SCaseName supplies the names of the cases; gtest requires them to be unique and free of spaces
// and punctuation.
INSTANTIATE_TEST_SUITE_P(CollisionObjectRecordTest, CDamagedRecordTest, ::testing::ValuesIn(DAMAGED), TestSupport::SCaseName());
} // namespace

namespace
{
// A list file of the records given.
std::vector<uint8_t> ListOf(int32_t iCount, const std::vector<std::vector<uint8_t>>& vRecords)
{
    // The count is written as given and not taken from vRecords, so a test can state fewer objects
    // than there are records.
    CBytes b;
    b.I(iCount);
    for (const std::vector<uint8_t>& vRecord : vRecords)
        b.m_v.insert(b.m_v.end(), vRecord.begin(), vRecord.end());
    return b.m_v;
}
} // namespace

// An empty record is 12 bytes and its object some hundred times more: a list holds a bounded
// number of objects, checked before the first is made.
TEST(CollisionObjectListTest, AListOfMoreObjectsThanTheLimitIsRefusedBeforeAnyIsMade)
{
    CBytes empty;
    empty.I(0).I(0).I(16);
    // One record more than the limit. Both passes below use the same records and differ only in
    // the stated count, so the refusal cannot come from missing data.
    const std::vector<std::vector<uint8_t>> vRecords(static_cast<size_t>(CSerializator::kMaxObjectsPerList) + 1, empty.m_v);
    for (int32_t iCount : {CSerializator::kMaxObjectsPerList + 1, CSerializator::kMaxObjectsPerList})
    {
        const std::vector<uint8_t> vList = ListOf(iCount, vRecords);
        CMemoryInStream stream(vList);
        CCollisionObjectsList list;
        CReportCapture reports;
        const bool bRead = CSerializator::LoadObjectsFromStream(stream, list, "memory");
        if (iCount > CSerializator::kMaxObjectsPerList)
        {
            EXPECT_FALSE(bRead);
            EXPECT_EQ(list.GetObjectsCount(), 0);
            EXPECT_TRUE(reports.Contains("16385 objects in a list (0 to 16384)"));
        }
        else
        {
            // At the limit exactly, one 12-byte record is left over behind the last object; the
            // reader stops at the count and still succeeds.
            EXPECT_TRUE(bRead);
            EXPECT_EQ(list.GetObjectsCount(), iCount);
        }
    }
}

// The volumes of all the objects of one list count together: the object that goes beyond them
// is refused, the ones before it stay.
TEST(CollisionObjectListTest, ObjectsBeyondTheFilesVolumesAreRefused)
{
    // Only the first of the 30000 nodes has a volume, but an empty node counts as one, so each
    // record adds 30000. Two records make 60000 and are accepted; the third brings the total to
    // 90000 and is refused. The report numbers objects from 0, which makes the third one object 2.
    const std::vector<uint8_t> vRecord = LevelsOfEmptyNodes(1, {30000}).m_v;
    const std::vector<uint8_t> vList = ListOf(3, {vRecord, vRecord, vRecord});
    CMemoryInStream stream(vList);
    CCollisionObjectsList list;
    CReportCapture reports;
    EXPECT_FALSE(CSerializator::LoadObjectsFromStream(stream, list, "memory"));
    EXPECT_EQ(list.GetObjectsCount(), 2);
    EXPECT_TRUE(reports.Contains("up to object 2 hold 90000 volumes"));
}
