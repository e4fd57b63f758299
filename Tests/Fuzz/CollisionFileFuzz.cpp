// Collision-object files: the first byte chooses a file of one record or a list file, the rest
// is the file. Whatever the reader accepts must be an object within the format (at most six
// levels, sixteen volumes a node, children under parents that exist), and writing it must give
// a record that reads again into the same record: reading never makes an object the format
// cannot hold.
//
// SKARROW_FUZZ_WRITE_SEEDS=<folder> makes the target write its seeds there with the files' own
// writer (a built object, box objects, a list), then end (Tests/Fuzz/make_corpus.sh does this).
#include "OrvexEngine/Implementation/Objects/Collisions/CollisionObjectSerializatorVisionImpl.h"
#include "OrvexEngine/Implementation/Objects/Collisions/CollisionObjectsBuilderVisionImpl.h"
#include "OrvexEngine/Interface/Objects/Collisions/Aabb3dObject.h"
#include "OrvexEngine/Interface/Objects/Collisions/BoundingVolumeSet.h"
#include "OrvexEngine/Interface/Objects/Collisions/Obb3dObject.h"
#include "Tests/Fuzz/FuzzSupport.h"
#include "Tests/Support/MemoryFileStreams.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
typedef CCollisionObjectSerializatorVisionImpl CSerializator;

// The reader's own limit is 16 MiB, checked on the file's size before a byte is read; every
// check inside a record is reached with far smaller inputs.
constexpr size_t MAX_INPUT_SIZE = SkarrowFuzz::MAX_INPUT_SIZE;

// The object within the format: its levels, and each node's volumes.
void CheckObject(CCollisionalObject3d& object)
{
    SKARROW_FUZZ_CHECK(object.GetLodCount() >= 0 && object.GetLodCount() <= CSerializator::kMaxLods);
    int iParents = 1;
    for (int l = 0; l < object.GetLodCount(); ++l)
    {
        int iTotal = 0;
        for (int p = 0; p < iParents; ++p)
        {
            const int iParent = l == 0 ? -1 : p;
            const int iNodes = object.GetNodesCount(l, iParent);
            SKARROW_FUZZ_CHECK(iNodes >= 0);
            for (int n = 0; n < iNodes; ++n)
            {
                CBoundingVolumeSet* pSet = object.GetLocalBoundingVolumes(l, iParent, n);
                SKARROW_FUZZ_CHECK(pSet != nullptr);
                SKARROW_FUZZ_CHECK(pSet->GetCount() <= CSerializator::kMaxVolumesPerNode);
            }
            iTotal += iNodes;
        }
        iParents = iTotal;
    }
}

// Written, read back and written again: the same bytes.
void CheckRoundTrip(CCollisionalObject3d& object)
{
    TestSupport::CMemoryOutStream first;
    SKARROW_FUZZ_CHECK(CSerializator::WriteObject(&object, first));
    TestSupport::CMemoryInStream in(first.m_vBytes);
    std::unique_ptr<CHierarchicalCollisionObject3d> pAgain(CSerializator::LoadObjectFromStream(in, OrvexVector3f(1, 1, 1), "again"));
    SKARROW_FUZZ_CHECK(pAgain != nullptr);
    SKARROW_FUZZ_CHECK(in.IsEOF());
    TestSupport::CMemoryOutStream second;
    SKARROW_FUZZ_CHECK(CSerializator::WriteObject(pAgain.get(), second));
    SKARROW_FUZZ_CHECK(second.m_vBytes == first.m_vBytes);
}

// The seed files: the first byte (0: one record, 1: a list), then the record or list.
void WriteSeed(const std::string& sFolder, const char* szName, uint8_t uMode, const std::vector<uint8_t>& vBytes)
{
    std::ofstream file(sFolder + "/" + szName, std::ios::binary | std::ios::trunc);
    file.put(static_cast<char>(uMode));
    file.write(reinterpret_cast<const char*>(vBytes.data()), static_cast<std::streamsize>(vBytes.size()));
}

void WriteSeeds(const char* szFolder)
{
    const std::string sFolder(szFolder);
    // A wavy grid of 6 x 6 quads, built into three levels with fitted boxes.
    const int n = 6;
    std::unique_ptr<CCollisionObjectsBuilderVisionImpl::CMeshInfo> pMesh(new CCollisionObjectsBuilderVisionImpl::CMeshInfo(0, 0));
    for (int y = 0; y <= n; ++y)
        for (int x = 0; x <= n; ++x)
            pMesh->m_vVertices.push_back(OrvexVector3f(10.0f * x, 10.0f * y, 2.0f * std::sin(1.3f * x + 0.7f * y)));
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
        {
            const int a = y * (n + 1) + x;
            pMesh->m_vIndices.insert(pMesh->m_vIndices.end(), {a, a + 1, a + n + 1, a + 1, a + n + 2, a + n + 1});
        }
    CCollisionObjectsBuilderVisionImpl builder;
    std::unique_ptr<CHierarchicalCollisionObject3d> pBuilt(builder.BuildFromMeshInfo(std::move(pMesh), 8, 3, true, false));
    CAabb3dObject box(OrvexVector3f(-1, -2, -3), OrvexVector3f(1, 2, 3));
    OrvexMatrix3x3 mTurn;
    mTurn.SetColumn(0, OrvexVector3f(0.6f, 0.8f, 0));
    mTurn.SetColumn(1, OrvexVector3f(-0.8f, 0.6f, 0));
    CObb3dObject turned(OrvexVector3f(-1, -2, -3), OrvexVector3f(1, 2, 3), OrvexVector3f(5, 0, 0), mTurn);

    TestSupport::CMemoryOutStream built, aabb, obb;
    CSerializator::WriteObject(pBuilt.get(), built);
    CSerializator::WriteObject(&box, aabb);
    CSerializator::WriteObject(&turned, obb);
    WriteSeed(sFolder, "built-grid", 0, built.m_vBytes);
    WriteSeed(sFolder, "box", 0, aabb.m_vBytes);
    WriteSeed(sFolder, "oriented-box", 0, obb.m_vBytes);

    CCollisionObjectsList list;
    list.AddObject(CSerializator().CopyObject(&box, true));
    list.AddObject(CSerializator().CopyObject(&turned, true));
    TestSupport::CMemoryOutStream listBytes;
    CSerializator::SaveObjectsToStream(list, listBytes);
    WriteSeed(sFolder, "list", 1, listBytes.m_vBytes);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SkarrowFuzz::WriteSeedsIfAsked(WriteSeeds);
    SkarrowFuzz::InstallQuietReportSink();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (uSize > MAX_INPUT_SIZE)
        return -1;
    SkarrowFuzz::ExpandInput(pData, uSize,
                             static_cast<size_t>(CCollisionObjectSerializatorVisionImpl::kMaxFileBytes) + SkarrowFuzz::ABOVE_LIMIT);
    if (uSize < 1)
        return -1;
    TestSupport::CMemoryInStream stream(pData + 1, uSize - 1);
    if ((pData[0] & 1) == 0)
    {
        std::unique_ptr<CHierarchicalCollisionObject3d> pObject(
            CSerializator::LoadObjectFromStream(stream, OrvexVector3f(1, 1, 1), "fuzz.col"));
        if (pObject)
        {
            CheckObject(*pObject);
            CheckRoundTrip(*pObject);
        }
        return 0;
    }
    CCollisionObjectsList list;
    const bool bRead = CSerializator::LoadObjectsFromStream(stream, list, "fuzz.col");
    for (int i = 0; i < list.GetObjectsCount(); ++i)
    {
        CheckObject(*list.GetObject(i));
        CheckRoundTrip(*list.GetObject(i));
    }
    if (bRead)
    {
        TestSupport::CMemoryOutStream out;
        SKARROW_FUZZ_CHECK(CSerializator::SaveObjectsToStream(list, out));
        TestSupport::CMemoryInStream in(out.m_vBytes);
        CCollisionObjectsList again;
        SKARROW_FUZZ_CHECK(CSerializator::LoadObjectsFromStream(in, again, "again"));
        SKARROW_FUZZ_CHECK(again.GetObjectsCount() == list.GetObjectsCount());
    }
    return 0;
}
