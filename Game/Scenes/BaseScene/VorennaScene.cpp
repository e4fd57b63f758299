#include "Game/Scenes/BaseScene/VorennaScene.h"

#include "Game/Controllers/AI/MasterAI.h"
#include "Game/Scenes/BaseScene/SceneAllocation.h"
#include "Game/VNManagers/ParticleCache/ParticleCache.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"

void CVorennaScene::Init()
{
    SceneAllocation::Trace("CVorennaScene::Init");
    CVorennaSceneBaseGameLuaListener::Init();
    if (IsStartStopped())
        return;
    UpdatePresence();
}

void CVorennaScene::DeInit()
{
    SceneAllocation::Trace("CVorennaScene::DeInit");
    CVorennaSceneBaseGameLuaListener::DeInit();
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
            HaltEffects(false);
    }
}

void CVorennaScene::TogglePause()
{
    COrvexEngine* pEngine = GetOrvexEngine();
    CMasterAI* pMasterAI = GetMasterAI();
    if (!m_bFrozen)
    {
        if (pEngine)
        {
            pEngine->SetFixedTimeStep(0.0f);
            pEngine->SetUseFixedTimeStep(true);
        }
        if (pMasterAI)
        {
            m_bSavedAIActive = pMasterAI->IsActive();
            pMasterAI->SetActive(false);
        }
        HaltEffects(true);
    }
    else
    {
        if (pEngine)
            pEngine->SetUseFixedTimeStep(false);
        if (pMasterAI)
            pMasterAI->SetActive(m_bSavedAIActive);
        m_iUnfreezeCountdown = UNFREEZE_FRAMES;
    }
    m_bFrozen = !m_bFrozen;
}
