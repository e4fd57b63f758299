#include "Game/Scenes/BaseScene/VorennaScene.h"

#include "Game/Cameras/PlayerVNCameraManager.h"
#include "Game/Controllers/AI/MasterAI.h"
#include "Game/FileSystem/VNFileSystemManager.h"
#include "Game/Scenes/BaseScene/Player.h"
#include "Game/Scenes/BaseScene/SceneAllocation.h"
#include "Game/VNManagers/ParticleCache/ParticleCache.h"
#include "Game/World/ScriptRenderSettings.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Engine/PhysicsModule.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"

namespace
{
// The game's file system when it runs from the data archives; null in folder mode.
CVNFileSystemManager* ArchiveFileSystem()
{
    CVNFileSystemManager* pFileSystem = CVNFileSystemManager::IsCreated() ? CVNFileSystemManager::GetInstance() : nullptr;
    return pFileSystem && pFileSystem->IsArchiveMode() ? pFileSystem : nullptr;
}
} // namespace

void CVorennaScene::Init()
{
    SceneAllocation::Trace("CVorennaScene::Init");
    // The scene's own theatre archive (the menu's preload may have mounted it already).
    if (CVNFileSystemManager* pFileSystem = ArchiveFileSystem())
        pFileSystem->SetSceneDataArchives(GetName(), true);
    CVorennaSceneBaseGameLuaListener::Init();
    if (IsStartStopped())
        return;
    UpdatePresence();
}

void CVorennaScene::DeInit()
{
    SceneAllocation::Trace("CVorennaScene::DeInit");
    CVorennaSceneBaseGameLuaListener::DeInit();
    // Leaving for the next scene or quitting lets the mission's archives go; a restart keeps
    // them for the new start.
    const int32_t iLeaveCode = GetLeaveCode();
    if (iLeaveCode == LEAVE_NEXT_SCENE || iLeaveCode == LEAVE_QUIT)
        if (CVNFileSystemManager* pFileSystem = ArchiveFileSystem())
        {
            pFileSystem->SetAllPlanesArchiveMounted(false);
            pFileSystem->SetSceneDataArchives(GetName(), false);
            OrvexRunLog("mission %s left (leave code %d): its theatre and all-planes archives unmounted", GetName(),
                        static_cast<int>(iLeaveCode));
        }
    // Emitters made from now on take the game data's types again.
    if (CParticleCache* pParticles = CParticleCache::GetInstance())
        pParticles->RestoreDefaultTypes();
}

void CVorennaScene::OnNextFrame(float fDt)
{
    CVorennaSceneBaseGameLuaListener::OnNextFrame(fDt);
    // The particle effects age, follow their emitters and blow with the wind; temporary ones
    // run out.
    if (CParticleCache* pParticles = CParticleCache::GetInstance())
        pParticles->Update(fDt);
    if (m_iUnfreezeCountdown > 0)
    {
        --m_iUnfreezeCountdown;
        if (m_iUnfreezeCountdown == 0)
            if (CParticleCache* pParticles = CParticleCache::GetInstance())
                pParticles->SetAllEffectsHalted(false);
    }
}

void CVorennaScene::TogglePause()
{
    // The freeze is the scene's own: the pause menu's freeze, which the state layer applies and
    // lifts as it renders, is neither read nor changed here.
    COrvexEngine* pEngine = GetOrvexEngine();
    CMasterAI* pMasterAI = GetMasterAI();
    CPlayer* pPlayer = GetScenePlayer(0);
    CPlayerVNCameraManager* pCamera = pPlayer ? pPlayer->GetCameraManager() : nullptr;
    const bool bFreeze = !m_bFrozen;
    if (pEngine)
    {
        if (bFreeze)
            pEngine->SetFixedTimeStep(0.0f);
        pEngine->SetUseFixedTimeStep(bFreeze);
    }
    if (pCamera)
    {
        pCamera->SetFrozen(bFreeze);
        if (bFreeze)
        {
            pCamera->RotateCamera(0.0f, 0.0f, 0.0f, 0.0f);
            pCamera->AddCameraShake(0.0f, 0.0f, false);
            pCamera->SetConstantShakeIntensity(0.0f, 0.0f);
        }
    }
    if (pMasterAI)
    {
        if (bFreeze)
            m_bSavedAIActive = pMasterAI->IsActive();
        pMasterAI->SetActive(bFreeze ? false : m_bSavedAIActive);
    }
    CPhysicsModule::SetPaused(bFreeze);
    // Switched at once: no blur fades in or out of a frozen picture.
    CScriptRenderSettings::SetMotionBlurActive(!bFreeze, true, 0.0f);
    if (bFreeze)
    {
        // The effects stand still until a few frames after the mission is unfrozen.
        if (CParticleCache* pParticles = CParticleCache::GetInstance())
            pParticles->SetAllEffectsHalted(true);
        m_iUnfreezeCountdown = 0;
    }
    else
        m_iUnfreezeCountdown = UNFREEZE_FRAMES;
    m_bFrozen = bFreeze;
}
