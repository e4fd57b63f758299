/*
 * Converts a model between a chunked binary file and a VisModelData_t in memory. Parse has the
 * file split into chunks, then runs ReadChunk over them in a fixed order of dependency, so that
 * counts and indices in one chunk can be checked against data already loaded from another. Errors
 * collect in the chunk's byte reader, and the first chunk that ends with one stops the parse and
 * empties the model. Write goes the other way and lays out the same fields in the same order,
 * without repeating the checks. A change to a chunk's layout therefore has to be made in
 * ReadChunk, in Write and in the byte sizes below together.
 */
#include "Platform/Vision/Resources/VisModelFile.h"

#include "Platform/Vision/Resources/VisBinaryData.h"

#include <cmath>

namespace
{
constexpr uint32_t MAGIC = VisChunk::MakeId('V', 'M', 'D', 'L');
constexpr uint32_t VERSION = 1;
constexpr uint32_t CHUNK_BBOX = VisChunk::MakeId('B', 'B', 'O', 'X');
constexpr uint32_t CHUNK_SURF = VisChunk::MakeId('S', 'U', 'R', 'F');
constexpr uint32_t CHUNK_VERT = VisChunk::MakeId('V', 'E', 'R', 'T');
constexpr uint32_t CHUNK_INDX = VisChunk::MakeId('I', 'N', 'D', 'X');
constexpr uint32_t CHUNK_SUBM = VisChunk::MakeId('S', 'U', 'B', 'M');
constexpr uint32_t CHUNK_SKEL = VisChunk::MakeId('S', 'K', 'E', 'L');
constexpr uint32_t CHUNK_ANIM = VisChunk::MakeId('A', 'N', 'I', 'M');
constexpr uint32_t CHUNK_COLL = VisChunk::MakeId('C', 'O', 'L', 'L');
constexpr uint32_t CHUNK_SHDR = VisChunk::MakeId('S', 'H', 'D', 'R');

// Three floats of position, three of normal and two of texture coordinates make 32 bytes, matching
// the vertex loops in ReadChunk and Write.
constexpr size_t VERTEX_BYTES = 8 * 4;
// Three 32-bit numbers (surface, first index, index count) and a box of six floats make 36 bytes.
constexpr size_t SUBMESH_BYTES = 3 * 4 + 6 * 4;
// A bone and a sequence take at least their text's length field and their numbers.
constexpr size_t MIN_BONE_BYTES = 2 + 4 + 7 * 4;
constexpr size_t MIN_SEQUENCE_BYTES = 2 + 4;
// A surface is three strings, each taking at least its 2-byte length field, so even a nameless one
// needs 6 bytes.
constexpr size_t MIN_SURFACE_BYTES = 3 * 2;

// Refuses infinities and NaN here so that later range checks can be plain comparisons: a NaN would
// slip through a test such as min > max, because every ordered comparison with it is false.
void ReadFloats(VisByteReader& reader, float* pfValues, int iCount)
{
    for (int i = 0; i < iCount; ++i)
    {
        pfValues[i] = reader.ReadFloat();
        if (!std::isfinite(pfValues[i]))
            reader.Fail("a number is not finite");
    }
}

// Reads a count, a width in bytes and then the indices, widening them all to 32 bits. The width is
// handed back to the caller because Write needs it to store the indices in the same form. Every
// index must be below uVertexCount, so with no vertices only an empty list passes.
void ReadIndices(VisByteReader& reader, std::vector<uint32_t>& indices, uint32_t& uWidth, uint32_t uVertexCount,
                 const char* szWhat)
{
    const uint32_t uCount = reader.ReadU32();
    uWidth = reader.ReadU32();
    if (reader.HasError())
        return;
    // This has to come before the next check, which divides by the width.
    if (uWidth != 2 && uWidth != 4)
    {
        reader.Fail(std::string(szWhat) + " index width " + std::to_string(uWidth) + " is neither 2 nor 4");
        return;
    }
    // Dividing the remaining bytes avoids the overflow that multiplying a large count by the width
    // could cause. With 10 bytes left and a width of 4, 10 / 4 gives 2, so a count of 3 is
    // refused. The vector is sized only after this, so a false count cannot force a huge
    // allocation.
    if (uCount % 3 != 0 || uCount > VisModelFile::MAX_INDICES || uCount > reader.GetRemaining() / uWidth)
    {
        reader.Fail(std::to_string(uCount) + " " + szWhat +
                    " indices are not whole triangles, too many, or more than the chunk holds");
        return;
    }
    indices.resize(uCount);
    for (uint32_t i = 0; i < uCount; ++i)
    {
        indices[i] = uWidth == 2 ? reader.ReadU16() : reader.ReadU32();
        if (indices[i] >= uVertexCount)
        {
            reader.Fail(std::string(szWhat) + " index " + std::to_string(indices[i]) + " names no vertex (there are " +
                        std::to_string(uVertexCount) + ")");
            return;
        }
    }
}

// Fills the part of the model that belongs to one chunk and reports problems through the reader,
// not a return value. The cases for effects, indices and submeshes compare against vectors filled
// by earlier calls, so they rely on the order Parse uses.
void ReadChunk(const VisChunk::SChunk& chunk, VisModelData_t& model, VisByteReader& reader)
{
    switch (chunk.m_uId)
    {
    case CHUNK_BBOX:
        model.m_bHasBoundingBox = true;
        ReadFloats(reader, model.m_afBoxMin, 3);
        ReadFloats(reader, model.m_afBoxMax, 3);
        // Equal minimum and maximum are accepted, so a flat or empty box is valid. The loop ends
        // at the first bad axis.
        for (int i = 0; i < 3 && !reader.HasError(); ++i)
            if (model.m_afBoxMin[i] > model.m_afBoxMax[i])
                reader.Fail("the bounding box's minimum lies above its maximum");
        break;
    case CHUNK_SURF:
    {
        const uint32_t uCount = reader.ReadCount(MIN_SURFACE_BYTES, VisModelFile::MAX_SURFACES, "surfaces");
        model.m_Surfaces.resize(uCount);
        for (VisModelSurface_t& surface : model.m_Surfaces)
        {
            surface.m_sName = reader.ReadString(VisModelFile::MAX_NAME_LENGTH);
            surface.m_sDiffuseTexture = reader.ReadString(VisModelFile::MAX_NAME_LENGTH);
            surface.m_sSecondTexture = reader.ReadString(VisModelFile::MAX_NAME_LENGTH);
        }
        break;
    }
    case CHUNK_SHDR:
    {
        const uint32_t uCount = reader.ReadCount(2 * 2, VisModelFile::MAX_SURFACES, "surface effects");
        // Effects are matched to surfaces by position, so the two counts must agree exactly. A
        // file without this chunk leaves m_SurfaceEffects empty, which Write takes as a sign to
        // leave the chunk out.
        if (!reader.HasError() && uCount != model.m_Surfaces.size())
        {
            reader.Fail(std::to_string(uCount) + " surface effects for " + std::to_string(model.m_Surfaces.size()) +
                        " surfaces");
            break;
        }
        model.m_SurfaceEffects.resize(uCount);
        for (VisModelSurfaceEffect_t& effect : model.m_SurfaceEffects)
        {
            effect.m_sEffect = reader.ReadString(VisModelFile::MAX_NAME_LENGTH);
            effect.m_sParams = reader.ReadString(VisModelFile::MAX_PARAMS_LENGTH);
        }
        break;
    }
    case CHUNK_VERT:
    {
        const uint32_t uCount = reader.ReadCount(VERTEX_BYTES, VisModelFile::MAX_VERTICES, "vertices");
        model.m_Vertices.resize(uCount);
        for (VisModelVertex_t& vertex : model.m_Vertices)
        {
            ReadFloats(reader, vertex.m_afPosition, 3);
            ReadFloats(reader, vertex.m_afNormal, 3);
            ReadFloats(reader, vertex.m_afTexCoord, 2);
        }
        break;
    }
    case CHUNK_INDX:
        // The vertices must be loaded by now; if the file has no vertex chunk, the count is 0 and
        // any index is refused.
        ReadIndices(reader, model.m_Indices, model.m_uIndexWidth, static_cast<uint32_t>(model.m_Vertices.size()),
                    "mesh");
        break;
    case CHUNK_SUBM:
    {
        const uint32_t uCount = reader.ReadCount(SUBMESH_BYTES, VisModelFile::MAX_SUBMESHES, "submeshes");
        model.m_Submeshes.resize(uCount);
        for (VisModelSubmesh_t& submesh : model.m_Submeshes)
        {
            submesh.m_uSurface = reader.ReadU32();
            submesh.m_uFirstIndex = reader.ReadU32();
            submesh.m_uIndexCount = reader.ReadU32();
            ReadFloats(reader, submesh.m_afBoxMin, 3);
            ReadFloats(reader, submesh.m_afBoxMax, 3);
            // Leaves the submesh loop so that the checks below run only on values that were really
            // read.
            if (reader.HasError())
                break;
            // The start is compared first so that the subtraction cannot wrap below zero, and
            // subtracting avoids an overflow in start plus count. With 12 indices, a submesh
            // starting at 9 with 6 indices fails because 6 > 12 - 9. One that starts at 12 with a
            // count of 0 passes.
            if (submesh.m_uSurface >= model.m_Surfaces.size())
                reader.Fail("a submesh names surface " + std::to_string(submesh.m_uSurface) + " of " +
                            std::to_string(model.m_Surfaces.size()));
            else if (submesh.m_uIndexCount % 3 != 0 || submesh.m_uFirstIndex > model.m_Indices.size() ||
                     submesh.m_uIndexCount > model.m_Indices.size() - submesh.m_uFirstIndex)
                reader.Fail("a submesh's indices lie outside the mesh's " + std::to_string(model.m_Indices.size()));
            for (int i = 0; i < 3 && !reader.HasError(); ++i)
                if (submesh.m_afBoxMin[i] > submesh.m_afBoxMax[i])
                    reader.Fail("a submesh's bounding box has its minimum above its maximum");
        }
        break;
    }
    case CHUNK_SKEL:
    {
        // The flag records that the chunk was there, so a skeleton with no bones stays distinct
        // from no skeleton, and Write puts the chunk back.
        model.m_bHasSkeleton = true;
        const uint32_t uCount = reader.ReadCount(MIN_BONE_BYTES, VisModelFile::MAX_BONES, "bones");
        model.m_Bones.resize(uCount);
        for (uint32_t i = 0; i < uCount && !reader.HasError(); ++i)
        {
            VisModelBone_t& bone = model.m_Bones[i];
            bone.m_sName = reader.ReadString(VisModelFile::MAX_NAME_LENGTH);
            bone.m_iParent = reader.ReadI32();
            ReadFloats(reader, bone.m_afPosition, 3);
            ReadFloats(reader, bone.m_afRotation, 4);
            // A parent must have a lower number than its child, with -1 for none. Bone 0 can only
            // have -1, and bone 3 may have -1 to 2. This rules out cycles and lets a single
            // forward pass handle parents before their children.
            if (!reader.HasError() && (bone.m_iParent < -1 || bone.m_iParent >= static_cast<int32_t>(i)))
                reader.Fail("bone " + std::to_string(i) + "'s parent " + std::to_string(bone.m_iParent) +
                            " is not a bone before it");
        }
        break;
    }
    case CHUNK_ANIM:
    {
        model.m_bHasSequences = true;
        const uint32_t uCount = reader.ReadCount(MIN_SEQUENCE_BYTES, VisModelFile::MAX_SEQUENCES, "sequences");
        model.m_Sequences.resize(uCount);
        for (VisModelSequence_t& sequence : model.m_Sequences)
        {
            sequence.m_sName = reader.ReadString(VisModelFile::MAX_NAME_LENGTH);
            ReadFloats(reader, &sequence.m_fLength, 1);
            // A length of 0 is allowed.
            if (!reader.HasError() && sequence.m_fLength < 0.0f)
                reader.Fail("a sequence's length is below 0");
        }
        break;
    }
    case CHUNK_COLL:
    {
        model.m_bHasCollisionMesh = true;
        const uint32_t uVertices = reader.ReadCount(3 * 4, VisModelFile::MAX_VERTICES, "collision vertices");
        // Positions are kept as a flat list of x, y, z, so 4 vertices give 12 floats. The indices
        // that follow count vertices, not floats, and are checked against this chunk's own
        // vertices, not the mesh's.
        model.m_CollisionPositions.resize(static_cast<size_t>(uVertices) * 3);
        ReadFloats(reader, model.m_CollisionPositions.data(), static_cast<int>(model.m_CollisionPositions.size()));
        ReadIndices(reader, model.m_CollisionIndices, model.m_uCollisionIndexWidth, uVertices, "collision");
        break;
    }
    default:
        reader.Skip(chunk.m_uSize);
        break;
    }
}

void WriteFloats(VisByteWriter& writer, const float* pfValues, int iCount)
{
    for (int i = 0; i < iCount; ++i)
        writer.WriteFloat(pfValues[i]);
}

// Counterpart of ReadIndices. Any width other than 4 is stored as 2, a value the reader accepts,
// and the indices are then cut to 16 bits, so that width suits only indices up to 65535.
void WriteIndices(VisByteWriter& writer, const std::vector<uint32_t>& indices, uint32_t uWidth)
{
    writer.WriteU32(static_cast<uint32_t>(indices.size()));
    writer.WriteU32(uWidth == 4 ? 4 : 2);
    for (uint32_t uIndex : indices)
    {
        if (uWidth == 4)
            writer.WriteU32(uIndex);
        else
            writer.WriteU16(static_cast<uint16_t>(uIndex));
    }
}
} // namespace

// Returns true with a filled model, or false with an emptied one, so a caller never sees a
// half-read model. Whatever the model held before is dropped at the start, even if the file is
// then refused.
bool VisModelFile::Parse(const uint8_t* pData, size_t uSize, VisModelData_t& model, std::string& sError)
{
    model = VisModelData_t();
    if (uSize > MAX_FILE_SIZE)
    {
        sError = "the file is larger than " + std::to_string(MAX_FILE_SIZE) + " bytes";
        return false;
    }
    // Chunks are read in an order that lets each check against those it depends on; chunks of
    // other ids are passed over.
    static const std::initializer_list<uint32_t> ORDER = {CHUNK_BBOX, CHUNK_SURF, CHUNK_SHDR, CHUNK_VERT, CHUNK_INDX,
                                                          CHUNK_SUBM, CHUNK_SKEL, CHUNK_ANIM, CHUNK_COLL};
    std::vector<VisChunk::SChunk> chunks;
    if (!VisChunk::Split(pData, uSize, MAGIC, VERSION, ORDER, chunks, sError))
        return false;
    // Walks the ids, not the file, so the chunks may be stored in any order. Surfaces come before
    // effects and submeshes, vertices before indices, and indices before submeshes. A chunk that
    // is absent here just leaves its part of the model at the defaults.
    for (uint32_t uId : ORDER)
    {
        for (const VisChunk::SChunk& chunk : chunks)
        {
            if (chunk.m_uId != uId)
                continue;
            VisByteReader reader(chunk.m_pData, chunk.m_uSize, chunk.m_uOffset);
            ReadChunk(chunk, model, reader);
            // Each chunk must be used up exactly, which catches a count that is too small or a
            // layout that differs from the one expected. It is tested only when no error is set,
            // so that a failed read keeps its own message.
            if (!reader.HasError() && !reader.IsAtEnd())
                reader.Fail(std::to_string(reader.GetRemaining()) + " byte(s) are left over");
            if (reader.HasError())
            {
                sError = "chunk '" + VisChunk::IdName(chunk.m_uId) + "' " + reader.GetError();
                model = VisModelData_t();
                return false;
            }
        }
    }
    // Can only be decided once all chunks are read, since the submesh chunk may be missing
    // altogether and then nothing in ReadChunk would notice.
    if (!model.m_Indices.empty() && model.m_Submeshes.empty())
    {
        sError = "the mesh has indices but no submesh draws them";
        model = VisModelData_t();
        return false;
    }
    return true;
}

// Does not check the model, so the caller must keep to the rules Parse enforces, such as parents
// before children and submeshes within the indices, or the result will not load again.
std::vector<uint8_t> VisModelFile::Write(const VisModelData_t& model)
{
    VisByteWriter writer;
    writer.WriteU32(MAGIC);
    writer.WriteU32(VERSION);

    // The box is written whatever m_bHasBoundingBox says, so a model read back from these bytes
    // has that flag set. Begin returns a value that the matching End needs, and uChunk is reused
    // for one chunk after another.
    size_t uChunk = VisChunk::Begin(writer, CHUNK_BBOX);
    WriteFloats(writer, model.m_afBoxMin, 3);
    WriteFloats(writer, model.m_afBoxMax, 3);
    VisChunk::End(writer, uChunk);

    uChunk = VisChunk::Begin(writer, CHUNK_SURF);
    writer.WriteU32(static_cast<uint32_t>(model.m_Surfaces.size()));
    for (const VisModelSurface_t& surface : model.m_Surfaces)
    {
        writer.WriteString(surface.m_sName);
        writer.WriteString(surface.m_sDiffuseTexture);
        writer.WriteString(surface.m_sSecondTexture);
    }
    VisChunk::End(writer, uChunk);
    if (!model.m_SurfaceEffects.empty())
    {
        // One per surface: missing ones are plain, extra ones are not written.
        uChunk = VisChunk::Begin(writer, CHUNK_SHDR);
        // The count comes from the surfaces, not the effects, because ReadChunk demands that they
        // match. With 3 surfaces and 1 effect, three entries are written, the last two with empty
        // strings.
        writer.WriteU32(static_cast<uint32_t>(model.m_Surfaces.size()));
        for (size_t i = 0; i < model.m_Surfaces.size(); ++i)
        {
            const bool bGiven = i < model.m_SurfaceEffects.size();
            writer.WriteString(bGiven ? model.m_SurfaceEffects[i].m_sEffect : std::string());
            writer.WriteString(bGiven ? model.m_SurfaceEffects[i].m_sParams : std::string());
        }
        VisChunk::End(writer, uChunk);
    }

    if (!model.m_Vertices.empty())
    {
        uChunk = VisChunk::Begin(writer, CHUNK_VERT);
        writer.WriteU32(static_cast<uint32_t>(model.m_Vertices.size()));
        for (const VisModelVertex_t& vertex : model.m_Vertices)
        {
            WriteFloats(writer, vertex.m_afPosition, 3);
            WriteFloats(writer, vertex.m_afNormal, 3);
            WriteFloats(writer, vertex.m_afTexCoord, 2);
        }
        VisChunk::End(writer, uChunk);
    }
    if (!model.m_Indices.empty())
    {
        uChunk = VisChunk::Begin(writer, CHUNK_INDX);
        WriteIndices(writer, model.m_Indices, model.m_uIndexWidth);
        VisChunk::End(writer, uChunk);
    }
    if (!model.m_Submeshes.empty())
    {
        uChunk = VisChunk::Begin(writer, CHUNK_SUBM);
        writer.WriteU32(static_cast<uint32_t>(model.m_Submeshes.size()));
        for (const VisModelSubmesh_t& submesh : model.m_Submeshes)
        {
            writer.WriteU32(submesh.m_uSurface);
            writer.WriteU32(submesh.m_uFirstIndex);
            writer.WriteU32(submesh.m_uIndexCount);
            WriteFloats(writer, submesh.m_afBoxMin, 3);
            WriteFloats(writer, submesh.m_afBoxMax, 3);
        }
        VisChunk::End(writer, uChunk);
    }
    // Skeleton, sequences and collision mesh go by their flags and not by whether their vectors
    // are empty, so an empty one survives a round trip.
    if (model.m_bHasSkeleton)
    {
        uChunk = VisChunk::Begin(writer, CHUNK_SKEL);
        writer.WriteU32(static_cast<uint32_t>(model.m_Bones.size()));
        for (const VisModelBone_t& bone : model.m_Bones)
        {
            writer.WriteString(bone.m_sName);
            writer.WriteI32(bone.m_iParent);
            WriteFloats(writer, bone.m_afPosition, 3);
            WriteFloats(writer, bone.m_afRotation, 4);
        }
        VisChunk::End(writer, uChunk);
    }
    if (model.m_bHasSequences)
    {
        uChunk = VisChunk::Begin(writer, CHUNK_ANIM);
        writer.WriteU32(static_cast<uint32_t>(model.m_Sequences.size()));
        for (const VisModelSequence_t& sequence : model.m_Sequences)
        {
            writer.WriteString(sequence.m_sName);
            writer.WriteFloat(sequence.m_fLength);
        }
        VisChunk::End(writer, uChunk);
    }
    if (model.m_bHasCollisionMesh)
    {
        uChunk = VisChunk::Begin(writer, CHUNK_COLL);
        // Only whole positions are written: 7 floats give a count of 2, and the line below writes
        // 7 / 3 * 3 = 6 of them, so the count and the data agree.
        writer.WriteU32(static_cast<uint32_t>(model.m_CollisionPositions.size() / 3));
        WriteFloats(writer, model.m_CollisionPositions.data(), static_cast<int>(model.m_CollisionPositions.size() / 3 * 3));
        WriteIndices(writer, model.m_CollisionIndices, model.m_uCollisionIndexWidth);
        VisChunk::End(writer, uChunk);
    }
    return writer.GetBytes();
}
