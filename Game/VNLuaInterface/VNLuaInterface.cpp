#include "Game/VNLuaInterface/VNLuaInterface.h"

#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/TerrainInfo.h"
#include "OrvexEngine/Interface/Useful/Report.h"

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
    if (vList.Find(pListener) < vList.GetCount())
        return;
    vList.PushBack(pListener);
}

bool VNLuaInterfaceCheckPlayer(int32_t iPlayer, const char* szMethod)
{
    if (iPlayer >= 0 && iPlayer < CVNLuaInterface::PLAYERS)
        return true;
    ORVEX_REPORT(szMethod, "There is no player %d !", iPlayer);
    return false;
}
} // namespace

CVNLuaInterface::CVNLuaInterface() = default;
CVNLuaInterface::~CVNLuaInterface() = default;

void CVNLuaInterface::AddUnlocksListener(IUnlocksLuaListener* pListener)
{
    VNLuaInterfaceAdd(m_vUnlocksListeners, pListener, "CVNLuaInterface::AddUnlocksListener");
}

void CVNLuaInterface::RemoveUnlocksListener(IUnlocksLuaListener* pListener) { m_vUnlocksListeners.Remove(pListener); }

void CVNLuaInterface::AddGameListener(IGameLuaListener* pListener)
{
    VNLuaInterfaceAdd(m_vGameListeners, pListener, "CVNLuaInterface::AddGameListener");
}

void CVNLuaInterface::RemoveGameListener(IGameLuaListener* pListener)
{
    // In order: the first listener answers the queries.
    const int iIndex = m_vGameListeners.Find(pListener);
    if (iIndex < m_vGameListeners.GetCount())
        m_vGameListeners.RemoveAtOrdered(iIndex);
}

void CVNLuaInterface::AddQuickPlayListener(IQuickPlayLuaListener* pListener)
{
    VNLuaInterfaceAdd(m_vQuickPlayListeners, pListener, "CVNLuaInterface::AddQuickPlayListener");
}

void CVNLuaInterface::RemoveQuickPlayListener(IQuickPlayLuaListener* pListener) { m_vQuickPlayListeners.Remove(pListener); }

void CVNLuaInterface::AddMedalListener(IMedalLuaListener* pListener)
{
    VNLuaInterfaceAdd(m_vMedalListeners, pListener, "CVNLuaInterface::AddMedalListener");
}

void CVNLuaInterface::RemoveMedalListener(IMedalLuaListener* pListener) { m_vMedalListeners.Remove(pListener); }

void CVNLuaInterface::AddOrderListener(IOrderLuaListener* pListener)
{
    VNLuaInterfaceAdd(m_vOrderListeners, pListener, "CVNLuaInterface::AddOrderListener");
}

void CVNLuaInterface::RemoveOrderListener(IOrderLuaListener* pListener)
{
    // In order: the script functions call the listeners in the order they were added.
    const int iIndex = m_vOrderListeners.Find(pListener);
    if (iIndex < m_vOrderListeners.GetCount())
        m_vOrderListeners.RemoveAtOrdered(iIndex);
}

void CVNLuaInterface::AddTrophyListener(ITrophyLuaListener* pListener, int32_t iPlayer)
{
    if (VNLuaInterfaceCheckPlayer(iPlayer, "CVNLuaInterface::AddTrophyListener"))
        VNLuaInterfaceAdd(m_avTrophyListeners[iPlayer], pListener, "CVNLuaInterface::AddTrophyListener");
}

void CVNLuaInterface::RemoveTrophyListener(ITrophyLuaListener* pListener, int32_t iPlayer)
{
    if (VNLuaInterfaceCheckPlayer(iPlayer, "CVNLuaInterface::RemoveTrophyListener"))
        m_avTrophyListeners[iPlayer].Remove(pListener);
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
