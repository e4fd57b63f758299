/*
 * Builds one player's achievement objects in the constructor and carries their unlocks to the
 * trophy system. An id needs a platform name at that moment, from the fixed table or the
 * additional list, so names added later do not reach an existing manager. Play, CheckEndGame and
 * script calls all unlock through SetUnlocked, whose event leads to OnInGameUnlock or
 * OnEndGameUnlock and on to ReportUnlock. m_pPlayer is set only between Start and Stop, so
 * CheckEndGame passes a player on only in that span. The additional list is shared by all managers
 * and guarded by one mutex.
 */
#include "Game/VNManagers/TrophyManager/TrophyManager.h"

#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/ProfileData/ProfileData.h"
#include "Game/VNLuaInterface/VNLuaInterface.h"
#include "Game/VNManagers/TrophyManager/Trophies.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/Trophy/TrophySystem.h"
#include "OrvexEngine/Interface/Managers/Trophy/TrophySystemImplInterface.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_set>

namespace
{
// The achievements the platform knows under their own names whatever content is installed.
const int32_t FIXED_PLATFORM_IDS[CTrophyManager::FIXED_PLATFORM_NAMES] = {3, 6, 12, 14, 17, 18, 21,
                                                                         22, 23, 26, 27, 30, 41, 42};
// Created in every mission, in this order, before the others.
const int32_t EVERY_GAME_IDS[] = {CTrophy::ACE_OF_THE_SKIES, CTrophy::A_CONFIRMED_KILL, CTrophy::AIR_SUPERIORITY};
// The main menu's only achievements.
const int32_t MENU_IDS[] = {CTrophy::WORLD_AT_WAR, CTrophy::FINAL_CREDITS, CTrophy::WAR_NO_MORE};

bool TrophyIsMenuId(int32_t iId)
{
    for (int32_t iMenu : MENU_IDS)
        if (iMenu == iId)
            return true;
    return false;
}

// The process-wide list of additional achievements: {id, platform name}. The content manager
// clears and fills it on its own thread while the main thread asks the names, so a name handed
// out lives on after a clear: the platform names are kept, once each, for the whole run (an
// achievement's own name text is static already).
struct SAdditionalAchievement
{
    // The default is one past the last id, so it matches no achievement until a real id is set.
    int32_t m_iId = CTrophy::TROPHY_COUNT;
    // Points into KeepPlatformName's set or at an achievement's static name, so deleting the entry
    // leaves the text alive.
    const char* m_szPlatformName = nullptr;
};

// Under AdditionalMutex. Node-based: a kept text never moves.
const char* KeepPlatformName(const char* szName)
{
    static std::unordered_set<std::string> kept;
    // For a text already in the set, emplace returns the existing element, so refilling the list
    // with the same names does not make the set grow.
    return kept.emplace(szName).first->c_str();
}

// Built on first use, by whichever thread comes first. The mutex is not recursive: code that holds
// it must not call a function that locks it again, such as GetPlatformTrophyName.
std::mutex& AdditionalMutex()
{
    static std::mutex mutex;
    return mutex;
}

// The returned reference is for use under AdditionalMutex only, and a loop over it must hold the
// lock to its end.
CVectorSimple<SAdditionalAchievement*>& AdditionalList()
{
    static CVectorSimple<SAdditionalAchievement*> list(5, 1.5f);
    return list;
}
} // namespace

CTrophyManager::CTrophyManager(int32_t iPlayer, int32_t iGameType, int32_t iMenuMode, CTrophySystem* pTrophySystem)
    : m_iPlayer(iPlayer), m_iGameType(iGameType), m_iMenuMode(iMenuMode), m_pTrophySystem(pTrophySystem)
{
    CreateTrophies();
    // Walking the array by id puts both lists in id order, whatever order CreateTrophies made the
    // objects in.
    for (CTrophy* pTrophy : m_apTrophies)
    {
        if (!pTrophy)
            continue;
        if (pTrophy->IsEndGame())
        {
            pTrophy->GetUnlockEvent().Bind(this, &CTrophyManager::OnEndGameUnlock);
            m_vEndGame.PushBack(pTrophy);
        }
        else
        {
            pTrophy->GetUnlockEvent().Bind(this, &CTrophyManager::OnInGameUnlock);
            m_vInGame.PushBack(pTrophy);
        }
    }
    // A manager for any other player index still tracks achievements but gets no script calls;
    // m_bRegistered lets the destructor skip the removal for it.
    if (iPlayer == 0 || iPlayer == 1)
    {
        CVNLuaInterface::GetInstance()->AddTrophyListener(this, iPlayer);
        m_bRegistered = true;
    }
}

CTrophyManager::~CTrophyManager()
{
    // Must come before the deletes, because Stop calls into every in-game achievement.
    Stop();
    for (CTrophy*& pTrophy : m_apTrophies)
    {
        if (!pTrophy)
            continue;
        pTrophy->GetUnlockEvent().Unbind();
        delete pTrophy;
        pTrophy = nullptr;
    }
    m_vInGame.Clear();
    m_vEndGame.Clear();
    if (CVNLuaInterface* pScripts = m_bRegistered ? CVNLuaInterface::GetExisting() : nullptr)
        pScripts->RemoveTrophyListener(this, m_iPlayer);
}

// Looked up on each call and null when there is neither a given system nor an engine, so callers
// test the result.
CTrophySystem* CTrophyManager::TrophySystem() const
{
    if (m_pTrophySystem)
        return m_pTrophySystem;
    COrvexEngine* pEngine = GetOrvexEngine();
    return pEngine ? pEngine->GetTrophySystem() : nullptr;
}

void CTrophyManager::CreateTrophy(int32_t iId)
{
    // The null answer for an id out of range also protects the array access in the next condition.
    const char* szName = GetPlatformTrophyName(iId);
    if (!szName || m_apTrophies[iId])
        return;
    CTrophySystem* pSystem = TrophySystem();
    ITrophySystem_ImplInterface* pPlatform = pSystem ? pSystem->GetImplementation() : nullptr;
    // Without a platform to ask, the achievement is created as if it were still locked.
    if (pPlatform && pPlatform->IsUnlocked(szName))
        return;
    m_apTrophies[iId] = CTrophy::Create(iId);
}

void CTrophyManager::CreateTrophies()
{
    if (m_iMenuMode)
    {
        // Ids 28, 29 and 40 are not in the fixed table, so the menu tracks one of them only if the
        // additional list names it.
        for (int32_t iId : MENU_IDS)
            CreateTrophy(iId);
        return;
    }
    for (int32_t iId : EVERY_GAME_IDS)
        CreateTrophy(iId);
    // Free-for-all and survival end here with at most the three achievements made above.
    if (m_iGameType & (GAME_TYPE_FREE_FOR_ALL | GAME_TYPE_SURVIVAL))
        return;
    // The loop meets the three ids of EVERY_GAME_IDS again; CreateTrophy returns early for those
    // that already exist.
    for (int32_t iId = 0; iId < CTrophy::TROPHY_COUNT; ++iId)
        if (!TrophyIsMenuId(iId))
            CreateTrophy(iId);
}

CTrophy* CTrophyManager::GetTrophy(int32_t iId) const
{
    return iId >= 0 && iId < CTrophy::TROPHY_COUNT ? m_apTrophies[iId] : nullptr;
}

bool CTrophyManager::IsStopPending(int32_t iId) const
{
    return iId >= 0 && iId < CTrophy::TROPHY_COUNT && m_abStopPending[iId];
}

void CTrophyManager::Start(CPlayerEvents* pPlayer)
{
    if (m_bStarted)
        return;
    m_bStarted = true;
    ++m_iStarts;
    if (CTrophySystem* pSystem = TrophySystem())
        if (TFunctorSingleOneArg<const char*>* pUnlocked = pSystem->GetUnlockedFunctor())
            pUnlocked->Bind(this, &CTrophyManager::OnPlatformUnlocked);
    // In menu mode a player passed in is dropped, so the achievements can rely on null there.
    m_pPlayer = m_iMenuMode ? nullptr : pPlayer;
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    CProfileData* pProfiles = pGlobalData ? pGlobalData->GetProfileData() : nullptr;
    // Without global data or profile data, both the profile and the statistics reach the
    // achievements as null.
    SProfile* pProfile = pProfiles ? pProfiles->GetProfile(m_iPlayer) : nullptr;
    CStatistics* pStatistics = pProfiles ? pProfiles->GetStatistics(m_iPlayer) : nullptr;
    for (CTrophy* pTrophy : m_vInGame)
        static_cast<CInGameTrophy*>(pTrophy)->Start(m_pPlayer, pProfile, pStatistics);
}

void CTrophyManager::Stop()
{
    if (!m_bStarted)
        return;
    // Cleared before the achievements are stopped, so a nested call of Stop returns at once.
    m_bStarted = false;
    ++m_iStops;
    // The achievements let go of what they subscribed to; the profile and statistics are not
    // asked for (a manager may stop while the game data goes).
    for (CTrophy* pTrophy : m_vInGame)
        static_cast<CInGameTrophy*>(pTrophy)->Stop(m_pPlayer, nullptr, nullptr);
    // Only after the loop, since the achievements need the player to let go of what they
    // subscribed to.
    m_pPlayer = nullptr;
    if (CTrophySystem* pSystem = TrophySystem())
        if (TFunctorSingleOneArg<const char*>* pUnlocked = pSystem->GetUnlockedFunctor())
            pUnlocked->Unbind();
}

void CTrophyManager::Update()
{
    // The common case: one flag spares the scan of all ids in frames without an unlock.
    if (!m_bAnyStopPending)
        return;
    for (int32_t iId = 0; iId < CTrophy::TROPHY_COUNT; ++iId)
    {
        if (!m_abStopPending[iId])
            continue;
        m_abStopPending[iId] = false;
        // Only OnInGameUnlock sets the pending flag, which is what makes the cast to CInGameTrophy
        // valid. The achievement stays in m_vInGame, so the manager's own Stop calls its Stop once
        // more, and each in-game achievement has to bear that second call.
        if (CTrophy* pTrophy = m_apTrophies[iId])
            static_cast<CInGameTrophy*>(pTrophy)->Stop(m_pPlayer, nullptr, nullptr);
    }
    m_bAnyStopPending = false;
}

void CTrophyManager::CheckEndGame()
{
    ++m_iEndGameChecks;
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    CProfileData* pProfiles = pGlobalData ? pGlobalData->GetProfileData() : nullptr;
    SProfile* pProfile = pProfiles ? pProfiles->GetProfile(m_iPlayer) : nullptr;
    CStatistics* pStatistics = pProfiles ? pProfiles->GetStatistics(m_iPlayer) : nullptr;
    // An achievement that passes is marked unlocked and skipped by later calls; one that fails is
    // judged again the next time.
    for (CTrophy* pTrophy : m_vEndGame)
        if (!pTrophy->IsUnlocked() && static_cast<CEndGameTrophy*>(pTrophy)->Check(m_pPlayer, pProfile, pStatistics))
            pTrophy->SetUnlocked(true);
}

void CTrophyManager::OnInGameUnlock(CTrophy::ETrophy eId)
{
    ReportUnlock(eId);
    // Stopping is left to Update because the unlock may come from inside an event the achievement
    // is subscribed to, and stopping it here would drop that subscription in the middle of the
    // call.
    m_abStopPending[eId] = true;
    m_bAnyStopPending = true;
}

void CTrophyManager::OnEndGameUnlock(CTrophy::ETrophy eId) { ReportUnlock(eId); }

void CTrophyManager::ReportUnlock(int32_t iId)
{
    // The name is looked up afresh, so if the additional list was cleared since the achievement
    // was created, the unlock is neither counted nor passed on.
    const char* szName = GetPlatformTrophyName(iId);
    if (!szName)
        return;
    ++m_iUnlocks;
    OrvexRunLog("achievement unlocked: %s (player %d)", szName, static_cast<int>(m_iPlayer));
    if (CTrophySystem* pSystem = TrophySystem())
        pSystem->Unlock(szName);
}

void CTrophyManager::OnPlatformUnlocked(const char* /*szName*/) {}

bool CTrophyManager::ScriptIdInRange(int32_t iId, const char* szOperation) const
{
    if (iId >= 0 && iId < CTrophy::TROPHY_COUNT)
        return true;
    ORVEX_REPORT(szOperation, "achievement id %d is outside 0..%d; nothing done", static_cast<int>(iId),
                 CTrophy::TROPHY_COUNT - 1);
    return false;
}

int32_t CTrophyManager::ScriptId(const char* szName, const char* szOperation) const
{
    const int32_t iId = CTrophy::FindTrophyId(szName);
    if (iId < 0)
        ORVEX_REPORT(szOperation, "no achievement is named \"%s\"; nothing done", szName ? szName : "");
    return iId;
}

void CTrophyManager::AchieveById(int32_t iId)
{
    if (!ScriptIdInRange(iId, "CTrophyManager::AchieveById"))
        return;
    // An id in range that was not created is ignored without a report. End-game achievements can
    // be unlocked this way too, without their Check.
    if (CTrophy* pTrophy = m_apTrophies[iId])
        pTrophy->SetUnlocked(true);
}

void CTrophyManager::AchieveByName(const char* szName)
{
    const int32_t iId = ScriptId(szName, "CTrophyManager::AchieveByName");
    if (iId >= 0)
        AchieveById(iId);
}

bool CTrophyManager::IsAchievedById(int32_t iId)
{
    if (!ScriptIdInRange(iId, "CTrophyManager::IsAchievedById"))
        return false;
    const CTrophy* pTrophy = m_apTrophies[iId];
    // An achievement that was not created counts as achieved, whether the platform already had it,
    // it has no platform name or the game type leaves it out. In free-for-all, for instance, id 3
    // answers true.
    return !pTrophy || pTrophy->IsUnlocked();
}

bool CTrophyManager::IsAchievedByName(const char* szName)
{
    const int32_t iId = ScriptId(szName, "CTrophyManager::IsAchievedByName");
    return iId >= 0 && IsAchievedById(iId);
}

void CTrophyManager::OnCreditsWatched(CTrophyManager* pFirstPlayersManager)
{
    // Has an effect only if that manager created FINAL_CREDITS, which takes a menu manager and a
    // platform name.
    if (pFirstPlayersManager)
        pFirstPlayersManager->AchieveById(CREDITS_WATCHED);
}

const char* CTrophyManager::GetPlatformTrophyName(int32_t iId)
{
    if (iId < 0 || iId >= CTrophy::TROPHY_COUNT)
        return nullptr;
    // The fixed ids are answered first and without the lock, so an additional entry for one of
    // them never changes its name.
    for (int32_t iFixed : FIXED_PLATFORM_IDS)
        if (iFixed == iId)
            return CTrophy::GetTrophyName(iId);
    std::lock_guard<std::mutex> lock(AdditionalMutex());
    // With several entries for one id, the first one added wins. The returned text stays valid
    // after the lock is released, as it is never freed by a clear.
    for (const SAdditionalAchievement* pEntry : AdditionalList())
        if (pEntry->m_iId == iId)
            return pEntry->m_szPlatformName;
    return nullptr;
}

bool CTrophyManager::AddAdditionalAchievement(const char* szName, const char* szPlatformName)
{
    const int32_t iId = CTrophy::FindTrophyId(szName);
    if (iId < 0)
        return false;
    SAdditionalAchievement* pEntry = new SAdditionalAchievement;
    pEntry->m_iId = iId;
    std::lock_guard<std::mutex> lock(AdditionalMutex());
    // KeepPlatformName changes its shared set, so it has to run after the lock is taken.
    pEntry->m_szPlatformName = szPlatformName ? KeepPlatformName(szPlatformName) : CTrophy::GetTrophyName(iId);
    // Duplicates are not looked for: adding the same name twice makes two entries, and both are
    // counted.
    AdditionalList().PushBack(pEntry);
    return true;
}

void CTrophyManager::ClearAdditionalAchievements()
{
    std::lock_guard<std::mutex> lock(AdditionalMutex());
    for (SAdditionalAchievement* pEntry : AdditionalList())
        delete pEntry;
    // The entries were just deleted, so the list must be emptied under the same lock, before
    // another thread can read the dangling pointers.
    AdditionalList().Clear();
}

int32_t CTrophyManager::GetAdditionalAchievementCount()
{
    std::lock_guard<std::mutex> lock(AdditionalMutex());
    return AdditionalList().GetCount();
}

std::string CTrophyManager::DescribeTracked() const
{
    char szLine[128];
    std::snprintf(szLine, sizeof(szLine), "achievements of player %d: %d tracked (%d in game, %d at the end)",
                  static_cast<int>(m_iPlayer), static_cast<int>(GetTrophyCount()), static_cast<int>(m_vInGame.GetCount()),
                  static_cast<int>(m_vEndGame.GetCount()));
    return szLine;
}

int32_t CTrophyManager::GetSessionGameType()
{
    const CGlobalData* pGlobalData = CGlobalData::GetInstance();
    // Without global data the answer is 0, which has neither the free-for-all nor the survival
    // bit, so a mission manager made with it considers the full set.
    return pGlobalData ? pGlobalData->m_session.m_gameType : 0;
}
