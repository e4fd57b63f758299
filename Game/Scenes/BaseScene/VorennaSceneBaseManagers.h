// The managers layer of the mission scene: it owns the fifteen objects that live exactly as
// long as one mission (master AI, mission sound, bullet factory, goals, scrap, common HUD and
// its manager, dialogue, random actions, script pauses, hit tests, damage explosions, particle
// limits, objectives, medals), makes them in Init around the scene base's own Init, steps them
// each frame in a fixed order and deletes them in DeInit in a fixed order. It is the mission's
// IGlobalAccess, which it publishes from the first step of Init to the last of DeInit. The master
// AI is the script interface's order listener from its making to its deletion.
//
// A manager that cannot be made stops the mission's start: it is reported, the rest of Init
// is skipped, each frame does nothing, and DeInit deletes what was made. Before it deletes
// them, DeInit says in the run log what the bullet factory fired, which plane loops sounded
// and how many frames of input the input adapter read during the mission. Main thread only.
#pragma once

#include "Game/Scenes/BaseScene/GlobalAccess.h"
#include "Game/Scenes/BaseScene/VorennaSceneBase.h"

#include <cstdint>

class CBulletFabric;
class CCommonHud;
class CCommonHudManager;
class CDamageExplosionManager;
class CGoalManager;
class CGroupParticleLimiter;
class CHitTestManager;
class CLuaScriptPauseManager;
class CMasterAI;
class CMedalManager;
class CMissionObjectivesManager;
class CRandomActionManager;
class CScrapManager;
class CVNDialogManager;
class IMissionSoundManager;

class CVorennaSceneBaseManagers : public CVorennaSceneBase, public IGlobalAccess
{
public:
    // The common HUD's first visibility: every component but those of 0x80F.
    static constexpr uint32_t COMMON_HUD_VISIBILITY = 0xFFFFF7F0u;

    CVorennaSceneBaseManagers(const char* szSceneFileName, int32_t iPlayersCount);
    ~CVorennaSceneBaseManagers() override;

    void Init() override;
    void DeInit() override;
    void OnNextFrame(float fDt) override;

    // IGlobalAccess
    CVorennaWorld* GetWorld() override { return GetVorennaWorld(); }
    CScrapManager* GetScrapManager() override { return m_pScrapManager; }
    const CScrapManager* GetScrapManager() const { return m_pScrapManager; }
    IMissionSoundManager* GetMissionSoundManager() override { return m_pMissionSoundManager; }
    CHitTestManager* GetHitTestManager() override { return m_pHitTestManager; }
    CMissionObjectivesManager* GetMissionObjectivesManager() override { return m_pMissionObjectivesManager; }
    CVNTimer* GetTimer() override { return GetSceneTimer(); }
    IObjectAccess* GetObjectAccess() override { return this; }
    CDamageExplosionManager* GetDamageExplosionManager() override { return m_pDamageExplosionManager; }

    CCommonHud* GetCommonHud() const { return m_pCommonHud; }
    CCommonHudManager* GetCommonHudManager() const { return m_pCommonHudManager; }
    CMasterAI* GetMasterAI() const { return m_pMasterAI; }
    CBulletFabric* GetBulletFabric() const { return m_pBulletFabric; }
    CGoalManager* GetGoalManager() const { return m_pGoalManager; }
    CVNDialogManager* GetDialogManager() const { return m_pDialogManager; }
    CRandomActionManager* GetRandomActionManager() const { return m_pRandomActionManager; }
    CLuaScriptPauseManager* GetScriptPauseManager() const { return m_pScriptPauseManager; }
    CGroupParticleLimiter* GetGroupParticleLimiter() const { return m_pGroupParticleLimiter; }
    CMedalManager* GetMedalManager() const { return m_pMedalManager; }

protected:
    // The mission's sound manager (a CMissionSoundManager_XPW); null when it cannot be made.
    virtual IMissionSoundManager* CreateMissionSoundManager();

private:
    void DeleteManagers();
    // The input adapter's frames read so far (0 while it has not been made).
    static int64_t InputFramesRead();

    CCommonHud* m_pCommonHud = nullptr;
    CCommonHudManager* m_pCommonHudManager = nullptr;
    CMasterAI* m_pMasterAI = nullptr;
    CBulletFabric* m_pBulletFabric = nullptr;
    CGoalManager* m_pGoalManager = nullptr;
    CScrapManager* m_pScrapManager = nullptr;
    CVNDialogManager* m_pDialogManager = nullptr;
    IMissionSoundManager* m_pMissionSoundManager = nullptr;
    CRandomActionManager* m_pRandomActionManager = nullptr;
    CLuaScriptPauseManager* m_pScriptPauseManager = nullptr;
    CHitTestManager* m_pHitTestManager = nullptr;
    CDamageExplosionManager* m_pDamageExplosionManager = nullptr;
    CGroupParticleLimiter* m_pGroupParticleLimiter = nullptr;
    CMissionObjectivesManager* m_pMissionObjectivesManager = nullptr;
    CMedalManager* m_pMedalManager = nullptr;
    int64_t m_iInputFramesAtStart = 0;
};
