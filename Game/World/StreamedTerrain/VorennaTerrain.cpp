/*
 * Draws a streamed terrain and limits the memory of its meshes. The constructor has the loader
 * read the two files, then makes the nodes and puts them in the tree. Draw requests what the
 * visible nodes need and notes it in the new lists; Update moves what is loaded to the loaded
 * lists and adds up the sizes. Drawing stamps meshes with the shared frame counter that Update
 * advances, and eviction judges their age by those stamps.
 */
#include "Game/World/StreamedTerrain/VorennaTerrain.h"

#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/SceneManager/OrvexSceneManager.h"
#include "OrvexEngine/Interface/Managers/SceneManager/SceneDebugScreenConsole.h"
#include "OrvexEngine/Interface/Math/Frustum.h"
#include "Platform/Vision/Scene/VisFrustum.h"
#include "Platform/Vision/Scene/VisMatrix3x3.h"

namespace
{
// Nodes whose material asks to be drawn after the others, shared by every terrain.
std::vector<CVorennaTerrainRenderableNode*>& VorennaTerrainLateNodes()
{
    // Draw empties the list but its capacity stays, so the reservation is made once.
    static std::vector<CVorennaTerrainRenderableNode*> s_Nodes;
    if (s_Nodes.capacity() == 0)
        s_Nodes.reserve(128);
    return s_Nodes;
}

void VorennaTerrainDrawNode(CVorennaTerrainRenderableNode* pNode)
{
    // The mesh is drawn between its material's Begin and End, so the three calls must stay in this
    // order.
    pNode->Begin();
    pNode->Draw();
    pNode->End();
}
} // namespace

void CVorennaTerrainRenderableNode::Draw()
{
    if (!m_pMesh)
        return;
    // The stamp that Touch sets is what keeps a drawn mesh from eviction.
    m_pMesh->Touch();
    m_pMesh->Render();
}

void CVorennaTerrainRenderableNode::Begin()
{
    if (!m_pMaterial)
        return;
    m_pMaterial->Touch();
    m_pMaterial->Begin();
}

void CVorennaTerrainRenderableNode::End()
{
    if (!m_pMaterial)
        return;
    m_pMaterial->Touch();
    m_pMaterial->End();
}

void CVorennaTerrainTree::Add(CVorennaTerrainRenderableNode* pNode)
{
    // The tree receives a plain pointer, so each element is allocated on its own: its address
    // stays the same when the vector grows.
    m_Elements.push_back(std::make_unique<CTreeElement>(pNode));
    m_Tree.AddElement(m_Elements.back().get());
}

CVorennaTerrain::CVorennaTerrain(const char* szMaterialsFile, const char* szMeshesFile)
    : m_pLoader(std::make_unique<CVorennaTerrainLoaderWin32>())
{
    m_NewMaterials.reserve(5);
    m_LoadedMaterials.reserve(5);
    m_NewMeshes.reserve(5);
    m_LoadedMeshes.reserve(5);
    // When the load fails the tree stays null and there are no nodes, so Draw finds nothing to
    // draw.
    if (m_pLoader->Load(szMaterialsFile, szMeshesFile))
    {
        m_pTree = std::make_unique<CVorennaTerrainTree>(m_pLoader->GetBounds());
        m_Nodes.reserve(static_cast<size_t>(m_pLoader->GetNodeCount()));
        for (int32_t i = 0; i < m_pLoader->GetNodeCount(); ++i)
        {
            // An index from the file that is out of range gives null here, and Draw skips such a
            // node.
            m_Nodes.push_back(std::make_unique<CVorennaTerrainRenderableNode>(
                m_pLoader->GetMaterial(m_pLoader->GetNodeMaterialIndex(i)), m_pLoader->GetMesh(m_pLoader->GetNodeMeshIndex(i)),
                m_pLoader->GetNodeBounds(i)));
            m_pTree->Add(m_Nodes.back().get());
        }
    }
    VorennaTerrainFrameCounter() = 0;
}

CVorennaTerrain::~CVorennaTerrain()
{
    // Users go before what they point to: the tree's elements refer to the nodes, and the nodes to
    // the loader's meshes and materials.
    m_pTree.reset();
    m_Nodes.clear();
    m_pLoader.reset();
    VorennaTerrainFrameCounter() = 0;
}

void CVorennaTerrain::Draw(IVorennaTerrainView& view)
{
    VisVector_cl vPosition;
    VisMatrix3x3_cl mRotation;
    float fFovX = 90.0f, fFovY = 60.0f;
    view.GetCamera(vPosition, mRotation, fFovX, fFovY);
    view.OnBeginView();
    m_iDrawn = 0;
    if (m_pTree)
    {
        VisFrustum_cl engineFrustum;
        engineFrustum.Set(vPosition, mRotation, fFovX, fFovY, m_fDrawDistance);
        CSpaceSubdivisionTree2d& tree = m_pTree->GetTree();
        OrvexFrustum frustum;
        for (uint32_t i = 0; i < engineFrustum.m_iPlaneCount && i < VisFrustum_cl::MAX_PLANES; ++i)
            frustum.AddPlane(engineFrustum.m_Planes[i].a, engineFrustum.m_Planes[i].b, engineFrustum.m_Planes[i].c,
                             engineFrustum.m_Planes[i].d);
        tree.SearchVisibleInFrustum(frustum);
        std::vector<CVorennaTerrainRenderableNode*>& late = VorennaTerrainLateNodes();
        const CSpaceSubdivisionTree2d::TElementList& found = tree.GetVisibleElements();
        for (int i = 0; i < found.GetCount(); ++i)
        {
            CVorennaTerrainRenderableNode* pNode = static_cast<CVorennaTerrainTree::CTreeElement*>(found[i])->GetNode();
            CVorennaTerrainMesh* pMesh = pNode->GetMesh();
            CVorennaTerrainMaterial* pMaterial = pNode->GetMaterial();
            // A node naming no mesh or material of the terrain draws nothing.
            if (!pMesh || !pMaterial)
                continue;
            // The load is requested here, before the node's own Touch would do it, because this
            // branch also enters the mesh in the list from which Update counts its memory. An
            // evicted mesh comes through here again when it is next seen.
            if (!pMesh->IsLoaded() && !pMesh->IsLoading())
            {
                pMesh->RequestLoad();
                m_NewMeshes.push_back(pMesh);
            }
            if (!pMaterial->IsLoaded() && !pMaterial->IsLoading())
            {
                pMaterial->RequestLoad();
                m_NewMaterials.push_back(pMaterial);
            }
            // Late nodes wait until the loop has drawn the others, then follow in the order they
            // were found.
            if (pMaterial->IsDrawnLate())
                late.push_back(pNode);
            else
                VorennaTerrainDrawNode(pNode);
            ++m_iDrawn;
        }
        for (CVorennaTerrainRenderableNode* pNode : late)
            VorennaTerrainDrawNode(pNode);
        late.clear();
    }
    view.OnEndView();
}

void CVorennaTerrain::Update(float fDt)
{
    m_pLoader->Update();
    for (size_t i = 0; i < m_NewMeshes.size();)
    {
        CVorennaTerrainMesh* pMesh = m_NewMeshes[i];
        if (pMesh->IsLoaded() && !pMesh->IsLoading())
        {
            m_LoadedMeshes.push_back(pMesh);
            m_uMeshMemory += pMesh->GetMemorySize();
            // The last entry fills the gap, so i stays put and that entry is checked next.
            m_NewMeshes[i] = m_NewMeshes.back();
            m_NewMeshes.pop_back();
        }
        else
            ++i;
    }
    for (size_t i = 0; i < m_NewMaterials.size();)
    {
        CVorennaTerrainMaterial* pMaterial = m_NewMaterials[i];
        if (pMaterial->IsLoaded() && !pMaterial->IsLoading())
        {
            m_LoadedMaterials.push_back(pMaterial);
            m_iMaterialMemory += static_cast<int32_t>(pMaterial->GetMemorySize());
            m_NewMaterials[i] = m_NewMaterials.back();
            m_NewMaterials.pop_back();
        }
        else
            ++i;
    }
    ++VorennaTerrainFrameCounter();
    m_fSinceCheck += fDt;
    if (m_fSinceCheck > EVICTION_INTERVAL)
    {
        EvictMeshes(fDt);
        m_fSinceCheck = 0.0f;
    }
    ShowMeshMemory(fDt);
}

void CVorennaTerrain::ShowMeshMemory(float fDt)
{
    m_fSinceShown += fDt;
    COrvexEngine* pEngine = GetOrvexEngine();
    COrvexSceneManager* pScenes = pEngine ? pEngine->GetSceneManager() : nullptr;
    CSceneDebugScreenConsole* pConsole = pScenes ? pScenes->GetDebugScreenConsole() : nullptr;
    if (!pConsole)
    {
        // No size equals -1, so the next call that finds a console prints at once.
        m_iShownMeshKB = -1;
        return;
    }
    const int32_t iKB = static_cast<int32_t>(m_uMeshMemory >> 10);
    if (iKB == m_iShownMeshKB && m_fSinceShown < MESH_MEMORY_REPRINT)
        return;
    pConsole->Print(MESH_MEMORY_MESSAGE, static_cast<int>(iKB));
    m_iShownMeshKB = iKB;
    m_fSinceShown = 0.0f;
}

void CVorennaTerrain::EvictMeshes(float fDt)
{
    const uint32_t uNow = VorennaTerrainFrameCounter();
    while (m_uMeshMemory >= EVICTION_THRESHOLD)
    {
        if (m_LoadedMeshes.empty())
            return;
        // Only a mesh older than 2 s can be chosen. The first one found over 5 s is taken at once;
        // otherwise the oldest is, so ages of 3, 4 and 2.5 s give the second.
        float fBestAge = 2.0f;
        int iVictim = -1;
        for (size_t i = 0; i < m_LoadedMeshes.size(); ++i)
        {
            // Age is the frames since the last use times the current frame's length: 150 frames at
            // 0.02 s make 3 s. The unsigned difference stays right when the counter wraps.
            const float fAge = static_cast<float>(uNow - m_LoadedMeshes[i]->GetLastUseFrame()) * fDt;
            if (fAge > 5.0f)
            {
                iVictim = static_cast<int>(i);
                break;
            }
            if (fAge > fBestAge)
            {
                iVictim = static_cast<int>(i);
                fBestAge = fAge;
            }
        }
        // Meshes used within the last 2 s are kept even if the memory then stays over the
        // threshold.
        if (iVictim < 0)
            return;
        CVorennaTerrainMesh* pVictim = m_LoadedMeshes[static_cast<size_t>(iVictim)];
        // The size must be subtracted first, since Unload sets it to 0.
        m_uMeshMemory -= pVictim->GetMemorySize();
        pVictim->Unload();
        m_LoadedMeshes[static_cast<size_t>(iVictim)] = m_LoadedMeshes.back();
        m_LoadedMeshes.pop_back();
    }
}
