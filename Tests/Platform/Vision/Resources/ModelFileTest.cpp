// The engine's model file: the sample models written and read back field by field, and a table
// of damaged files, each refused with the chunk and the fault named and nothing kept.
#include "Platform/Vision/Resources/VisBinaryData.h"
#include "Platform/Vision/Resources/VisModelFile.h"
#include "Tools/ModelMaker/SampleModels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace
{
// GoogleTest keeps a copy of each case and makes the model only when the test runs, so the table
// itself holds no model data.
struct SRoundTripCase
{
    const char* m_szName;
    // A plain function pointer: the sample functions fit as they are, and the lambda around
    // PlanePart(2) converts to it because it captures nothing. A lambda with a capture would not
    // compile here.
    VisModelData_t (*m_pfnMake)();
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct. Without it a failing case would be printed as the raw bytes of its pointers.
void PrintTo(const SRoundTripCase& model, std::ostream* pStream) { *pStream << model.m_szName; }

class CModelRoundTripTest : public ::testing::TestWithParam<SRoundTripCase>
{
};

// Compares with EXPECT_EQ and no tolerance, since a float stored and loaded again must not change
// at all. A NaN would fail even against itself. The caller answers for iCount: both arrays must
// hold that many elements.
void ExpectFloats(const float* pfA, const float* pfB, int iCount)
{
    for (int i = 0; i < iCount; ++i)
        EXPECT_EQ(pfA[i], pfB[i]) << "element " << i;
}
} // namespace

// Each sample goes through Write and Parse, then every list is compared with the source. The sizes
// are checked with ASSERT_EQ before each loop, because the loops run over the source's count and
// index the read model with it; going on after a mismatch could index past its end.
TEST_P(CModelRoundTripTest, WrittenModelReadsBackFieldByField)
{
    const VisModelData_t source = GetParam().m_pfnMake();
    const std::vector<uint8_t> bytes = VisModelFile::Write(source);
    VisModelData_t read;
    std::string sError;
    ASSERT_TRUE(VisModelFile::Parse(bytes.data(), bytes.size(), read, sError)) << sError;

    // Compared with true, not with the source's flag: each sample in the table has to come back
    // with a box, so a new sample whose file has none would fail here.
    EXPECT_TRUE(read.m_bHasBoundingBox);
    ExpectFloats(read.m_afBoxMin, source.m_afBoxMin, 3);
    ExpectFloats(read.m_afBoxMax, source.m_afBoxMax, 3);
    ASSERT_EQ(read.m_Surfaces.size(), source.m_Surfaces.size());
    for (size_t i = 0; i < source.m_Surfaces.size(); ++i)
    {
        EXPECT_EQ(read.m_Surfaces[i].m_sName, source.m_Surfaces[i].m_sName);
        EXPECT_EQ(read.m_Surfaces[i].m_sDiffuseTexture, source.m_Surfaces[i].m_sDiffuseTexture);
        EXPECT_EQ(read.m_Surfaces[i].m_sSecondTexture, source.m_Surfaces[i].m_sSecondTexture);
    }
    // The surfaces' effects: none written for a model without them, else one a surface.
    ASSERT_EQ(read.m_SurfaceEffects.size(), source.m_SurfaceEffects.empty() ? 0u : source.m_Surfaces.size());
    // Bounded by the source's own effects, so the loop does nothing for a model without them. The
    // check above has already required the read list to be empty in that case.
    for (size_t i = 0; i < source.m_SurfaceEffects.size(); ++i)
    {
        EXPECT_EQ(read.m_SurfaceEffects[i].m_sEffect, source.m_SurfaceEffects[i].m_sEffect);
        EXPECT_EQ(read.m_SurfaceEffects[i].m_sParams, source.m_SurfaceEffects[i].m_sParams);
    }
    ASSERT_EQ(read.m_Vertices.size(), source.m_Vertices.size());
    for (size_t i = 0; i < source.m_Vertices.size(); ++i)
    {
        ExpectFloats(read.m_Vertices[i].m_afPosition, source.m_Vertices[i].m_afPosition, 3);
        ExpectFloats(read.m_Vertices[i].m_afNormal, source.m_Vertices[i].m_afNormal, 3);
        ExpectFloats(read.m_Vertices[i].m_afTexCoord, source.m_Vertices[i].m_afTexCoord, 2);
    }
    // Whole vectors are compared here, size and order included, so no size check is needed first.
    EXPECT_EQ(read.m_Indices, source.m_Indices);
    ASSERT_EQ(read.m_Submeshes.size(), source.m_Submeshes.size());
    for (size_t i = 0; i < source.m_Submeshes.size(); ++i)
    {
        EXPECT_EQ(read.m_Submeshes[i].m_uSurface, source.m_Submeshes[i].m_uSurface);
        EXPECT_EQ(read.m_Submeshes[i].m_uFirstIndex, source.m_Submeshes[i].m_uFirstIndex);
        EXPECT_EQ(read.m_Submeshes[i].m_uIndexCount, source.m_Submeshes[i].m_uIndexCount);
        ExpectFloats(read.m_Submeshes[i].m_afBoxMin, source.m_Submeshes[i].m_afBoxMin, 3);
        ExpectFloats(read.m_Submeshes[i].m_afBoxMax, source.m_Submeshes[i].m_afBoxMax, 3);
    }
    // The flag is compared apart from the bone list, as an empty list alone would not tell whether
    // the model has a skeleton.
    EXPECT_EQ(read.m_bHasSkeleton, source.m_bHasSkeleton);
    ASSERT_EQ(read.m_Bones.size(), source.m_Bones.size());
    for (size_t i = 0; i < source.m_Bones.size(); ++i)
    {
        EXPECT_EQ(read.m_Bones[i].m_sName, source.m_Bones[i].m_sName);
        EXPECT_EQ(read.m_Bones[i].m_iParent, source.m_Bones[i].m_iParent);
        ExpectFloats(read.m_Bones[i].m_afPosition, source.m_Bones[i].m_afPosition, 3);
        ExpectFloats(read.m_Bones[i].m_afRotation, source.m_Bones[i].m_afRotation, 4);
    }
    ASSERT_EQ(read.m_Sequences.size(), source.m_Sequences.size());
    for (size_t i = 0; i < source.m_Sequences.size(); ++i)
    {
        EXPECT_EQ(read.m_Sequences[i].m_sName, source.m_Sequences[i].m_sName);
        EXPECT_EQ(read.m_Sequences[i].m_fLength, source.m_Sequences[i].m_fLength);
    }
    EXPECT_EQ(read.m_bHasCollisionMesh, source.m_bHasCollisionMesh);
    EXPECT_EQ(read.m_CollisionPositions, source.m_CollisionPositions);
    EXPECT_EQ(read.m_CollisionIndices, source.m_CollisionIndices);
    // Written again, the file is the same.
    EXPECT_EQ(VisModelFile::Write(read), bytes);
}

// The last argument turns a case's name into the end of the test's name. GoogleTest takes only
// letters, digits and underscores there, and the names within one suite must differ.
INSTANTIATE_TEST_SUITE_P(SampleModels, CModelRoundTripTest,
                         ::testing::Values(SRoundTripCase{"Plane", &SampleModels::Plane},
                                           SRoundTripCase{"Hangar", &SampleModels::Hangar},
                                           SRoundTripCase{"Cloud", &SampleModels::Cloud},
                                           SRoundTripCase{"PlaneWhole", &SampleModels::PlaneWhole},
                                           SRoundTripCase{"PlanePart", [] { return SampleModels::PlanePart(2); }}),
                         [](const ::testing::TestParamInfo<SRoundTripCase>& info) { return info.param.m_szName; });

// The width is set by hand on a sample model, which shows that the file carries the width given in
// the model and that the indices keep their values when stored in four bytes each.
TEST(ModelFileTest, ThirtyTwoBitIndicesReadBack)
{
    VisModelData_t model = SampleModels::Cloud();
    model.m_uIndexWidth = 4;
    const std::vector<uint8_t> bytes = VisModelFile::Write(model);
    VisModelData_t read;
    std::string sError;
    ASSERT_TRUE(VisModelFile::Parse(bytes.data(), bytes.size(), read, sError)) << sError;
    EXPECT_EQ(read.m_uIndexWidth, 4u);
    EXPECT_EQ(read.m_Indices, model.m_Indices);
}

TEST(ModelFileTest, EveryCutOfTheFileIsRefusedOrAWholeFile)
{
    // A file cut anywhere either ends between two chunks (a whole file with fewer chunks)
    // or is refused; nothing is read past the cut.
    const std::vector<uint8_t> bytes = VisModelFile::Write(SampleModels::Plane());
    // Counts the cuts that Parse accepts. The loop stops one short of the full size, so the
    // undamaged file itself is not among them.
    int iWhole = 0;
    for (size_t uCut = 0; uCut < bytes.size(); ++uCut)
    {
        // The bytes before the cut are copied into a vector of their own, so whatever follows the
        // cut is not there to be read and a memory checker can notice a read beyond it. At cut 0
        // the vector is empty and data() may be null, with a size of 0.
        std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<long>(uCut));
        VisModelData_t read;
        std::string sError;
        if (VisModelFile::Parse(cut.data(), cut.size(), read, sError))
            ++iWhole;
        else
        {
            // A refusal must give a reason and must drop what was read from the chunks before the
            // cut, not only the chunk that was cut.
            EXPECT_FALSE(sError.empty());
            EXPECT_TRUE(read.m_Surfaces.empty() && read.m_Bones.empty()) << "cut at " << uCut;
        }
    }
    // At least one cut has to fall between two chunks: the first chunk ends at offset 40, for
    // example. The upper bound catches a parser that accepts files cut inside a chunk, as there
    // are far more such places.
    EXPECT_GT(iWhole, 0);
    EXPECT_LT(iWhole, 9);
}

// Damaged files: each made from the plane by one change.
namespace
{
using CDataEdit = std::function<void(VisModelData_t& model)>;
using CByteEdit = std::function<void(std::vector<uint8_t>& bytes)>;

// A change of the model before it is written, or of the file's bytes after.
struct SDamageCase
{
    const char* m_szName;
    // Either edit may be empty; the test asks each std::function whether it holds anything before
    // calling it, since calling an empty one throws.
    CDataEdit m_EditData;
    CByteEdit m_EditBytes;
    const char* m_szFault; // in the error text
};

// For faults that can be put into the model, so that Write itself produces the bad file with its
// chunk sizes still in agreement.
SDamageCase DataCase(const char* szName, CDataEdit edit, const char* szFault) { return {szName, std::move(edit), nullptr, szFault}; }
// For faults in the file's layout, which need the finished bytes: magic, version, chunk sizes,
// counts and repeated chunks.
SDamageCase ByteCase(const char* szName, CByteEdit edit, const char* szFault) { return {szName, nullptr, std::move(edit), szFault}; }

void PrintTo(const SDamageCase& damage, std::ostream* pStream) { *pStream << damage.m_szName; }

// The offset of a chunk's data in the plane file, found by its id.
size_t ChunkData(const std::vector<uint8_t>& bytes, const char* szId)
{
    // The first chunk starts after the 8 bytes of file header. Each has a 4-byte id, a 4-byte size
    // and then its data, and the condition makes sure that the id and size fit before they are
    // read.
    for (size_t u = 8; u + 8 <= bytes.size();)
    {
        // Copied out with memcpy because a chunk may start at an offset that is not aligned for a
        // 32-bit read.
        uint32_t uSize = 0;
        std::memcpy(&uSize, &bytes[u + 4], 4);
        if (std::memcmp(&bytes[u], szId, 4) == 0)
            return u + 8;
        // The size covers the data alone, hence the 8 added for id and size. A chunk at 8 with 24
        // bytes of data leads to the next at 8 + 8 + 24 = 40, with no padding between.
        u += 8 + uSize;
    }
    // Stands for "not found". It cannot be mistaken for a hit, as the first chunk's data begins at
    // 16.
    return 0;
}

// Overwrites four bytes in place, in the byte order of the machine, and leaves the file's length
// alone. The offset is not checked, so four bytes must exist there.
void PutU32(std::vector<uint8_t>& bytes, size_t uOffset, uint32_t uValue) { std::memcpy(&bytes[uOffset], &uValue, 4); }

std::vector<SDamageCase> DamageCases()
{
    // Many values sit just past a limit: a name of 261 characters where 260 are allowed, or 71
    // indices, which are 23 triangles and 2 left over. Others try large numbers: an index count of
    // 0xFFFFFFFD gives 0 when 3 is added in 32 bits, so a range check must not wrap.
    // SurfaceEffectsNotOneASurface needs both edits: the model gets an effect for each of its 3
    // surfaces so that the chunk is written, then the count in the bytes is set to 2.
    return {
        ByteCase("WrongMagic", [](std::vector<uint8_t>& b) { b[0] = 'X'; }, "does not begin with"),
        ByteCase("OtherVersion", [](std::vector<uint8_t>& b) { b[4] = 2; }, "version 2"),
        ByteCase("Empty", [](std::vector<uint8_t>& b) { b.clear(); }, "does not begin with"),
        ByteCase("ChunkRunsPastTheEnd", [](std::vector<uint8_t>& b) { b.resize(b.size() - 1); },
         "runs past the end"),
        ByteCase("ChunkTwice", [](std::vector<uint8_t>& b) {
             // The plane's first chunk, the box: 8 bytes of id and size and 24 of data, for two
             // corners of three floats. It is copied first because a vector's insert must not be
             // given a range of its own elements.
             const std::vector<uint8_t> box(b.begin() + 8, b.begin() + 8 + 8 + 24);
             b.insert(b.end(), box.begin(), box.end());
         },
         "appears twice"),
        DataCase("BoneParentAfterIt", [](VisModelData_t& m) { m.m_Bones[1].m_iParent = 3; },
         "is not a bone before it"),
        DataCase("BoneParentBelowMinusOne", [](VisModelData_t& m) { m.m_Bones[0].m_iParent = -2; },
         "is not a bone before it"),
        DataCase("IndexNamesNoVertex", [](VisModelData_t& m) { m.m_Indices[5] = 24; }, "names no vertex"),
        DataCase("CollisionIndexNamesNoVertex", [](VisModelData_t& m) { m.m_CollisionIndices[0] = 8; },
         "names no vertex"),
        DataCase("SubmeshNamesNoSurface", [](VisModelData_t& m) { m.m_Submeshes[2].m_uSurface = 3; },
         "names surface 3"),
        DataCase("SubmeshPastTheIndices", [](VisModelData_t& m) { m.m_Submeshes[2].m_uFirstIndex = 75; },
         "lie outside"),
        DataCase("SubmeshHugeIndexCount", [](VisModelData_t& m) { m.m_Submeshes[0].m_uIndexCount = 0xFFFFFFFDu; }, "lie outside"),
        DataCase("IndicesWithoutSubmesh", [](VisModelData_t& m) { m.m_Submeshes.clear(); },
         "no submesh draws them"),
        ByteCase("IndexWidthThree", [](std::vector<uint8_t>& b) { PutU32(b, ChunkData(b, "INDX") + 4, 3); },
         "neither 2 nor 4"),
        ByteCase("IndicesNotWholeTriangles", [](std::vector<uint8_t>& b) { PutU32(b, ChunkData(b, "INDX"), 71); }, "not whole triangles"),
        ByteCase("VertexCountBeyondTheChunk", [](std::vector<uint8_t>& b) { PutU32(b, ChunkData(b, "VERT"), 0x7FFFFFFF); }, "more than"),
        ByteCase("SurfaceCountTooLarge", [](std::vector<uint8_t>& b) { PutU32(b, ChunkData(b, "SURF"), 100000); }, "more than 256"),
        DataCase("TextTooLong", [](VisModelData_t& m) { m.m_Surfaces[0].m_sName.assign(261, 'a'); },
         "longer than 260"),
        DataCase("TextWithAZeroByte", [](VisModelData_t& m) { m.m_Surfaces[1].m_sDiffuseTexture = std::string("a\0b", 3); },
         "zero byte"),
        DataCase("NotANumber", [](VisModelData_t& m) { m.m_Vertices[3].m_afPosition[1] = std::nanf(""); }, "not finite"),
        DataCase("BoxTurnedInsideOut", [](VisModelData_t& m) { m.m_afBoxMin[2] = 9.0f; }, "lies above"),
        DataCase("SubmeshBoxTurnedInsideOut",
                 [](VisModelData_t& m) { m.m_Submeshes[1].m_afBoxMin[0] = m.m_Submeshes[1].m_afBoxMax[0] + 1.0f; },
                 "submesh's bounding box has its minimum above its maximum"),
        SDamageCase{"SurfaceEffectsNotOneASurface",
                    [](VisModelData_t& m) { m.m_SurfaceEffects.resize(m.m_Surfaces.size(), {"Body", "x"}); },
                    [](std::vector<uint8_t>& b) { PutU32(b, ChunkData(b, "SHDR"), 2); }, "2 surface effects for 3 surfaces"},
        DataCase("SequenceOfNegativeLength", [](VisModelData_t& m) { m.m_Sequences[1].m_fLength = -1.0f; },
         "below 0"),
        ByteCase("BytesLeftInAChunk", [](std::vector<uint8_t>& b) {
             // One more byte in the box chunk: its size says 25.
             b.insert(b.begin() + 8 + 8 + 24, 0);
             // Offset 12 is the size field of the first chunk, 4 bytes after its id at 8. Without
             // the new size the added byte would be taken for the start of the next chunk's id,
             // which is another fault than the one tested.
             PutU32(b, 12, 25);
         },
         "left over"),
    };
}

class CModelDamageTest : public ::testing::TestWithParam<SDamageCase>
{
};
} // namespace

// The order matters: the model is edited before Write and the bytes after it, so a case with both
// edits can change a chunk that its first edit caused to be written.
TEST_P(CModelDamageTest, IsRefusedWithTheFaultNamed)
{
    VisModelData_t model = SampleModels::Plane();
    if (GetParam().m_EditData)
        GetParam().m_EditData(model);
    std::vector<uint8_t> bytes = VisModelFile::Write(model);
    if (GetParam().m_EditBytes)
        GetParam().m_EditBytes(bytes);

    VisModelData_t read;
    // Filled beforehand, so that the check for no surfaces also shows that a refusal clears what
    // the caller's model held earlier.
    read.m_Surfaces.resize(2);
    std::string sError;
    EXPECT_FALSE(VisModelFile::Parse(bytes.data(), bytes.size(), read, sError));
    // The expected text is only a part of the message, so wording around it may change without
    // touching the table.
    EXPECT_NE(sError.find(GetParam().m_szFault), std::string::npos) << sError;
    EXPECT_TRUE(read.m_Surfaces.empty());
    EXPECT_TRUE(read.m_Bones.empty());
    EXPECT_TRUE(read.m_Vertices.empty());
}

INSTANTIATE_TEST_SUITE_P(Plane, CModelDamageTest, ::testing::ValuesIn(DamageCases()),
                         [](const ::testing::TestParamInfo<SDamageCase>& info) { return info.param.m_szName; });

TEST(ModelFileTest, UnknownChunksAreSkipped)
{
    // The extra chunk is joined on behind a finished file without any change to the header, so a
    // file can be extended by whole chunks.
    std::vector<uint8_t> bytes = VisModelFile::Write(SampleModels::Cloud());
    VisByteWriter extra;
    // The value from Begin has to be kept and handed to End once the chunk's data is written.
    const size_t uBegin = VisChunk::Begin(extra, VisChunk::MakeId('N', 'E', 'X', 'T'));
    extra.WriteU32(12345);
    VisChunk::End(extra, uBegin);
    bytes.insert(bytes.end(), extra.GetBytes().begin(), extra.GetBytes().end());
    VisModelData_t read;
    std::string sError;
    EXPECT_TRUE(VisModelFile::Parse(bytes.data(), bytes.size(), read, sError)) << sError;
    EXPECT_EQ(read.m_Surfaces.size(), 1u);
}

// A file at the size limit filled with millions of empty chunks is read in one walk: the
// unknown ones (repeated or not) are passed over, and a known chunk that comes again after
// them all is still named with its offset.
TEST(ModelFileTest, MillionsOfChunksAreReadInOneWalk)
{
    std::vector<uint8_t> bytes = VisModelFile::Write(SampleModels::Cloud());
    const size_t uModelSize = bytes.size();
    // An empty chunk takes 8 bytes. Leaving out 8 of them keeps at least 64 bytes free below the
    // limit, room for the 32 bytes of the box chunk added later.
    const size_t uChunks = (VisModelFile::MAX_FILE_SIZE - uModelSize) / 8 - 8;
    // Takes the memory once, so the millions of small inserts do not move the data again and
    // again.
    bytes.reserve(VisModelFile::MAX_FILE_SIZE);
    // The ones digit comes first: i = 123 gives "NX32". After 100 chunks the ids repeat, so the
    // parser must accept an unknown id more than once.
    for (size_t i = 0; i < uChunks; ++i)
    {
        // Ids "NX00".."NX99" again and again, each chunk empty.
        const uint8_t abChunk[8] = {'N', 'X', static_cast<uint8_t>('0' + i % 10), static_cast<uint8_t>('0' + i / 10 % 10),
                                    0, 0, 0, 0};
        bytes.insert(bytes.end(), abChunk, abChunk + 8);
    }
    VisModelData_t read;
    std::string sError;
    ASSERT_TRUE(VisModelFile::Parse(bytes.data(), bytes.size(), read, sError)) << sError;
    EXPECT_EQ(read.m_Surfaces.size(), 1u);

    // The cloud's box chunk once more at the end.
    const std::vector<uint8_t> box(bytes.begin() + 8, bytes.begin() + 8 + 8 + 24);
    bytes.insert(bytes.end(), box.begin(), box.end());
    ASSERT_LE(bytes.size(), VisModelFile::MAX_FILE_SIZE);
    EXPECT_FALSE(VisModelFile::Parse(bytes.data(), bytes.size(), read, sError));
    // The offset named is that of the chunk's data, 24 bytes before the end; the chunk's id lies 8
    // bytes earlier.
    EXPECT_EQ(sError, "chunk 'BBOX' at offset " + std::to_string(bytes.size() - 24) + " appears twice");
}
