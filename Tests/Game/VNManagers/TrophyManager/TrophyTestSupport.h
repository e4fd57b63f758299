// Fixtures of the achievements' tests: a clock the test sets, a player whose events the test
// fires and whose plane it chooses, a platform that records the unlocks it is given, and planes,
// vehicles and ships to be killed.
#pragma once

#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/ProfileData/ProfileData.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/VNManagers/TrophyManager/PlayerEvents.h"
#include "Game/VNManagers/TrophyManager/Trophies.h"
#include "Game/VNManagers/TrophyManager/TrophyManager.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/Trophy/TrophySystem.h"
#include "OrvexEngine/Interface/Managers/Trophy/TrophySystemImplInterface.h"
#include "Tests/Game/Objects/GameObjectsTestSupport.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace TrophyTest
{
class CTestClock : public ITrophyClock
{
public:
    float GetTotalTime() override { return m_fTime; }
    SOrvexDateTime GetLocalDateTime() override { return m_Date; }
    float m_fTime = 0.0f;
    SOrvexDateTime m_Date;
};

class CTestPlayer : public CPlayerEvents
{
public:
    CBasePlane* GetPlane() const override { return m_pPlane; }
    CBasePlane* m_pPlane = nullptr;
};

// The platform: ready unless told otherwise; what it was given to unlock, in order.
class CRecordingPlatform : public ITrophySystem_ImplInterface
{
public:
    int32_t GetState() override { return m_iState; }
    void Unlock(const char* szName) override { m_vUnlocked.push_back(szName ? szName : ""); }
    bool IsUnlocked(const char* szName) override { return szName && m_Earlier.count(szName) != 0; }
    TFunctorSingleOneArg<const char*>* GetUnlockedFunctor() override { return &m_Unlocked; }
    int Count(const std::string& sName) const
    {
        return static_cast<int>(std::count(m_vUnlocked.begin(), m_vUnlocked.end(), sName));
    }
    int32_t m_iState = TROPHY_STATE_READY;
    std::vector<std::string> m_vUnlocked;
    std::set<std::string> m_Earlier; // unlocked in an earlier game
    TFunctorSingleOneArg<const char*> m_Unlocked;
};

// A plane whose speed the test sets.
class CTestPlane : public CBasePlane
{
public:
    explicit CTestPlane(int32_t iType) : CBasePlane(iType) {}
    void SetSpeed(float fSpeed) { m_fSpeed = fSpeed; }
};

class CTrophyFixture : public ::testing::Test
{
public:
    void SetUp() override
    {
        CTrophy::SetClock(&m_Clock);
        Statistics()->Reset();
        m_pPlatform = new CRecordingPlatform;
        m_pSystem = std::make_unique<CTrophySystem>(m_pPlatform);
        m_pOwnPlane = MakePlane(1, 0);
        m_Player.m_pPlane = m_pOwnPlane;
    }
    void TearDown() override
    {
        m_pManager.reset();
        m_vObjects.clear();
        m_pSystem.reset();
        CTrophyManager::ClearAdditionalAchievements();
        Statistics()->Reset();
        SessionOf() = SGameSession();
        CTrophy::SetClock(nullptr);
    }
    static CStatistics* Statistics() { return CGlobalData::GetInstance()->GetProfileData()->GetStatistics(0); }
    static SProfile* Profile() { return CGlobalData::GetInstance()->GetProfileData()->GetProfile(0); }
    static SGameSession& SessionOf() { return CGlobalData::GetInstance()->m_session; }
    // Every achievement gets its platform name, as if every content pack were installed.
    static void NameEveryAchievement()
    {
        for (int32_t i = 0; i < CTrophy::TROPHY_COUNT; ++i)
            CTrophyManager::AddAdditionalAchievement(CTrophy::GetTrophyName(i), nullptr);
    }
    CTrophyManager& MakeManager(int32_t iGameType = GAME_TYPE_SINGLE_SCREEN, int32_t iMenuMode = 0)
    {
        m_pManager = std::make_unique<CTrophyManager>(0, iGameType, iMenuMode, m_pSystem.get());
        return *m_pManager;
    }
    // A plane of that type and side in that state (after the previous state).
    CTestPlane* MakePlane(int32_t iType, int32_t iSide, int32_t iState = EPS_FLYING, int32_t iPrevious = EPS_FLYING)
    {
        CReportCapture reports; // the type's record is not in the test's data
        auto pPlane = std::make_unique<CTestPlane>(iType);
        SInteractiveObjectDesc desc;
        desc.m_eObjectType = EOT_PLANE;
        desc.m_eConflictSide = iSide;
        desc.m_iTypeIndex = iType;
        desc.m_fHitPoints = desc.m_fMaxHitPoints = 100.0f;
        pPlane->SetDescription(desc);
        pPlane->SetPlaneState(iPrevious);
        pPlane->SetPlaneState(iState);
        CTestPlane* pRaw = pPlane.get();
        m_vObjects.push_back(std::move(pPlane));
        return pRaw;
    }
    CInteractiveObject* MakeObject(int32_t iType, int32_t iSide)
    {
        auto pObject = std::make_unique<GameObjectsTest::CPartsObject>(iType);
        pObject->GetDesc().m_eConflictSide = iSide;
        CInteractiveObject* pRaw = pObject.get();
        m_vObjects.push_back(std::move(pObject));
        return pRaw;
    }
    IBullet* MakeBullet(int32_t iType)
    {
        m_vBullets.push_back(std::make_unique<GameObjectsTest::CFakeBullet>(nullptr, iType, 1.0f, 0.0f));
        return m_vBullets.back().get();
    }
    void Kill(CInteractiveObject* pVictim, IBullet* pBullet = nullptr)
    {
        SPlayerKillInfo kill;
        kill.m_pPlane = m_Player.m_pPlane;
        kill.m_pVictim = pVictim;
        kill.m_pBullet = pBullet;
        m_Player.GetKillEvent().Fire(kill);
    }
    // The player moves to another plane, as CPlayer tells it.
    void ChangePlane(CBasePlane* pPlane)
    {
        SPlayerPlaneChangeInfo change;
        change.m_pPreviousPlane = m_Player.m_pPlane;
        change.m_pNewPlane = pPlane;
        m_Player.m_pPlane = pPlane;
        m_Player.GetPlaneChangeEvent().Fire(change);
    }

    CTestClock m_Clock;
    CTestPlayer m_Player;
    CRecordingPlatform* m_pPlatform = nullptr; // the trophy system's
    std::unique_ptr<CTrophySystem> m_pSystem;
    std::unique_ptr<CTrophyManager> m_pManager;
    std::vector<std::unique_ptr<CInteractiveObject>> m_vObjects;
    std::vector<std::unique_ptr<IBullet>> m_vBullets;
    CBasePlane* m_pOwnPlane = nullptr;
};
} // namespace TrophyTest
