/*
 * Saves collision objects as binary records, builds objects from such records and copies an object
 * in memory. Saving and loading go through a description in which the boxes lie in two tables, and
 * each node names its boxes by kind and index and its parent by its place in the level above.
 * Loading checks a record's counts and references while it fills the description, then counts the
 * volumes and builds the levels from the top down. A list file is an object count followed by the
 * records. WriteObject and ReadObject must keep the same field order and sizes.
 */
#include "OrvexEngine/Implementation/Objects/Collisions/CollisionObjectSerializatorVisionImpl.h"

#include "OrvexEngine/Implementation/Objects/Collisions/HierarchicalCollisionObject3dImpl.h"
#include "OrvexEngine/Interface/Objects/Collisions/BoundingVolume.h"
#include "OrvexEngine/Interface/Objects/Collisions/BoundingVolumeSet.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "Platform/Vision/VisFile.h"
#include "Platform/Vision/VisFileStream.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

namespace
{
typedef CCollisionObjectSerializatorVisionImpl CSerializator;
typedef CSerializator::SCollisionObjectDesc SDesc;
typedef CSerializator::SCollisionNodeDesc SNodeDesc;
typedef CSerializator::SObbRecord SObbRecord;
typedef CHierarchicalCollisionObject3dImpl::CLod CLod;
typedef CHierarchicalCollisionObject3dImpl::CNode CNode;

const int kTableFirstCapacity = 128;
const int kNodesFirstCapacity = 64;
const float kGrowth = 1.5f;
// Both places take text, so the line is passed as a string, not as a number.
const char* const kNotImplemented = "Not implemented yet - file: %s, line %s\n";

// --- Little-endian fields ---

int32_t GetInt32(const uint8_t* p)
{
    // Each byte is widened to unsigned before its shift, so the top byte never shifts into the
    // sign of an int. The result does not depend on the machine's byte order: the bytes 01 02 00
    // 00 give 1 + 2 * 256 = 513.
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                                (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24));
}

float GetFloat(const uint8_t* p)
{
    const uint32_t u = static_cast<uint32_t>(GetInt32(p));
    float f;
    // Copies the bit pattern, which a pointer cast could not do within the aliasing rules. NaN and
    // infinity come through unchanged, so ReadObject tests for them afterwards.
    std::memcpy(&f, &u, 4);
    return f;
}

void PutInt32(std::vector<uint8_t>& bytes, int32_t iValue)
{
    const uint32_t u = static_cast<uint32_t>(iValue);
    // Lowest byte first, as GetInt32 expects: 513 goes out as 01 02 00 00 and -1 as four bytes of
    // FF.
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

void PutFloat(std::vector<uint8_t>& bytes, float fValue)
{
    uint32_t u;
    std::memcpy(&u, &fValue, 4);
    PutInt32(bytes, static_cast<int32_t>(u));
}

// x, y, z, w.
OrvexVector3f GetVector(const uint8_t* p)
{
    OrvexVector3f v(GetFloat(p), GetFloat(p + 4), GetFloat(p + 8));
    v.w = GetFloat(p + 12);
    return v;
}

// The w component is tested as well, since it is read from the file like the others.
bool IsFinite(const OrvexVector3f& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w); }

void PutVector(std::vector<uint8_t>& bytes, const OrvexVector3f& v)
{
    PutFloat(bytes, v.x);
    PutFloat(bytes, v.y);
    PutFloat(bytes, v.z);
    PutFloat(bytes, v.w);
}

// Reads a record's parts from a stream, never past the file's end, and says what went wrong.
class CRecordReader
{
public:
    // Keeps a reference to the stream and the bare name pointer, so both must outlive the reader.
    // A null name becomes an empty one for the reports.
    CRecordReader(IVFileInStream& stream, const char* szDataFile) : m_Stream(stream), m_szDataFile(szDataFile ? szDataFile : "") {}

    // Exactly uBytes bytes, or false (reported) when the file ends first.
    bool Read(uint8_t* pBuffer, size_t uBytes, const char* szWhat)
    {
        // Nothing to read succeeds without touching the stream, even at its end.
        if (uBytes == 0)
            return true;
        if (m_Stream.Read(pBuffer, uBytes) == uBytes)
            return true;
        return Refuse("the file ends inside %s", szWhat);
    }
    bool ReadInt32(int32_t& iValue, const char* szWhat)
    {
        uint8_t ab[4];
        if (!Read(ab, 4, szWhat))
            return false;
        iValue = GetInt32(ab);
        return true;
    }
    // True when the file still holds uCount records of uBytes each.
    bool Holds(int64_t iCount, size_t uBytes, const char* szWhat)
    {
        // Divides the bytes left instead of multiplying the count, so a huge count cannot
        // overflow. With 100 bytes left, one record of 84 bytes fits and two are refused. uBytes
        // must not be 0.
        const int64_t iLeft = m_Stream.GetSize() - m_Stream.GetPos();
        if (iCount >= 0 && iCount <= iLeft / static_cast<int64_t>(uBytes))
            return true;
        return Refuse("%lld %s do not fit in the %lld bytes left", static_cast<long long>(iCount), szWhat,
                      static_cast<long long>(iLeft));
    }

    // The implicit this counts as the first argument, which makes the format the second and its
    // values the third onwards.
    bool Refuse(const char* szFormat, ...) ORVEX_PRINTF_LIKE(2, 3);

private:
    IVFileInStream& m_Stream;
    const char* m_szDataFile;
};

bool CRecordReader::Refuse(const char* szFormat, ...)
{
    char szText[256];
    va_list args;
    va_start(args, szFormat);
    // A longer message is cut to 255 characters and still ends with a zero.
    std::vsnprintf(szText, sizeof(szText), szFormat, args);
    va_end(args);
    ORVEX_REPORT_BAD_INPUT("CCollisionObjectSerializatorVisionImpl::ReadObject", m_szDataFile,
                           "collision object refused: %s", szText);
    // The result is false in every case, so a caller can report and fail in a single return
    // statement.
    return false;
}

// A new global and local volume pair of the volume (axis-aligned or oriented boxes) added to
// the node; other kinds are reported with the line given.
void AddVolumeCopy(CNode* pNode, const CBoundigVolume* pVolume, const char* szLine)
{
    // static_cast checks nothing at run time, so the type has to be compared before each cast.
    if (pVolume && pVolume->GetType() == BV_AABB)
    {
        const OrvexAabb3d& box = static_cast<const CAabb3dBoundingVolume*>(pVolume)->GetBox();
        pNode->AddVolumes(new CAabb3dBoundingVolume(box), new CAabb3dBoundingVolume(box));
    }
    else if (pVolume && pVolume->GetType() == BV_OBB)
    {
        const OrvexObb3d& box = static_cast<const CObb3dBoundingVolume*>(pVolume)->GetBox();
        pNode->AddVolumes(new CObb3dBoundingVolume(box), new CObb3dBoundingVolume(box));
    }
    else
    {
        ORVEX_REPORT("CCollisionObjectSerializatorVisionImpl::CopyObject", kNotImplemented, __FILE__, szLine);
    }
}

int NodesCount(CCollisionalObject3d* pObject, int iLod, int iParent)
{
    // A negative count is taken as 0, so that it cannot lower the running total of nodes that the
    // callers use as the next level's number of parents.
    const int iCount = pObject->GetNodesCount(iLod, iParent);
    return iCount > 0 ? iCount : 0;
}
} // namespace

// Each of the six level lists needs its own pair of first capacity and growth.
CSerializator::SCollisionObjectDesc::SCollisionObjectDesc()
    : m_vObbs(kTableFirstCapacity, kGrowth),
      m_vAabbs(kTableFirstCapacity, kGrowth),
      m_avNodes{{kNodesFirstCapacity, kGrowth}, {kNodesFirstCapacity, kGrowth}, {kNodesFirstCapacity, kGrowth},
                {kNodesFirstCapacity, kGrowth}, {kNodesFirstCapacity, kGrowth}, {kNodesFirstCapacity, kGrowth}}
{
}

// --- Description of an object ---

bool CSerializator::CreateDescFromObject(CCollisionalObject3d* pObject, SCollisionObjectDesc& desc)
{
    const char* szMethod = "CCollisionObjectSerializatorVisionImpl::CreateDescFromObject";
    // The lists are only appended to, so desc has to come in empty, as the one in WriteObject
    // does. After a failure it may be left partly filled.
    if (!pObject)
        return false;
    const int iLods = pObject->GetLodCount();
    // The description has a fixed number of level lists, so this test must come before the loop
    // that indexes them.
    if (iLods < 0 || iLods > kMaxLods)
    {
        ORVEX_REPORT(szMethod, "An object of %d levels does not fit a record (at most %d)", iLods, kMaxLods);
        return false;
    }
    desc.m_iLodCount = iLods;
    // Level 0 is asked for under a single parent 0; after that, all nodes of the level above are
    // the parents. If the 2 nodes of level 0 have 3 and 1 children, iParents runs 1, 2, 4 and
    // level 1 records the parents 0, 0, 0, 1.
    int iParents = 1;
    for (int i = 0; i < iLods; ++i)
    {
        int iTotal = 0;
        for (int j = 0; j < iParents; ++j)
        {
            const int iNodes = NodesCount(pObject, i, j);
            iTotal += iNodes;
            for (int k = 0; k < iNodes; ++k)
            {
                CBoundingVolumeSet* pSet = pObject->GetLocalBoundingVolumes(i, j, k);
                SNodeDesc node;
                node.m_iVolumeCount = pSet ? pSet->GetCount() : 0;
                // Nodes are appended in the order of the walk, so j is also the parent's place in
                // the list of the level above. Level 0 gets -1, because ReadObject refuses a
                // parent of 0 or more there.
                node.m_iParentIndex = i == 0 ? -1 : j;
                // m_aVolumes has a fixed number of slots, so the count is tested before any slot
                // is filled.
                if (node.m_iVolumeCount > kMaxVolumesPerNode)
                {
                    ORVEX_REPORT(szMethod, "Node (%d, %d, %d) has %d volumes; a record holds %d", i, j, k, node.m_iVolumeCount,
                                 kMaxVolumesPerNode);
                    return false;
                }
                for (int m = 0; m < node.m_iVolumeCount; ++m)
                {
                    const CBoundigVolume* pVolume = pSet->Get(m);
                    SVolumeRef& ref = node.m_aVolumes[m];
                    ref.m_iKind = pVolume ? pVolume->GetType() : -1;
                    ref.m_iIndex = -1;
                    if (ref.m_iKind == BV_AABB)
                    {
                        // The count before the append is the place the box will take. Each kind is
                        // numbered by itself: an axis-aligned, an oriented and another
                        // axis-aligned box get the indices 0, 0 and 1.
                        ref.m_iIndex = desc.m_vAabbs.GetCount();
                        desc.m_vAabbs.PushBack(static_cast<const CAabb3dBoundingVolume*>(pVolume)->GetBox());
                    }
                    else if (ref.m_iKind == BV_OBB)
                    {
                        const OrvexObb3d& box = static_cast<const CObb3dBoundingVolume*>(pVolume)->GetBox();
                        SObbRecord record;
                        record.m_vMin = box.m_vMin;
                        record.m_vMax = box.m_vMax;
                        record.m_mOrientation = box.m_mOrientation;
                        record.m_vPosition = box.m_vPosition;
                        ref.m_iIndex = desc.m_vObbs.GetCount();
                        desc.m_vObbs.PushBack(record);
                    }
                    else
                    {
                        ORVEX_REPORT(szMethod, kNotImplemented, __FILE__, "329");
                    }
                }
                desc.m_avNodes[i].PushBack(node);
            }
        }
        iParents = iTotal;
    }
    return true;
}

bool CSerializator::WriteObject(CCollisionalObject3d* pObject, IVFileOutStream& stream)
{
    SCollisionObjectDesc desc;
    // The description and then all the bytes are made in memory first, so an object that does not
    // fit a record leaves nothing in the stream.
    if (!CreateDescFromObject(pObject, desc))
        return false;
    const int iObbs = desc.m_vObbs.GetCount();
    const int iAabbs = desc.m_vAabbs.GetCount();
    std::vector<uint8_t> bytes;
    // Only a table that holds boxes is listed, so the number is 0, 1 or 2. ReadObject starts both
    // counts at 0, which then stands for a table that was left out.
    PutInt32(bytes, (iObbs > 0 ? 1 : 0) + (iAabbs > 0 ? 1 : 0));
    PutInt32(bytes, desc.m_iLodCount);
    PutInt32(bytes, kHeaderMarker);
    if (iObbs > 0)
    {
        PutInt32(bytes, BV_OBB);
        PutInt32(bytes, iObbs);
    }
    if (iAabbs > 0)
    {
        PutInt32(bytes, BV_AABB);
        PutInt32(bytes, iAabbs);
    }
    // Oriented boxes come first because ReadObject takes the two kinds in this fixed order. One
    // takes 16 + 16 + 36 + 16 = 84 bytes, an axis-aligned box 32.
    for (int i = 0; i < iObbs; ++i)
    {
        const SObbRecord& record = desc.m_vObbs[i];
        PutVector(bytes, record.m_vMin);
        PutVector(bytes, record.m_vMax);
        for (float f : record.m_mOrientation.m_f)
            PutFloat(bytes, f);
        PutVector(bytes, record.m_vPosition);
    }
    for (int i = 0; i < iAabbs; ++i)
    {
        PutVector(bytes, desc.m_vAabbs[i].m_vMin);
        PutVector(bytes, desc.m_vAabbs[i].m_vMax);
    }
    for (int i = 0; i < desc.m_iLodCount; ++i)
    {
        // The node counts of all levels stand before the first node, so that ReadObject can check
        // their total against the file size before it reads any.
        PutInt32(bytes, desc.m_avNodes[i].GetCount());
        PutInt32(bytes, i);
    }
    for (int i = 0; i < desc.m_iLodCount; ++i)
        for (int n = 0; n < desc.m_avNodes[i].GetCount(); ++n)
        {
            const SNodeDesc& node = desc.m_avNodes[i][n];
            PutInt32(bytes, node.m_iVolumeCount);
            // All slots are written, so every node has the same size and its parent index the same
            // offset. ReadObject expects it at byte 132: 4 for the count and 16 slots of 8 bytes.
            for (int k = 0; k < kMaxVolumesPerNode; ++k)
            {
                // Unused slots are written as zeros.
                const bool bUsed = k < node.m_iVolumeCount;
                PutInt32(bytes, bUsed ? node.m_aVolumes[k].m_iKind : 0);
                PutInt32(bytes, bUsed ? node.m_aVolumes[k].m_iIndex : 0);
            }
            PutInt32(bytes, node.m_iParentIndex);
        }
    // The record goes out in one call, and a short write counts as a failure.
    if (stream.Write(bytes.data(), bytes.size()) != bytes.size())
    {
        ORVEX_REPORT("CCollisionObjectSerializatorVisionImpl::WriteObject", "Could not write %zu bytes to %s", bytes.size(),
                     stream.GetFileName());
        return false;
    }
    return true;
}

// --- Reading ---

bool CSerializator::ReadObject(IVFileInStream& stream, SCollisionObjectDesc& desc, const char* szDataFile)
{
    // desc may still hold an earlier object, since LoadObjectsFromStream uses one for its whole
    // list; each list is cleared before it is filled. After false it can be a mixture of old and
    // new data and must not be used.
    CRecordReader reader(stream, szDataFile);
    uint8_t abHeader[kHeaderBytes];
    if (!reader.Read(abHeader, kHeaderBytes, "the header"))
        return false;
    const int32_t iTables = GetInt32(abHeader);
    const int32_t iLods = GetInt32(abHeader + 4);
    if (iTables < 0)
        return reader.Refuse("%d box tables", iTables);
    // The level count later indexes aiNodes and m_avNodes, so nothing above kMaxLods may get past
    // this point.
    if (iLods < 0 || iLods > kMaxLods)
        return reader.Refuse("%d levels (0 to %d)", iLods, kMaxLods);
    if (!reader.Holds(iTables, kTableEntryBytes, "table entries"))
        return false;

    int32_t iObbs = 0, iAabbs = 0;
    for (int32_t t = 0; t < iTables; ++t)
    {
        uint8_t abEntry[kTableEntryBytes];
        if (!reader.Read(abEntry, kTableEntryBytes, "the box tables"))
            return false;
        const int32_t iKind = GetInt32(abEntry);
        const int32_t iCount = GetInt32(abEntry + 4);
        if (iKind != BV_OBB && iKind != BV_AABB)
        {
            ORVEX_REPORT("CCollisionObjectSerializatorVisionImpl::ReadObject", kNotImplemented, __FILE__, "217");
            continue;
        }
        // Tested before it is stored, so neither total can become negative. When a kind is listed
        // twice, the later count stands.
        if (iCount < 0)
            return reader.Refuse("%d boxes in a table", iCount);
        (iKind == BV_OBB ? iObbs : iAabbs) = iCount;
    }
    // Each table is tested alone and then both together. With 168 bytes left, 2 oriented boxes
    // (168) and 5 axis-aligned ones (160) would each fit, but not their sum of 328. The products
    // are 64-bit, so they cannot overflow.
    if (!reader.Holds(iObbs, kObbRecordBytes, "oriented boxes") || !reader.Holds(iAabbs, kAabbRecordBytes, "boxes") ||
        !reader.Holds(static_cast<int64_t>(iObbs) * kObbRecordBytes + static_cast<int64_t>(iAabbs) * kAabbRecordBytes, 1,
                      "bytes of boxes"))
        return false;

    desc.m_vObbs.Clear();
    desc.m_vAabbs.Clear();
    // Room is made only once the file is known to hold the boxes, so its size bounds the
    // allocation. The result of Grow is not looked at here; the comparison of counts after both
    // loops notices missing memory.
    if (desc.m_vObbs.GetCapacity() < iObbs)
        desc.m_vObbs.Grow(iObbs);
    if (desc.m_vAabbs.GetCapacity() < iAabbs)
        desc.m_vAabbs.Grow(iAabbs);
    for (int32_t i = 0; i < iObbs; ++i)
    {
        uint8_t ab[kObbRecordBytes];
        if (!reader.Read(ab, kObbRecordBytes, "an oriented box"))
            return false;
        SObbRecord record;
        record.m_vMin = GetVector(ab);
        record.m_vMax = GetVector(ab + 16);
        // The two corners take bytes 0 to 31, the nine matrix elements 32 to 67 and the position
        // starts at 68.
        for (int e = 0; e < 9; ++e)
            record.m_mOrientation.m_f[e] = GetFloat(ab + 32 + 4 * e);
        record.m_vPosition = GetVector(ab + 68);
        // One NaN or infinity anywhere in the box refuses the whole record, before the box enters
        // the table.
        bool bFinite = IsFinite(record.m_vMin) && IsFinite(record.m_vMax) && IsFinite(record.m_vPosition);
        for (float f : record.m_mOrientation.m_f)
            bFinite = bFinite && std::isfinite(f);
        if (!bFinite)
            return reader.Refuse("oriented box %d holds a value that is not a finite number", i);
        desc.m_vObbs.PushBack(record);
    }
    for (int32_t i = 0; i < iAabbs; ++i)
    {
        uint8_t ab[kAabbRecordBytes];
        if (!reader.Read(ab, kAabbRecordBytes, "a box"))
            return false;
        const OrvexAabb3d box(GetVector(ab), GetVector(ab + 16));
        if (!IsFinite(box.m_vMin) || !IsFinite(box.m_vMax))
            return reader.Refuse("box %d holds a value that is not a finite number", i);
        desc.m_vAabbs.PushBack(box);
    }
    // A box that found no room leaves the count short. Without this test a node could name an
    // index that was checked against iObbs or iAabbs but lies past the end of the table.
    if (desc.m_vObbs.GetCount() != iObbs || desc.m_vAabbs.GetCount() != iAabbs)
        return reader.Refuse("no memory for the boxes");

    // The counts are kept here because the nodes themselves follow only after the last level
    // entry.
    int32_t aiNodes[kMaxLods] = {};
    int64_t iAllNodes = 0;
    for (int32_t i = 0; i < iLods; ++i)
    {
        uint8_t abEntry[kLodEntryBytes];
        if (!reader.Read(abEntry, kLodEntryBytes, "the level entries"))
            return false;
        aiNodes[i] = GetInt32(abEntry);  // the level's index that follows is not read
        if (aiNodes[i] < 0 || aiNodes[i] > kMaxNodesPerLevel)
            return reader.Refuse("%d nodes on level %d (0 to %d)", aiNodes[i], i, kMaxNodesPerLevel);
        iAllNodes += aiNodes[i];
    }
    // The 64-bit total is tested before any node list grows, so a short file cannot ask for a
    // large allocation.
    if (!reader.Holds(iAllNodes, kNodeRecordBytes, "nodes"))
        return false;

    desc.m_iLodCount = iLods;
    for (int32_t i = 0; i < iLods; ++i)
    {
        CVectorSimple<SNodeDesc>& nodes = desc.m_avNodes[i];
        nodes.Clear();
        if (nodes.GetCapacity() < aiNodes[i] && !nodes.Grow(aiNodes[i]))
            return reader.Refuse("no memory for %d nodes", aiNodes[i]);
        // Starts anew on each level. The parents 0, 0, 2 are accepted and leave node 1 without
        // children; 0, 2, 1 is refused at the third node.
        int32_t iLastParent = -1;
        for (int32_t n = 0; n < aiNodes[i]; ++n)
        {
            uint8_t ab[kNodeRecordBytes];
            if (!reader.Read(ab, kNodeRecordBytes, "a node"))
                return false;
            SNodeDesc node;
            node.m_iVolumeCount = GetInt32(ab);
            if (node.m_iVolumeCount < 0 || node.m_iVolumeCount > kMaxVolumesPerNode)
                return reader.Refuse("node %d of level %d has %d volumes (0 to %d)", n, i, node.m_iVolumeCount, kMaxVolumesPerNode);
            for (int32_t k = 0; k < node.m_iVolumeCount; ++k)
            {
                // Slot k starts at byte 4 + 8 * k, so slot 2 has its kind at byte 20 and its index
                // at byte 24. The slots past the volume count are not looked at.
                SVolumeRef& ref = node.m_aVolumes[k];
                ref.m_iKind = GetInt32(ab + 4 + 8 * k);
                ref.m_iIndex = GetInt32(ab + 8 + 8 * k);
                // A kind without a table gives -1 and skips the index test. Such a reference stays
                // in the description, and CreateObjectFromDesc reports it and adds no volume for
                // it.
                const int32_t iTable = ref.m_iKind == BV_OBB ? iObbs : ref.m_iKind == BV_AABB ? iAabbs : -1;
                if (iTable >= 0 && (ref.m_iIndex < 0 || ref.m_iIndex >= iTable))
                    return reader.Refuse("node %d of level %d names box %d of a table of %d", n, i, ref.m_iIndex, iTable);
            }
            node.m_iParentIndex = GetInt32(ab + 132);
            if (i == 0)
            {
                // The top level has nothing above it, so only a negative parent is accepted.
                if (node.m_iParentIndex >= 0)
                    return reader.Refuse("node %d of level 0 names parent %d", n, node.m_iParentIndex);
            }
            else
            {
                // The children of one node lie together, in the order of their parents.
                if (node.m_iParentIndex < 0 || node.m_iParentIndex >= aiNodes[i - 1])
                    return reader.Refuse("node %d of level %d names parent %d of %d", n, i, node.m_iParentIndex, aiNodes[i - 1]);
                if (node.m_iParentIndex < iLastParent)
                    return reader.Refuse("node %d of level %d names parent %d after a child of %d", n, i, node.m_iParentIndex,
                                         iLastParent);
                iLastParent = node.m_iParentIndex;
            }
            nodes.PushBack(node);
        }
    }
    // An earlier object in the same description may have had more levels, and their nodes must not
    // stay behind.
    for (int32_t i = iLods; i < kMaxLods; ++i)
        desc.m_avNodes[i].Clear();
    return true;
}

int64_t CSerializator::CountVolumes(const SCollisionObjectDesc& desc)
{
    // A node without volumes counts as 1, so empty nodes use up the limit too: nodes with 0, 1 and
    // 3 volumes make 5. A box named by several nodes counts each time, because each node gets
    // copies of its own.
    int64_t iVolumes = 0;
    for (int i = 0; i < desc.m_iLodCount && i < kMaxLods; ++i)
        for (int n = 0; n < desc.m_avNodes[i].GetCount(); ++n)
            iVolumes += desc.m_avNodes[i][n].m_iVolumeCount > 1 ? desc.m_avNodes[i][n].m_iVolumeCount : 1;
    return iVolumes;
}

void CSerializator::ScaleDesc(SCollisionObjectDesc& desc, const OrvexVector3f& vScale)
{
    // Works on each component alone: a scale of (2, 1, 1) turns x from -1 to 1 into -2 to 2 and
    // leaves y and z. An oriented box has its position scaled too, while its rotation stays as it
    // is.
    const auto scale = [&vScale](OrvexVector3f& v) { v.Set(v.x * vScale.x, v.y * vScale.y, v.z * vScale.z); };
    for (int i = 0; i < desc.m_vAabbs.GetCount(); ++i)
    {
        scale(desc.m_vAabbs[i].m_vMin);
        scale(desc.m_vAabbs[i].m_vMax);
    }
    for (int i = 0; i < desc.m_vObbs.GetCount(); ++i)
    {
        scale(desc.m_vObbs[i].m_vMin);
        scale(desc.m_vObbs[i].m_vMax);
        scale(desc.m_vObbs[i].m_vPosition);
    }
}

CSerializator::CInternalCollisionalObject3d* CSerializator::CreateObjectFromDesc(const SCollisionObjectDesc& desc)
{
    // A failed allocation gives null instead of an exception, and both loaders pass that on as a
    // failure.
    CInternalCollisionalObject3d* pObject = new (std::nothrow) CInternalCollisionalObject3d();
    if (!pObject)
        return nullptr;
    CHierarchicalCollisionObject3dImpl* pHierarchy = pObject->GetHierarchy();
    // The sets made for the level above, by their place in it.
    std::vector<CNode*> vAbove, vMade;
    for (int i = 0; i < desc.m_iLodCount && i < kMaxLods; ++i)
    {
        const CVectorSimple<SNodeDesc>& nodes = desc.m_avNodes[i];
        // An empty level still asks for room for one node, so the capacity is never 0.
        CLod* pLod = new CLod(nodes.GetCount() > 0 ? nodes.GetCount() : 1, kGrowth);
        vMade.clear();
        for (int n = 0; n < nodes.GetCount(); ++n)
        {
            const SNodeDesc& record = nodes[n];
            const int32_t iParent = record.m_iParentIndex;
            // The parent index is a place in the level built just before, which is why the levels
            // go from the top down. The -1 of level 0 gives no parent.
            CNode* pParent = iParent >= 0 && iParent < static_cast<int32_t>(vAbove.size()) ? vAbove[static_cast<size_t>(iParent)] : nullptr;
            CNode* pNode = new CNode(pParent, pObject);
            vMade.push_back(pNode);
            for (int k = 0; k < record.m_iVolumeCount && k < kMaxVolumesPerNode; ++k)
            {
                const SVolumeRef& ref = record.m_aVolumes[k];
                if (ref.m_iKind == BV_AABB && ref.m_iIndex >= 0 && ref.m_iIndex < desc.m_vAabbs.GetCount())
                {
                    const OrvexAabb3d& box = desc.m_vAabbs[ref.m_iIndex];
                    // The node gets a global and a local volume, both copied from the table, so
                    // nodes that name the same box share nothing.
                    pNode->AddVolumes(new CAabb3dBoundingVolume(box), new CAabb3dBoundingVolume(box));
                }
                else if (ref.m_iKind == BV_OBB && ref.m_iIndex >= 0 && ref.m_iIndex < desc.m_vObbs.GetCount())
                {
                    const SObbRecord& record = desc.m_vObbs[ref.m_iIndex];
                    OrvexObb3d box;
                    box.m_vMin = record.m_vMin;
                    box.m_vMax = record.m_vMax;
                    box.m_vPosition = record.m_vPosition;
                    box.m_mOrientation = record.m_mOrientation;
                    // SObbRecord has no field for this value, so it is worked out again as the
                    // box's extent: corners of -1 and 1 give 2 on each axis. Scaling has to be
                    // done by now, or it would not match the scaled corners.
                    box.m_vSpare = record.m_vMax - record.m_vMin;
                    pNode->AddVolumes(new CObb3dBoundingVolume(box), new CObb3dBoundingVolume(box));
                }
                else
                {
                    ORVEX_REPORT("CCollisionObjectSerializatorVisionImpl::CreateObjectFromDesc", kNotImplemented, __FILE__, "395");
                }
            }
            pLod->AddNode(pNode);
        }
        pHierarchy->AddLod(pLod);
        // The nodes just made become the parents for the next level; the old ones are cleared from
        // vMade at the start of the next turn.
        vAbove.swap(vMade);
    }
    return pObject;
}

CSerializator::CInternalCollisionalObject3d* CSerializator::LoadObjectFromStream(IVFileInStream& stream, const OrvexVector3f& vScale,
                                                                                 const char* szDataFile)
{
    SCollisionObjectDesc desc;
    if (!ReadObject(stream, desc, szDataFile))
        return nullptr;
    // Counted before anything is built. The number of boxes alone sets no bound, because many
    // nodes can name the same one: 100 nodes with 16 references to a single box make 1600 volumes.
    const int64_t iVolumes = CountVolumes(desc);
    if (iVolumes > kMaxVolumesPerFile)
    {
        CRecordReader(stream, szDataFile).Refuse("%lld volumes are more than a file's objects may hold (%lld)",
                                                 static_cast<long long>(iVolumes), static_cast<long long>(kMaxVolumesPerFile));
        return nullptr;
    }
    // Scaling changes the tables, not the nodes, so a box is scaled once however many nodes name
    // it. It must come before the object copies the boxes.
    ScaleDesc(desc, vScale);
    return CreateObjectFromDesc(desc);
}

bool CSerializator::LoadObjectsFromStream(IVFileInStream& stream, ICollisionObjectsContainer& container, const char* szDataFile)
{
    CRecordReader reader(stream, szDataFile);
    int32_t iCount = 0;
    if (!reader.ReadInt32(iCount, "the object count"))
        return false;
    if (iCount < 0 || iCount > kMaxObjectsPerList)
        return reader.Refuse("%d objects in a list (0 to %d)", iCount, kMaxObjectsPerList);
    // Every record takes at least its header.
    if (!reader.Holds(iCount, kHeaderBytes, "objects"))
        return false;
    // One description serves all objects, so its lists keep the room they have gained; ReadObject
    // clears what the last object left.
    SCollisionObjectDesc desc;
    int64_t iVolumes = 0;
    for (int32_t i = 0; i < iCount; ++i)
    {
        if (!ReadObject(stream, desc, szDataFile))
            return false;
        // The limit holds for the whole list, so the total runs on from object to object and is
        // tested before each one is built.
        iVolumes += CountVolumes(desc);
        if (iVolumes > kMaxVolumesPerFile)
            return reader.Refuse("the objects up to object %d hold %lld volumes, more than a file's objects may hold (%lld)", i,
                                 static_cast<long long>(iVolumes), static_cast<long long>(kMaxVolumesPerFile));
        CInternalCollisionalObject3d* pObject = CreateObjectFromDesc(desc);
        if (!pObject)
            return false;
        // Objects are handed over one by one. When a later record is refused, the result is false
        // but the earlier objects stay in the container.
        container.AddObject(pObject);
    }
    return true;
}

bool CSerializator::SaveObjectsToStream(const ICollisionObjectsContainer& list, IVFileOutStream& stream)
{
    // The count goes out before the records and is not corrected later. An entry that cannot be
    // written, a null one included, therefore fails the whole save, although the records before it
    // are already in the stream.
    const int iCount = list.GetObjectsCount();
    std::vector<uint8_t> bytes;
    PutInt32(bytes, iCount);
    if (stream.Write(bytes.data(), bytes.size()) != bytes.size())
    {
        ORVEX_REPORT("CCollisionObjectSerializatorVisionImpl::SaveObjects", "Could not write to %s", stream.GetFileName());
        return false;
    }
    for (int i = 0; i < iCount; ++i)
        if (!WriteObject(list.GetObject(i), stream))
            return false;
    return true;
}

// --- Files ---

namespace
{
// The file opened for reading when it is not larger than a collision file may be; null
// otherwise (a refused size reported).
IVFileInStream* OpenForReading(const char* szFileName)
{
    // The caller has to close a stream it gets from here; a refused one is closed before null is
    // returned.
    IVFileInStream* pStream = Vision::File.Open(szFileName, nullptr, 0);
    if (!pStream)
        return nullptr;
    if (pStream->GetSize() > CSerializator::kMaxFileBytes)
    {
        ORVEX_REPORT_BAD_INPUT("CCollisionObjectSerializatorVisionImpl::LoadObject", szFileName,
                               "%lld bytes are more than a collision file may hold (%lld); refused",
                               static_cast<long long>(pStream->GetSize()), static_cast<long long>(CSerializator::kMaxFileBytes));
        pStream->Close();
        return nullptr;
    }
    return pStream;
}

// Flushes and closes; false when the bytes may not have reached the file.
bool FinishWriting(IVFileOutStream* pStream, bool bWritten)
{
    // Flushes and closes even when writing has failed, so the stream is not left open. Only a
    // write and a flush that both succeeded give true.
    const bool bFlushed = pStream->Flush();
    if (bWritten && !bFlushed)
        ORVEX_REPORT("CCollisionObjectSerializatorVisionImpl::SaveObject", "Could not flush %s", pStream->GetFileName());
    pStream->Close();
    return bWritten && bFlushed;
}
} // namespace

CHierarchicalCollisionObject3d* CSerializator::LoadObject(const char* szFileName, const OrvexVector3f& vScale)
{
    IVFileInStream* pStream = OpenForReading(szFileName);
    if (!pStream)
        return nullptr;
    // The object holds its own copies of the boxes, so the stream can be closed at once, whether
    // the load succeeded or not.
    CHierarchicalCollisionObject3d* pObject = LoadObjectFromStream(*pStream, vScale, szFileName);
    pStream->Close();
    return pObject;
}

bool CSerializator::SaveObject(CCollisionalObject3d* pObject, const char* szFileName)
{
    if (!pObject)
        return false;
    IVFileOutStream* pStream = Vision::File.Create(szFileName, nullptr, 0);
    if (!pStream)
    {
        ORVEX_REPORT("CCollisionObjectSerializatorVisionImpl::SaveObject", "Could not create %s", szFileName ? szFileName : "");
        return false;
    }
    // The record is written while the arguments are evaluated, hence before FinishWriting flushes
    // and closes the stream.
    return FinishWriting(pStream, WriteObject(pObject, *pStream));
}

bool CSerializator::LoadObjects(ICollisionObjectsContainer& container, const char* szFileName)
{
    IVFileInStream* pStream = OpenForReading(szFileName);
    if (!pStream)
        return false;
    const bool bRead = LoadObjectsFromStream(*pStream, container, szFileName);
    pStream->Close();
    return bRead;
}

bool CSerializator::SaveObjects(const ICollisionObjectsContainer& list, const char* szFileName)
{
    IVFileOutStream* pStream = Vision::File.Create(szFileName, nullptr, 0);
    if (!pStream)
    {
        ORVEX_REPORT("CCollisionObjectSerializatorVisionImpl::SaveObjects", "Could not create %s", szFileName ? szFileName : "");
        return false;
    }
    return FinishWriting(pStream, SaveObjectsToStream(list, *pStream));
}

CHierarchicalCollisionObject3d* CSerializator::CopyObject(CCollisionalObject3d* pSource, bool bCopyVolumes)
{
    if (!pSource)
        return nullptr;
    CInternalCollisionalObject3d* pCopy = new (std::nothrow) CInternalCollisionalObject3d();
    if (!pCopy)
        return nullptr;
    // Walks the source as CreateDescFromObject does but makes the nodes directly, so the limits of
    // a record on levels and volumes do not apply here.
    CHierarchicalCollisionObject3dImpl* pHierarchy = pCopy->GetHierarchy();
    const int iLods = pSource->GetLodCount();
    std::vector<CNode*> vAbove, vMade;
    int iParents = 1;
    for (int i = 0; i < iLods; ++i)
    {
        CLod* pLod = new CLod(kNodesFirstCapacity, kGrowth);
        vMade.clear();
        int iTotal = 0;
        for (int j = 0; j < iParents; ++j)
        {
            const int iNodes = NodesCount(pSource, i, j);
            iTotal += iNodes;
            for (int k = 0; k < iNodes; ++k)
            {
                CNode* pNode = nullptr;
                if (bCopyVolumes)
                {
                    // The nodes of the level above were stored in the order of the walk, so j
                    // finds the copy of the parent, not the source's own node.
                    CNode* pParent = i > 0 && j < static_cast<int>(vAbove.size()) ? vAbove[static_cast<size_t>(j)] : nullptr;
                    pNode = new CNode(pParent, pCopy);
                    // Only the local volumes are read. The copy's global volumes start as the same
                    // local boxes, so the source's place in the world is not carried over.
                    if (CBoundingVolumeSet* pSet = pSource->GetLocalBoundingVolumes(i, j, k))
                        for (int m = 0; m < pSet->GetCount(); ++m)
                            AddVolumeCopy(pNode, pSet->Get(m), "439");
                }
                else
                {
                    ORVEX_REPORT("CCollisionObjectSerializatorVisionImpl::CopyObject", kNotImplemented, __FILE__, "439");
                }
                vMade.push_back(pNode);
                pLod->AddNode(pNode);
            }
        }
        pHierarchy->AddLod(pLod);
        vAbove.swap(vMade);
        // The total of this level is the number of parents on the next; a level without nodes
        // leaves all levels below it empty.
        iParents = iTotal;
    }
    return pCopy;
}

ICollisionObjectSerializator* CreateCollisionObjectSerializator() { return new (std::nothrow) CCollisionObjectSerializatorVisionImpl(); }
