/*
 * Makes, steps and deletes a mission's managers and wires them to each other. Init makes the
 * master AI and the sound manager, runs the scene base's Init, then makes the other thirteen, and
 * returns at the first one that cannot be made. OnNextFrame does nothing after a stopped start, so
 * past that check it uses the managers without null tests. DeleteManagers, shared by DeInit and
 * the destructor, may meet a half-made set and therefore tests each pointer; the sound manager is
 * left to DeInit, which deletes it after the scene base's DeInit.
 */
#include "Game/Scenes/BaseScene/VorennaSceneBaseManagers.h"

#include "Game/Controllers/AI/MasterAI.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/GoalManager/GoalManager.h"
#include "Game/Hud/CommonHud.h"
#include "Game/Objects/Weapons/BulletFabric.h"
#include "Game/Objects/Weapons/HitTestManager.h"
#include "Game/Scenes/BaseScene/SceneAllocation.h"
#include "Game/Scenes/BaseScene/VNDialogManager.h"
#include "Game/Scenes/BaseScene/ScrapManager.h"
#include "Game/Sound/MissionSoundManager.h"
#include "Game/VNLuaInterface/LuaScriptPauseManager.h"
#include "Game/VNLuaInterface/VNLuaInterface.h"
#include "Game/VNManagers/DamageExplosionManager/DamageExplosionManager.h"
#include "Game/VNManagers/GroupParticleLimiter/GroupParticleLimiter.h"
#include "Game/VNManagers/InputAdapter/InputAdapter.h"
#include "Game/VNManagers/MedalManager/MedalManager.h"
#include "Game/VNManagers/MissionObjectivesManager/MissionObjectivesManager.h"
#include "Game/VNManagers/RandomActionManager/RandomActionManager.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/DebugDraw/DebugDrawManager.h"
#include "OrvexEngine/Interface/Managers/LuaScriptManager/LuaScriptManager.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"

// Makes the manager into the member; on failure the mission's start stops (false).
#define SCENE_MANAGERS_CREATE(member, Type, ...)                                                                    \
    do                                                                                                             \
    {                                                                                                              \
        member = SceneAllocation::New<Type>(#Type, ##__VA_ARGS__);                                                 \
        SceneAllocation::Trace("create " #Type);                                                                   \
        if (!member)                                                                                               \
        {                                                                                                          \
            StopStart(#Type);                                                                                      \
            return;                                                                                                \
        }                                                                                                          \
    } while (false)

// Deletes the manager through the given expression and clears the member.
#define SCENE_MANAGERS_DELETE(member, Type, deletion)                                                               \
    do                                                                                                             \
    {                                                                                                              \
        if (member)                                                                                                \
        {                                                                                                          \
            deletion;                                                                                              \
            member = nullptr;                                                                                      \
            SceneAllocation::Trace("delete " #Type);                                                               \
        }                                                                                                          \
    } while (false)

CVorennaSceneBaseManagers::CVorennaSceneBaseManagers(const char* szSceneFileName, int32_t iPlayersCount)
    : CVorennaSceneBase(szSceneFileName, iPlayersCount)
{
}

// After a DeInit every pointer that DeleteManagers tests is null, so the call here has work only
// when DeInit was skipped.
CVorennaSceneBaseManagers::~CVorennaSceneBaseManagers()
{
    // A scene destroyed without its DeInit.
    DeleteManagers();
    // Another scene may have published itself since, so the global access is cleared only while it
    // still points here.
    if (GetGlobalAccess() == this)
        SetGlobalAccess(nullptr);
}

// The order matters: a manager has to exist before it is handed to another or has an event bound,
// as the HUD must before the HUD manager and the dialog manager get it. A failed
// SCENE_MANAGERS_CREATE leaves Init through the return inside the macro, so nothing below it runs
// and the later pointers stay null.
void CVorennaSceneBaseManagers::Init()
{
    SceneAllocation::Trace("CVorennaSceneBaseManagers::Init");
    SetGlobalAccess(this);
    // The input adapter's count is not the mission's own, so its present value is kept and
    // subtracted in DeInit: with 1200 here and 4800 there, the run log says 3600 frames.
    m_iInputFramesAtStart = InputFramesRead();
    SCENE_MANAGERS_CREATE(m_pMasterAI, CMasterAI, static_cast<IObjectAccess*>(this));
    // The script's ORDER_ functions reach the master AI from here until it is deleted.
    CVNLuaInterface::GetInstance()->AddOrderListener(m_pMasterAI);
    // Made by hand rather than through the macro, because a virtual method supplies it; a failure
    // takes the same path, StopStart and then out of Init.
    m_pMissionSoundManager = CreateMissionSoundManager();
    SceneAllocation::Trace("create CMissionSoundManager_XPW");
    if (!m_pMissionSoundManager)
    {
        StopStart("CMissionSoundManager_XPW");
        return;
    }
    m_pMissionSoundManager->SetObjectAccess(this);

    // While the scene base's Init runs, only the master AI and the sound manager exist;
    // GetScrapManager, GetHitTestManager and the getters of the other managers made below still
    // return null. The base can stop the start too, hence the check after it.
    CVorennaSceneBase::Init();
    if (IsStartStopped())
        return;

    m_pMissionSoundManager->InitMissionSounds();
    SCENE_MANAGERS_CREATE(m_pBulletFabric, CBulletFabric);
    SCENE_MANAGERS_CREATE(m_pGoalManager, CGoalManager, static_cast<IObjectAccess*>(this));
    SCENE_MANAGERS_CREATE(m_pScrapManager, CScrapManager);
    HudStats::Reset();
    SCENE_MANAGERS_CREATE(m_pCommonHud, CCommonHud);
    m_pCommonHud->SetVisibility(COMMON_HUD_VISIBILITY, 0.0f);
    SCENE_MANAGERS_CREATE(m_pCommonHudManager, CCommonHudManager, m_pCommonHud);
    // The objective sounds, and the wingman order sounds below, are bound to the sound manager by
    // plain pointer, so DeleteManagers unbinds both before DeInit deletes it.
    if (CObjectives* pObjectives = m_pCommonHud->GetObjectives())
        pObjectives->GetStatusEvent().Bind(m_pMissionSoundManager, &IMissionSoundManager::PlayObjectiveSound);
    m_pMasterAI->GetWingmanOrderSoundEvent().Bind(m_pMissionSoundManager, &IMissionSoundManager::PlayWingmanOrder);
    SCENE_MANAGERS_CREATE(m_pDialogManager, CVNDialogManager);
    m_pDialogManager->SetHud(m_pCommonHud);
    m_pDialogManager->SetSoundManager(m_pMissionSoundManager);
    SCENE_MANAGERS_CREATE(m_pRandomActionManager, CRandomActionManager, static_cast<IObjectAccess*>(this));
    SCENE_MANAGERS_CREATE(m_pScriptPauseManager, CLuaScriptPauseManager);
    SCENE_MANAGERS_CREATE(m_pHitTestManager, CHitTestManager, static_cast<IObjectAccess*>(this));
    SCENE_MANAGERS_CREATE(m_pDamageExplosionManager, CDamageExplosionManager);
    SCENE_MANAGERS_CREATE(m_pGroupParticleLimiter, CGroupParticleLimiter);
    SCENE_MANAGERS_CREATE(m_pMissionObjectivesManager, CMissionObjectivesManager, GetName());
    SCENE_MANAGERS_CREATE(m_pMedalManager, CMedalManager);
    const CGlobalData* pGlobalData = CGlobalData::GetInstance();
    // Without global data there is no current scene number to pass, and -1 stands in for it.
    m_pMedalManager->TakeMissionMedals(pGlobalData ? pGlobalData->m_session.m_currentScene : -1);
}

// A subclass can override this to supply another sound manager. DeInit deletes the result, so it
// must be an object the scene may own; null stops the mission's start.
IMissionSoundManager* CVorennaSceneBaseManagers::CreateMissionSoundManager()
{
    return SceneAllocation::New<CMissionSoundManager_XPW>("CMissionSoundManager_XPW");
}

// The pause is looked at only after the scene base's step and the input update, so a paused
// mission still runs those two while the managers below stand still.
void CVorennaSceneBaseManagers::OnNextFrame(float fDt)
{
    if (IsStartStopped())
        return;
    CVorennaSceneBase::OnNextFrame(fDt);
    // The players' input of the frame: a player whose controller is gone holds the game here
    // until it is back.
    if (CInputAdapter::IsCreated())
    {
        CInputAdapter::GetInstance()->Update(fDt);
        SceneAllocation::Trace("update CInputAdapter");
    }
    // The flag is read after the input update, so a pause set during that update already holds the
    // managers in this same frame. Without global data the mission counts as not paused.
    const CGlobalData* pGlobalData = CGlobalData::GetInstance();
    if (pGlobalData && pGlobalData->m_session.m_bPaused)
        return;
    // Bullets are stepped only when time has passed; the managers after them are called on a zero
    // step as well.
    if (fDt > 0.0f)
    {
        m_pBulletFabric->Update(fDt);
        SceneAllocation::Trace("update CBulletFabric");
    }
    m_pGoalManager->Update(fDt);
    SceneAllocation::Trace("update CGoalManager");
    m_pMasterAI->Update(fDt);
    SceneAllocation::Trace("update CMasterAI");
    m_pCommonHud->Update(fDt);
    SceneAllocation::Trace("update CCommonHud");
    m_pMissionSoundManager->Update(fDt);
    SceneAllocation::Trace("update CMissionSoundManager_XPW");
    m_pDialogManager->Update(fDt);
    SceneAllocation::Trace("update CVNDialogManager");
    m_pScrapManager->Update(fDt);
    SceneAllocation::Trace("update CScrapManager");
    m_pRandomActionManager->Update(fDt);
    SceneAllocation::Trace("update CRandomActionManager");
    m_pScriptPauseManager->Update(fDt);
    SceneAllocation::Trace("update CLuaScriptPauseManager");
    // The script threads whose wait has just ended go on.
    if (CLuaScriptManager* pScripts = GetOrvexEngine() ? GetOrvexEngine()->GetLuaScriptManager() : nullptr)
        pScripts->UpdateThreads(fDt);
    m_pHitTestManager->SetFrameTime(fDt);
    SceneAllocation::Trace("update CHitTestManager");
    m_pDamageExplosionManager->Update(fDt);
    SceneAllocation::Trace("update CDamageExplosionManager");
    m_pGroupParticleLimiter->Update(fDt);
    SceneAllocation::Trace("update CGroupParticleLimiter");
}

int64_t CVorennaSceneBaseManagers::InputFramesRead()
{
    return CInputAdapter::IsCreated() ? CInputAdapter::GetInstance()->GetUpdateCount() : 0;
}

// SCENE_MANAGERS_DELETE skips a null pointer and clears the member only after the deletion. A
// second call therefore finds nothing to delete, but a getter used during a manager's own
// destructor still returns that manager.
void CVorennaSceneBaseManagers::DeleteManagers()
{
    // The medals go before their manager. The outer parentheses keep the comma from splitting the
    // macro's argument in two; the goal and random action managers below are written the same way.
    SCENE_MANAGERS_DELETE(m_pMedalManager, CMedalManager, (m_pMedalManager->DeleteMedals(), delete m_pMedalManager));
    SCENE_MANAGERS_DELETE(m_pMissionObjectivesManager, CMissionObjectivesManager, delete m_pMissionObjectivesManager);
    SCENE_MANAGERS_DELETE(m_pGroupParticleLimiter, CGroupParticleLimiter, delete m_pGroupParticleLimiter);
    // The dialog manager and the HUD manager were both given the HUD in Init, so both go before
    // it.
    SCENE_MANAGERS_DELETE(m_pDialogManager, CVNDialogManager, delete m_pDialogManager);
    if (m_pCommonHud)
        if (CObjectives* pObjectives = m_pCommonHud->GetObjectives())
            pObjectives->GetStatusEvent().Unbind();
    SCENE_MANAGERS_DELETE(m_pCommonHudManager, CCommonHudManager, delete m_pCommonHudManager);
    SCENE_MANAGERS_DELETE(m_pCommonHud, CCommonHud, delete m_pCommonHud);
    SCENE_MANAGERS_DELETE(m_pBulletFabric, CBulletFabric, delete m_pBulletFabric);
    SCENE_MANAGERS_DELETE(m_pGoalManager, CGoalManager, (m_pGoalManager->LogSummary(GetName()), delete m_pGoalManager));
    if (m_pScrapManager)
        m_pScrapManager->LogSummary();
    SCENE_MANAGERS_DELETE(m_pScrapManager, CScrapManager, delete m_pScrapManager);
    // The script interface has to drop the master AI while it still exists, or a script's ORDER_
    // call after the deletion would reach a dangling pointer. GetExisting may give null, and then
    // there is no listener to remove.
    if (m_pMasterAI)
    {
        m_pMasterAI->GetWingmanOrderHudEvent().Unbind();
        m_pMasterAI->GetWingmanOrderSoundEvent().Unbind();
        if (CVNLuaInterface* pScripts = CVNLuaInterface::GetExisting())
            pScripts->RemoveOrderListener(m_pMasterAI);
    }
    SCENE_MANAGERS_DELETE(m_pMasterAI, CMasterAI, delete m_pMasterAI);
    SCENE_MANAGERS_DELETE(m_pRandomActionManager, CRandomActionManager,
                          (m_pRandomActionManager->Clear(), delete m_pRandomActionManager));
    SCENE_MANAGERS_DELETE(m_pScriptPauseManager, CLuaScriptPauseManager, delete m_pScriptPauseManager);
    SCENE_MANAGERS_DELETE(m_pHitTestManager, CHitTestManager, delete m_pHitTestManager);
    if (m_pDamageExplosionManager)
        OrvexRunLog("damage explosions: %d started, pool %d, grown %d times", m_pDamageExplosionManager->GetStartedCount(),
                    m_pDamageExplosionManager->GetPoolSize(), m_pDamageExplosionManager->GetGrowthCount());
    SCENE_MANAGERS_DELETE(m_pDamageExplosionManager, CDamageExplosionManager, delete m_pDamageExplosionManager);
}

// The summaries are taken before DeleteManagers because the counts live in the managers, and each
// is guarded because a stopped start leaves some of them unmade.
void CVorennaSceneBaseManagers::DeInit()
{
    SceneAllocation::Trace("CVorennaSceneBaseManagers::DeInit");
    COrvexEngine* pEngine = GetOrvexEngine();
    if (CDebugDrawManager* pDebugDraw = pEngine ? pEngine->GetDebugDrawManager() : nullptr)
        pDebugDraw->RemoveAll();
    if (m_pBulletFabric)
        OrvexRunLog("bullet factory: %d bullets fired, %d in flight, %d hits, pools grown %d times after warm-up",
                    m_pBulletFabric->GetFiredCount(), m_pBulletFabric->GetLiveCount(), m_pBulletFabric->GetHitCount(),
                    m_pBulletFabric->GetGrowthAfterWarmUp());
    if (m_pMissionSoundManager)
    {
        OrvexRunLog("%s", m_pMissionSoundManager->DescribePlaneLoops().c_str());
        OrvexRunLog("%s", m_pMissionSoundManager->DescribeHitsHeard().c_str());
        OrvexRunLog("%s", m_pMissionSoundManager->DescribeMissionSound().c_str());
    }
    if (m_pDialogManager)
        OrvexRunLog("%s", m_pDialogManager->DescribeSummary().c_str());
    if (m_pRandomActionManager)
        OrvexRunLog("random actions: %d tanks, %d show shots", m_pRandomActionManager->GetTankCount(),
                    m_pRandomActionManager->GetShotCount());
    if (m_pMissionObjectivesManager)
        OrvexRunLog("%s", m_pMissionObjectivesManager->DescribeSummary().c_str());
    OrvexRunLog("input: %lld frames read", static_cast<long long>(InputFramesRead() - m_iInputFramesAtStart));
    DeleteManagers();
    // By now the other managers are gone and their getters return null, but the sound manager and
    // the global access stay up through the scene base's DeInit and are removed only after it.
    CVorennaSceneBase::DeInit();
    SCENE_MANAGERS_DELETE(m_pMissionSoundManager, CMissionSoundManager_XPW, delete m_pMissionSoundManager);
    SetGlobalAccess(nullptr);
}

#undef SCENE_MANAGERS_CREATE
#undef SCENE_MANAGERS_DELETE
