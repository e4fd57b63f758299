#include "Game/VNLuaInterface/VNLuaInterface.h"

#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/TerrainInfo.h"
#include "Game/VNLuaInterface/VNLuaFunctionGroups.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"

#include <set>
#include <string>

namespace
{
template <class T>
void VNLuaInterfaceAdd(CVectorSimple<T*>& vList, T* pListener, const char* szMethod)
{
    if (!pListener)
    {
        ORVEX_REPORT(szMethod, "No listener to add !");
        return;
    }
    vList.PushBack(pListener);
}

bool VNLuaInterfaceCheckPlayer(int32_t iPlayer, const char* szMethod)
{
    if (iPlayer >= 0 && iPlayer < CVNLuaInterface::PLAYERS)
        return true;
    ORVEX_REPORT(szMethod, "There is no player %d !", iPlayer);
    return false;
}

// The whole registration, group by group; the debug functions come once more at the end.
SLuaFunctionGroup VNLuaDebugAgain()
{
    SLuaFunctionGroup group = LuaDebugFunctions();
    group.m_iCount = 3;
    return group;
}

using LuaGroupSource = SLuaFunctionGroup (*)();
const LuaGroupSource g_aLuaRegistration[] = {
    &LuaDebugFunctions,       &LuaGoalFunctions,  &LuaGameObjectFunctions, &LuaGameMissionFunctions,
    &LuaOrderFunctions,       &LuaSoundFunctions, &LuaAwardFunctions,      &LuaQuickPlayFunctions,
    &LuaUnlockFunctions,      &VNLuaDebugAgain,
};
} // namespace

CVNLuaInterface::CVNLuaInterface()
{
    COrvexEngine* pEngine = GetOrvexEngine();
    if (ILuaScriptManagerInterface* pScripts = pEngine ? pEngine->GetLuaScriptManager() : nullptr)
    {
        const SRegistration registration = RegisterFunctions(pScripts);
        OrvexRunLog("script interface: %d functions registered (%d registrations)",
                    static_cast<int>(registration.m_iNames), static_cast<int>(registration.m_iRegistrations));
    }
}

CVNLuaInterface::~CVNLuaInterface() = default;

CVNLuaInterface::SRegistration CVNLuaInterface::RegisterFunctions(ILuaScriptManagerInterface* pScripts)
{
    SRegistration registration;
    if (!pScripts)
        return registration;
    std::set<std::string> names;
    for (LuaGroupSource source : g_aLuaRegistration)
    {
        const SLuaFunctionGroup group = source();
        for (int32_t i = 0; i < group.m_iCount; ++i)
        {
            pScripts->RegisterFunction(group.m_pFunctions[i].m_szName, group.m_pFunctions[i].m_pFunction);
            names.insert(group.m_pFunctions[i].m_szName);
            ++registration.m_iRegistrations;
        }
    }
    registration.m_iNames = static_cast<int32_t>(names.size());
    return registration;
}

void CVNLuaInterface::AddOrderListener(IOrderLuaListener* pListener)
{
    VNLuaInterfaceAdd(m_vOrderListeners, pListener, "CVNLuaInterface::AddOrderListener");
}

int CVNLuaInterface::RemoveOrderListener(IOrderLuaListener* pListener) { return m_vOrderListeners.Remove(pListener); }

void CVNLuaInterface::AddGameListener(IGameLuaListener* pListener)
{
    VNLuaInterfaceAdd(m_vGameListeners, pListener, "CVNLuaInterface::AddGameListener");
}

int CVNLuaInterface::RemoveGameListener(IGameLuaListener* pListener) { return m_vGameListeners.Remove(pListener); }

void CVNLuaInterface::AddHUDListener(IHUDLuaListener* pListener)
{
    VNLuaInterfaceAdd(m_vHUDListeners, pListener, "CVNLuaInterface::AddHUDListener");
}

int CVNLuaInterface::RemoveHUDListener(IHUDLuaListener* pListener) { return m_vHUDListeners.Remove(pListener); }

void CVNLuaInterface::AddGoalListener(IGoalLuaListener* pListener)
{
    VNLuaInterfaceAdd(m_vGoalListeners, pListener, "CVNLuaInterface::AddGoalListener");
}

int CVNLuaInterface::RemoveGoalListener(IGoalLuaListener* pListener) { return m_vGoalListeners.Remove(pListener); }

void CVNLuaInterface::AddSoundListener(ISoundLuaListener* pListener)
{
    VNLuaInterfaceAdd(m_vSoundListeners, pListener, "CVNLuaInterface::AddSoundListener");
}

int CVNLuaInterface::RemoveSoundListener(ISoundLuaListener* pListener) { return m_vSoundListeners.Remove(pListener); }

void CVNLuaInterface::AddDialogListener(IDialogLuaListener* pListener)
{
    VNLuaInterfaceAdd(m_vDialogListeners, pListener, "CVNLuaInterface::AddDialogListener");
}

int CVNLuaInterface::RemoveDialogListener(IDialogLuaListener* pListener)
{
    return m_vDialogListeners.Remove(pListener);
}

void CVNLuaInterface::AddTrophyListener(ITrophyLuaListener* pListener, int32_t iPlayer)
{
    if (VNLuaInterfaceCheckPlayer(iPlayer, "CVNLuaInterface::AddTrophyListener"))
        VNLuaInterfaceAdd(m_avTrophyListeners[iPlayer], pListener, "CVNLuaInterface::AddTrophyListener");
}

int CVNLuaInterface::RemoveTrophyListener(ITrophyLuaListener* pListener, int32_t iPlayer)
{
    if (!VNLuaInterfaceCheckPlayer(iPlayer, "CVNLuaInterface::RemoveTrophyListener"))
        return 0;
    return m_avTrophyListeners[iPlayer].Remove(pListener);
}

void CVNLuaInterface::AddMedalListener(IMedalLuaListener* pListener)
{
    VNLuaInterfaceAdd(m_vMedalListeners, pListener, "CVNLuaInterface::AddMedalListener");
}

int CVNLuaInterface::RemoveMedalListener(IMedalLuaListener* pListener) { return m_vMedalListeners.Remove(pListener); }

void CVNLuaInterface::AddUnlocksListener(IUnlocksLuaListener* pListener)
{
    VNLuaInterfaceAdd(m_vUnlocksListeners, pListener, "CVNLuaInterface::AddUnlocksListener");
}

int CVNLuaInterface::RemoveUnlocksListener(IUnlocksLuaListener* pListener)
{
    return m_vUnlocksListeners.Remove(pListener);
}

IQuickPlayLuaListener* CVNLuaInterface::AddQuickPlayListener(IQuickPlayLuaListener* pListener)
{
    VNLuaInterfaceAdd(m_vQuickPlayListeners, pListener, "CVNLuaInterface::AddQuickPlayListener");
    return pListener;
}

int CVNLuaInterface::RemoveQuickPlayListener(IQuickPlayLuaListener* pListener)
{
    return m_vQuickPlayListeners.Remove(pListener);
}

int CVNLuaInterface::RemoveAllListeners()
{
    m_vOrderListeners.Clear();
    m_vGameListeners.Clear();
    m_vHUDListeners.Clear();
    m_vGoalListeners.Clear();
    m_vSoundListeners.Clear();
    m_vDialogListeners.Clear();
    for (CVectorSimple<ITrophyLuaListener*>& vList : m_avTrophyListeners)
        vList.Clear();
    m_vMedalListeners.Clear();
    m_vUnlocksListeners.Clear();
    m_vQuickPlayListeners.Clear();
    return 0;
}

const CVectorSimple<ITrophyLuaListener*>& CVNLuaInterface::GetTrophyListeners(int32_t iPlayer) const
{
    return iPlayer >= 0 && iPlayer < PLAYERS ? m_avTrophyListeners[iPlayer] : m_avTrophyListeners[PLAYERS];
}

const char* CVNLuaInterface::GetMissionScriptName()
{
    const CGlobalData* pGlobalData = CGlobalData::GetInstance();
    const STerrainInfo* pTerrain = pGlobalData ? pGlobalData->m_session.m_pTerrainInfo : nullptr;
    return pTerrain && pTerrain->m_sMissionScript.GetLength() > 0 ? pTerrain->m_sMissionScript.GetBuffer()
                                                                  : "the mission script";
}

void LuaNotImplemented(const char* szFunction, const char* szLine)
{
    ORVEX_REPORT(szFunction, "Not implemented yet - file: %s, line %s\n", __FILE__, szLine);
}
