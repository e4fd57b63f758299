#include "OrvexEngine/Interface/Engine/ResourceKeeper.h"

#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Platform/Vision/Physics/VisPhysXModule.h"
#include "Platform/Vision/Resources/VisResource.h"
#include "Platform/Vision/Terrain/VisTerrain.h"

#include <new>

namespace
{
// Textures are kept only when loaded from a file; what the program made itself (render
// targets, created textures) it makes again.
constexpr uint32_t KEPT_TEXTURE_FLAG = VRESOURCEFLAG_FROM_FILE;
// Two engine flags that a release would act on; the keeper clears them for its own release
// and sets them again, so that letting go is only a count.
constexpr uint32_t RELEASE_CLEARED_FLAGS[] = {0x200, 0x400};

// The managers whose every resource is kept, in this order, after the textures. A manager the
// engine does not have is skipped. This engine keeps the fonts it loaded from files in a
// manager of their own, last: everything loaded survives a restart.
const char* const KEPT_MANAGERS[] = {"Bitmaps",    "EffectLibs", "ShadowMaps", "ShaderIncludes",        "Animations",
                                     "CollisionMeshes", "Lightgrids", "Static/Dynamic Meshes", "Fonts"};
} // namespace

CResourceKeeper* CResourceKeeper::GetInstance()
{
    static CResourceKeeper* s_pInstance = nullptr;
    if (!s_pInstance)
        s_pInstance = new (std::nothrow) CResourceKeeper;
    return s_pInstance;
}

void CResourceKeeper::Keep(VManagedResource* pResource)
{
    pResource->AddRef();
    m_vKept.PushBack(pResource);
}

void CResourceKeeper::KeepResources()
{
    if (m_bKept)
        return;
    if (VisResourceManager_cl* pTextures = Vision::ResourceSystem.GetResourceManagerByName("Textures"))
    {
        for (int i = 0; i < pTextures->GetResourceCount(); ++i)
        {
            VManagedResource* pResource = pTextures->GetResourceByIndex(i);
            if (pResource && (pResource->GetResourceFlags() & KEPT_TEXTURE_FLAG) != 0)
                Keep(pResource);
        }
    }
    // A scene of one terrain: the resources its sectors' data references, the sectors walked
    // from the last column and row to the first.
    if (VTerrainManager::GetTerrainCount() == 1)
    {
        const VTerrain* pTerrain = VTerrainManager::GetTerrain(0);
        for (int iX = pTerrain->GetConfig().m_iSectorsX - 1; iX >= 0; --iX)
            for (int iY = pTerrain->GetConfig().m_iSectorsY - 1; iY >= 0; --iY)
                if (const VTerrainSector* pSector = pTerrain->GetSector(iX, iY))
                    for (int i = 0; i < VTerrainSector::SECTOR_RESOURCE_COUNT; ++i)
                        if (VManagedResource* pResource = pSector->GetSectorResource(i))
                            Keep(pResource);
    }
    for (const char* szManager : KEPT_MANAGERS)
    {
        VisResourceManager_cl* pManager = Vision::ResourceSystem.GetResourceManagerByName(szManager);
        for (int i = 0; pManager && i < pManager->GetResourceCount(); ++i)
            if (VManagedResource* pResource = pManager->GetResourceByIndex(i))
                Keep(pResource);
    }
    // The first terrain itself, when the scene has any.
    if (VTerrainManager::GetTerrainCount() > 0)
    {
        m_pKeptTerrain = VTerrainManager::GetTerrain(0);
        m_pKeptTerrain->AddRef();
    }
    // The shape proxies are remembered too, so that the release lets go of exactly these:
    // proxies made after this point never lose a reference they never got.
    if (vPhysXModule* pPhysics = vPhysXModule::GetInstance())
    {
        for (int i = 0; i < pPhysics->GetShapeProxyCount(); ++i)
        {
            vPhysXShapeProxy* pProxy = pPhysics->GetShapeProxy(i);
            pProxy->AddRef();
            m_vKeptProxies.PushBack(pProxy);
        }
    }
    m_bKept = true;
    OrvexRunLog("resources kept for the restart: %d resources, %s, %d shape proxies", m_vKept.GetCount(),
                m_pKeptTerrain ? "the terrain" : "no terrain", m_vKeptProxies.GetCount());
}

void CResourceKeeper::ReleaseResources()
{
    if (!m_bKept)
        return;
    for (VManagedResource* pResource : m_vKept)
    {
        // Held while its flags are restored: when nobody else holds it any longer (its
        // manager let go of it meanwhile), it goes when this hold ends, not under the keeper's
        // hands.
        VSmartPtr<VManagedResource> spHold = pResource;
        bool bWasSet[2] = {false, false};
        for (int i = 0; i < 2; ++i)
        {
            bWasSet[i] = (pResource->GetResourceFlags() & RELEASE_CLEARED_FLAGS[i]) != 0;
            pResource->RemoveResourceFlag(RELEASE_CLEARED_FLAGS[i]);
        }
        pResource->Release();
        for (int i = 0; i < 2; ++i)
            if (bWasSet[i])
                pResource->SetResourceFlag(RELEASE_CLEARED_FLAGS[i]);
    }
    m_vKept.Clear();
    // The terrain goes with its last reference when its scene is gone.
    if (m_pKeptTerrain)
        m_pKeptTerrain->Release();
    m_pKeptTerrain = nullptr;
    for (vPhysXShapeProxy* pProxy : m_vKeptProxies)
        pProxy->Release();
    m_vKeptProxies.Clear();
    m_bKept = false;
    OrvexRunLog("the resources kept for a restart are let go");
}
