// Model files of the 3D-engine stand-in, read as the engine reads them and loaded into a model
// of the engine layer. A file that is refused leaves nothing read and an empty model; a file
// that is read keeps every index inside its lists, writes back to a file that reads the same,
// and makes a model whose sets match its surfaces, whose skeleton and sequences are found by
// name, and which objects, animators and static instances can show. Everything goes again
// with the purge.
#include "OrvexEngine/Implementation/Objects/Model3DImpl.h"
#include "OrvexEngine/Interface/Objects/Animation/SimpleSkeletonAnimator.h"
#include "OrvexEngine/Interface/Objects/Animation/SkeletonAnimation.h"
#include "OrvexEngine/Interface/Objects/Animation/SkeletonAnimationSequence.h"
#include "OrvexEngine/Interface/Objects/Bone.h"
#include "OrvexEngine/Interface/Objects/MaterialSet.h"
#include "OrvexEngine/Interface/Objects/MeshSet.h"
#include "OrvexEngine/Interface/Objects/Model3D.h"
#include "OrvexEngine/Interface/Objects/Object3D.h"
#include "OrvexEngine/Interface/Objects/Skeleton.h"
#include "OrvexEngine/Interface/Objects/StaticObject3D.h"
#include "Platform/Vision/Resources/VisModelFile.h"
#include "Platform/Vision/Resources/VisStaticMesh.h"
#include "Platform/Vision/Scene/VisBaseEntity.h"
#include "Platform/Vision/VisSceneManager.h"
#include "Tests/Fuzz/FuzzSupport.h"
#include "Tests/Fuzz/VisionFuzzSupport.h"

#include <cstdint>
#include <string>
#include <vector>

namespace
{
// Set once by LLVMFuzzerInitialize and shared by all inputs; each input puts its bytes into it
// under the same name.
SkarrowVisionFuzz::CMemoryFileSystem* g_pRoot = nullptr;

// Triangle lists: the count must be a multiple of three and each index below uVertices. With no
// vertices any index fails, so only an empty list passes.
void CheckIndices(const std::vector<uint32_t>& indices, size_t uVertices)
{
    SKARROW_FUZZ_CHECK(indices.size() % 3 == 0);
    for (uint32_t uIndex : indices)
        SKARROW_FUZZ_CHECK(uIndex < uVertices);
}

void CheckRead(const VisModelData_t& model)
{
    CheckIndices(model.m_Indices, model.m_Vertices.size());
    // Collision positions are flat floats, three to a vertex: 12 floats make 4 vertices, so
    // indices 0 to 3 pass. The division drops a remainder, which is why the next check is needed.
    CheckIndices(model.m_CollisionIndices, model.m_CollisionPositions.size() / 3);
    SKARROW_FUZZ_CHECK(model.m_CollisionPositions.size() % 3 == 0);
    for (const VisModelSubmesh_t& submesh : model.m_Submeshes)
    {
        SKARROW_FUZZ_CHECK(submesh.m_uSurface < model.m_Surfaces.size());
        SKARROW_FUZZ_CHECK(submesh.m_uFirstIndex <= model.m_Indices.size());
        // Compared with what is left after the first index rather than by adding the two, so a
        // huge count can't wrap round and pass. The check before it keeps the subtraction from
        // going below zero. With 12 indices and a first index of 9, the count may be 3 at most.
        SKARROW_FUZZ_CHECK(submesh.m_uIndexCount <= model.m_Indices.size() - submesh.m_uFirstIndex);
    }
    // A parent stands before its child and -1 means none, so bone 0 can only have -1 and a walk up
    // the parents always ends.
    for (size_t i = 0; i < model.m_Bones.size(); ++i)
        SKARROW_FUZZ_CHECK(model.m_Bones[i].m_iParent >= -1 && model.m_Bones[i].m_iParent < static_cast<int32_t>(i));
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_pRoot = SkarrowVisionFuzz::MountMemoryRoot();
    // One zone over everything, so static instances are placed.
    Vision::GetSceneManager()->AddVisibilityZone(new VisVisibilityZone_cl(
        VisBoundingBox_cl(VisVector_cl(-3.0e38f, -3.0e38f, -3.0e38f), VisVector_cl(3.0e38f, 3.0e38f, 3.0e38f))));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (uSize > SkarrowFuzz::MAX_INPUT_SIZE)
        return -1;
    // Lets a short input stand for a file just above the parser's limit, so that refusal by size
    // is reached too.
    SkarrowFuzz::ExpandInput(pData, uSize, VisModelFile::MAX_FILE_SIZE + SkarrowFuzz::ABOVE_LIMIT);

    VisModelData_t model;
    std::string sError;
    const bool bRead = VisModelFile::Parse(pData, uSize, model, sError);
    SKARROW_FUZZ_CHECK(bRead == sError.empty());
    // The surface count compared further down relies on this: for a refused file the engine
    // layer's model must have 0 surfaces, as the data here has.
    if (!bRead)
        SKARROW_FUZZ_CHECK(model.m_Surfaces.empty() && model.m_Vertices.empty() && model.m_Bones.empty() &&
                           model.m_Sequences.empty() && model.m_CollisionPositions.empty());
    else
    {
        CheckRead(model);
        const std::vector<uint8_t> written = VisModelFile::Write(model);
        VisModelData_t again;
        SKARROW_FUZZ_CHECK(VisModelFile::Parse(written.data(), written.size(), again, sError));
        // Compares two writes with each other, not with the input, so a file laid out differently
        // from the writer's own form still passes.
        SKARROW_FUZZ_CHECK(VisModelFile::Write(again) == written);
    }

    g_pRoot->SetFile("fuzz.model", pData, uSize);
    {
        // The block ends the model, the object and the static instance before the purge below,
        // whose checks expect nothing to be alive.
        CModel3D modelFace("fuzz.model");
        SKARROW_FUZZ_CHECK(modelFace.IsLoaded() == bRead);
        const int32_t iSurfaces = modelFace.GetSurfaceCount();
        SKARROW_FUZZ_CHECK(iSurfaces == static_cast<int32_t>(model.m_Surfaces.size()));
        SKARROW_FUZZ_CHECK(modelFace.GetMeshSet()->GetCount() == iSurfaces);
        SKARROW_FUZZ_CHECK(modelFace.GetMaterialSet()->GetCount() == iSurfaces);
        for (int32_t i = 0; i < iSurfaces; ++i)
        {
            SKARROW_FUZZ_CHECK(modelFace.GetMaterialIndex(i) == i);
            modelFace.GetMaterialSet()->ApplyMaterial(i);
            // Only asks that something is found, so surfaces sharing a name pass whichever one is
            // returned.
            SKARROW_FUZZ_CHECK(modelFace.GetMaterialSet()->GetMaterialBySurfaceName(model.m_Surfaces[static_cast<size_t>(i)]
                                                                                        .m_sName.c_str()) != nullptr);
        }
        if (CSkeleton* pSkeleton = modelFace.GetSkeleton())
        {
            SKARROW_FUZZ_CHECK(pSkeleton->GetBonesCount() == static_cast<int32_t>(model.m_Bones.size()));
            for (int32_t i = 0; i < pSkeleton->GetBonesCount(); ++i)
                SKARROW_FUZZ_CHECK(pSkeleton->GetBone(pSkeleton->GetBone(i)->GetName()) != nullptr);
        }
        CObject3D object;
        object.SetModel(&modelFace);
        {
            // Has a block of its own so that the animator is gone before its object loses the
            // model.
            CSimpleSkeletonAnimator animator(&object);
            if (CSkeletonAnimation* pAnimation = modelFace.GetAnimation())
                for (int32_t i = 0; i < pAnimation->GetSequencesCount(); ++i)
                {
                    animator.SetSequence(pAnimation->GetSequence(i));
                    animator.SetCurrentSequencePosition(0.5f);
                    // A negative position is accepted only for a sequence without length.
                    SKARROW_FUZZ_CHECK(animator.GetCurrentSequencePosition() >= 0.0f || pAnimation->GetSequence(i)->GetLength() <= 0.0f);
                }
        }
        object.SetModel(nullptr);
        if (bRead)
        {
            VisStaticMesh_cl* pStatic = VisStaticMesh_cl::LoadStaticMesh("fuzz.model");
            SKARROW_FUZZ_CHECK(pStatic != nullptr);
            // Placed in the zone that LLVMFuzzerInitialize added, then moved by its transform.
            CStaticObject3D placed(OrvexMatrix4x4(), "fuzz.model");
            placed.SetTransform(OrvexMatrix4x4(OrvexMatrix3x3(), OrvexVector3f(5.0f, 6.0f, 7.0f)));
            VDynamicMesh* pMesh = modelFace.GetImpl()->GetMesh();
            // The index type serves as the bytes per index: 6 indices of type 2 need a buffer of
            // 12. A model without a collision mesh skips the check.
            if (VisCollisionMesh_cl* pCollision = pMesh->GetCollisionMesh(true, true))
                SKARROW_FUZZ_CHECK(pCollision->GetIndexBufferSize() == pCollision->GetIndexCount() * pCollision->GetIndexType());
        }
    }
    Vision::ResourceSystem.PurgeAllResources();
    // The next input loads under the same file name, so nothing of this one may stay behind.
    SKARROW_FUZZ_CHECK(VManagedResource::GetLiveResourceCount() == 0);
    SKARROW_FUZZ_CHECK(VisBaseEntity_cl::GetEntityCount() == 0);
    return 0;
}
