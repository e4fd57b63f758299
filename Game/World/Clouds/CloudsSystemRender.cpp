// Drawing the clouds with the engine: the instance buffers, the merge with the particle groups
// and the instanced batches.
#include "Game/World/Clouds/CloudsSystem.h"

#include "OrvexEngine/Interface/Useful/Report.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Platform/Vision/Resources/VisMesh.h"
#include "Platform/Vision/Scene/VisParticleGroup.h"
#include "Platform/Vision/VisRenderLoopHelper.h"

#include <algorithm>
#include <cstring>
#include <string>

// A null m_pDrawing is how Render and DrawBatch know to leave the clouds out. One set serves the
// particles of all layers: pass, meshes and texture are taken from the first layer, which is why
// clouds of different layers can share a batch.
struct CCloudsSystem::SDrawing
{
    VSmartPtr<VisMeshBuffer_cl> m_aspBuffers[INSTANCE_BUFFER_COUNT];
    VSmartPtr<VCompiledShaderPass> m_spPass;              // the first layer's cloud pass
    VSmartPtr<VisMeshBuffer_cl> m_aspMeshes[CCloudsManager::MODEL_COUNT];
    VSmartPtr<VTextureObject> m_spTexture;                 // the far model's first texture
    // The constants last written for a particle group: the pass and the value.
    const VCompiledShaderPass* m_pLastGroupPass = nullptr;
    // ApplyGroupValue returns early on -1, so this starting value cannot match a value it is asked
    // to write.
    float m_fLastGroupValue = -1.0f;
};

// Where Render is in this frame's instance buffer.
struct CCloudsSystem::SRenderState
{
    VisMeshBuffer_cl* m_pBuffer = nullptr; // this frame's, once a cloud is drawn
    uint8_t* m_pLocked = nullptr;          // its bytes while locked
    // Carried over from cloud to cloud, so that neighbours using the same model end up in one
    // batch. It starts with the far model because the clouds come far to near.
    int m_iModel = CCloudsManager::MODEL_FAR;
    // Counted in instances, not bytes: the open batch starts at m_iFirst and holds m_iBatch
    // instances written but not yet drawn, so the next write goes to m_iFirst + m_iBatch.
    int m_iFirst = 0;
    int m_iBatch = 0;
};

// SDrawing is complete only in this source file, so the delete has to stand here.
CCloudsSystem::~CCloudsSystem()
{
    if (m_pDrawing)
        OrvexRunLog("clouds: %d views drawn in %d batches of %lld particles", m_iViewsDrawn, m_iBatchesDrawn,
                    static_cast<long long>(m_iInstancesDrawn));
    delete m_pDrawing;
}

// Reads the front layer, so at least one layer must exist before the call.
void CCloudsSystem::CreateDrawingResources()
{
    m_pDrawing = new SDrawing();
    const CCloudsManager& first = *m_Layers.front().m_pManager;
    VisMBVertexDescriptor_t layout;
    layout.m_uStreamMask = INSTANCE_STREAMS;
    layout.m_iStride = INSTANCE_BYTES;
    layout.m_iPosOfs = 0;
    for (int i = 0; i < INSTANCE_BUFFER_COUNT; ++i)
    {
        VisMeshBuffer_cl* pBuffer = new VisMeshBuffer_cl();
        pBuffer->SetFilename("CloudInstances" + std::to_string(i));
        pBuffer->AllocateVertices(layout, INSTANCES_PER_BUFFER);
        m_pDrawing->m_aspBuffers[i] = pBuffer;
    }
    m_pDrawing->m_spPass = first.GetCloudPass();
    // A model without a mesh leaves its entry null, and DrawBatch then skips the batches of that
    // model.
    for (int m = 0; m < CCloudsManager::MODEL_COUNT; ++m)
        if (VDynamicMesh* pMesh = first.GetParticleModel(m).m_pMesh)
            m_pDrawing->m_aspMeshes[m] = pMesh->GetMeshBuffer();
    if (VDynamicMesh* pFar = first.GetParticleModel(CCloudsManager::MODEL_FAR).m_pMesh)
        if (pFar->GetSurfaceCount() > 0 && pFar->GetSurface(0))
            m_pDrawing->m_spTexture = pFar->GetSurface(0)->GetBaseTexture();
}

// Leaves mesh rendering open for the next batch; Render closes it before a particle group and at
// the end. The instance buffer must be unlocked by the caller first, as FlushBatch and the end of
// Render do.
void CCloudsSystem::DrawBatch(int iModel, int iFirst, int iCount)
{
    if (iCount <= 0 || !m_pDrawing || iModel < 0 || iModel >= CCloudsManager::MODEL_COUNT)
        return;
    VisMeshBuffer_cl* pMesh = m_pDrawing->m_aspMeshes[iModel];
    if (!pMesh || !m_pDrawing->m_spPass)
        return; // the model or the effect did not load (reported when they were loaded)
    VisRenderLoopHelper_cl& helper = Vision::RenderLoopHelper;
    if (helper.IsMeshRendering())
        helper.ResetMeshStreams();
    else
        helper.BeginMeshRendering();
    helper.BindMeshTexture(m_pDrawing->m_spTexture, 0);
    helper.SetMeshTransformationMatrix(VisMatrix4x4_cl());
    helper.SetInstanceCount(iCount, pMesh->GetVertexCount());
    helper.AddMeshStreams(pMesh, MESH_STREAMS);
    helper.AddMeshStreamsEx(m_pDrawing->m_aspBuffers[m_iBufferIndex], INSTANCE_STREAMS, iFirst, 1);
    helper.RenderMeshes(m_pDrawing->m_spPass, 0, pMesh->GetPrimitiveCount());
    ++m_iBatchesDrawn;
    m_iInstancesDrawn += iCount;
}

// Draws the open batch and starts an empty one behind it. The buffer is unlocked for the draw and
// locked again afterwards, which gives a new m_pLocked; a pointer kept from before the call must
// not be used. With no open batch only the wrap to the start is checked.
void CCloudsSystem::FlushBatch(SRenderState& state)
{
    if (state.m_iBatch > 0)
    {
        state.m_pBuffer->UnLockVertices();
        DrawBatch(state.m_iModel, state.m_iFirst, state.m_iBatch);
        state.m_iFirst += state.m_iBatch;
        state.m_iBatch = 0;
        state.m_pLocked = static_cast<uint8_t*>(state.m_pBuffer->LockVertices(0));
    }
    // A full buffer is used again from its start; what was in it has been drawn.
    if (state.m_iFirst >= INSTANCES_PER_BUFFER)
        state.m_iFirst = 0;
}

// Copies a run of instances behind the open batch and splits it where the buffer ends. With 7000
// of 7156 places taken and 300 to add, 156 are copied, the full batch is drawn, and the other 144
// go to the start of the buffer. If the lock gave no memory, nothing is copied.
void CCloudsSystem::AppendInstances(SRenderState& state, const OrvexMatrix4x4* pInstances, int iCount)
{
    while (iCount > 0 && state.m_pLocked)
    {
        if (state.m_iFirst + state.m_iBatch >= INSTANCES_PER_BUFFER)
            FlushBatch(state);
        // At least 1 here, since the flush above wraps a full buffer to its start; the loop
        // therefore gets shorter on each pass.
        const int iRoom = INSTANCES_PER_BUFFER - (state.m_iFirst + state.m_iBatch);
        const int iTake = std::min(iRoom, iCount);
        std::memcpy(state.m_pLocked + static_cast<size_t>(state.m_iFirst + state.m_iBatch) * INSTANCE_BYTES, pInstances,
                    static_cast<size_t>(iTake) * INSTANCE_BYTES);
        state.m_iBatch += iTake;
        pInstances += iTake;
        iCount -= iTake;
    }
}

// Hands the group's value to its shaders in the first component of one pixel and one vertex
// register. A value of -1 means the group has none, and the registers keep what they hold.
void CCloudsSystem::ApplyGroupValue(VisParticleGroup_cl* pGroup)
{
    const float fValue = pGroup->GetGroupValue();
    if (fValue == -1.0f || !m_pDrawing)
        return;
    const float afValue[4] = {fValue, 0.0f, 0.0f, 0.0f};
    for (int i = 0; i < pGroup->GetShaderPassCount(); ++i)
    {
        VCompiledShaderPass* pPass = pGroup->GetShaderPass(i);
        // Only the last pass written is remembered. A group with two passes writes both again the
        // next time, as each one replaces the other in the memory.
        if (!pPass || (pPass == m_pDrawing->m_pLastGroupPass && fValue == m_pDrawing->m_fLastGroupValue))
            continue;
        pPass->SetPixelRegister(GROUP_VALUE_PIXEL_REGISTER, afValue);
        pPass->SetVertexRegister(GROUP_VALUE_VERTEX_REGISTER, afValue);
        m_pDrawing->m_pLastGroupPass = pPass;
        m_pDrawing->m_fLastGroupValue = fValue;
    }
}

// Merges two lists that are both sorted far to near, taking the farther head each time. An
// unsorted group list would not fail, but would be blended in the wrong order.
void CCloudsSystem::Render(const std::vector<SCloudParticleGroupEntry>& groups)
{
    VisRenderLoopHelper_cl& helper = Vision::RenderLoopHelper;
    SRenderState state;
    if (m_pCurrentCloud && m_pDrawing)
    {
        state.m_pBuffer = m_pDrawing->m_aspBuffers[m_iBufferIndex];
        state.m_pLocked = static_cast<uint8_t*>(state.m_pBuffer->LockVertices(0));
        helper.BeginMeshRendering();
        helper.BindMeshTexture(m_pDrawing->m_spTexture, 0);
    }
    size_t uGroup = 0;
    while ((m_pCurrentCloud && m_pDrawing) || uGroup < groups.size())
    {
        // A cloud goes first only if it is strictly farther; on a tie the group is drawn first.
        // The group's distance is squared, so the cloud's must be on the same scale.
        const bool bCloud = m_pCurrentCloud && m_pDrawing &&
                            (uGroup >= groups.size() ||
                             m_pCurrentCloud->m_fDistance > static_cast<float>(groups[uGroup].m_iDistance));
        if (bCloud)
        {
            // The loop relies on this call to move m_pCurrentCloud on, and to null after the last
            // cloud.
            CCloudsManager::SCloud* pCloud = TakeNextCloud();
            const CCloudsManager& layer = *pCloud->m_pOwner;
            const auto Instances = [&](int m) {
                return layer.GetInstances(m).data() + pCloud->m_aiInstanceStart[m];
            };
            const int* aiCount = pCloud->m_aiInstanceCount;
            // The current model comes first, so that these particles still join the open batch.
            // With the middle model current and a cloud of 5 middle and 2 near particles, the 5
            // extend the batch, it is drawn, and the 2 open a near batch that the next cloud can
            // continue.
            AppendInstances(state, Instances(state.m_iModel), aiCount[state.m_iModel]);
            // At most one model switch per cloud: a cloud's instances of a third model are not
            // drawn.
            int iNext = state.m_iModel;
            if (state.m_iModel == CCloudsManager::MODEL_FAR)
                iNext = aiCount[CCloudsManager::MODEL_MIDDLE] > 0 ? CCloudsManager::MODEL_MIDDLE
                        : aiCount[CCloudsManager::MODEL_NEAR] > 0 ? CCloudsManager::MODEL_NEAR
                                                                  : iNext;
            else if (state.m_iModel == CCloudsManager::MODEL_MIDDLE)
                iNext = aiCount[CCloudsManager::MODEL_NEAR] > 0  ? CCloudsManager::MODEL_NEAR
                        : aiCount[CCloudsManager::MODEL_FAR] > 0 ? CCloudsManager::MODEL_FAR
                                                                 : iNext;
            else if (aiCount[CCloudsManager::MODEL_MIDDLE] > 0)
                iNext = CCloudsManager::MODEL_MIDDLE;
            if (iNext != state.m_iModel)
            {
                // A batch is drawn with a single model, so the old one has to go out before
                // m_iModel changes.
                FlushBatch(state);
                state.m_iModel = iNext;
                AppendInstances(state, Instances(iNext), aiCount[iNext]);
            }
            continue;
        }
        // A particle group is next.
        if (state.m_iBatch > 0)
            FlushBatch(state);
        if (helper.IsMeshRendering())
            helper.EndMeshRendering();
        // The index moves on before the null check, so an entry without a group is passed over and
        // the loop still ends.
        VisParticleGroup_cl* pGroup = groups[uGroup++].m_pGroup;
        if (pGroup)
        {
            VisParticleGroupCollection_cl collection;
            collection.AppendEntry(pGroup);
            ApplyGroupValue(pGroup);
            helper.RenderParticleSystems(&collection, PARTICLE_RENDER_FLAGS, m_uFilterMask);
        }
        if (uGroup >= groups.size() && state.m_pBuffer)
        {
            helper.BeginMeshRendering();
            helper.BindMeshTexture(m_pDrawing->m_spTexture, 0);
        }
    }
    // Like FlushBatch, but without locking again: the buffer must not stay locked after the last
    // batch. The branch below covers a lock with nothing left to draw.
    if (state.m_iBatch > 0)
    {
        state.m_pBuffer->UnLockVertices();
        DrawBatch(state.m_iModel, state.m_iFirst, state.m_iBatch);
    }
    else if (state.m_pBuffer && state.m_pBuffer->IsLocked())
        state.m_pBuffer->UnLockVertices();
    if (helper.IsMeshRendering())
        helper.EndMeshRendering();
    // The next view writes to another buffer, so one is written again only four views later.
    m_iBufferIndex = (m_iBufferIndex + 1) % INSTANCE_BUFFER_COUNT;
    ++m_iViewsDrawn;
}
