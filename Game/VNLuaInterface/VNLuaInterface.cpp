/*
 * Puts the game's functions within reach of mission scripts and keeps the lists of objects that
 * serve them. Registration walks a table of function groups and gives the script manager a
 * counting wrapper for each function; a script's call runs the wrapper, which updates the totals
 * and then runs the function itself. Wrapper slots and totals are globals here, so they outlast
 * the singleton, and a remade instance finds its slots again. The listener lists belong to the
 * instance and start empty. A bad argument is tied to its call by a serial number that steps with
 * each counted call.
 */
#include "Game/VNLuaInterface/VNLuaInterface.h"

#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/TerrainInfo.h"
#include "Game/VNLuaInterface/LuaCall.h"
#include "Game/VNLuaInterface/VNLuaFunctionGroups.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"

#include <array>
#include <cstring>
#include <set>
#include <string>
#include <utility>

namespace
{
// The common path of the Add methods; szMethod serves the report alone. There is no search for an
// equal entry, so order and duplicates are exactly what the callers add.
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

// Accepts 0 and 1 with PLAYERS at 2. Index 2 exists in the trophy array but is refused here, which
// is what keeps that spare list empty.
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
    // The group is a copy, so cutting its count leaves the first registration whole. The debug
    // table must hold at least three functions, since RegisterFunctions reads indices 0 to 2
    // through this count.
    SLuaFunctionGroup group = LuaDebugFunctions();
    group.m_iCount = 3;
    return group;
}

using LuaGroupSource = SLuaFunctionGroup (*)();
// Holds functions and not finished groups, so each table is fetched when registration runs. A new
// group of script functions needs a line here to be registered by RegisterFunctions.
const LuaGroupSource g_aLuaRegistration[] = {
    &LuaDebugFunctions,  &LuaGoalFunctions,  &LuaHudFunctions,       &LuaGameObjectFunctions,
    &LuaGameMissionFunctions, &LuaOrderFunctions, &LuaSoundFunctions, &LuaDialogFunctions,
    &LuaAwardFunctions,  &LuaQuickPlayFunctions, &LuaUnlockFunctions, &VNLuaDebugAgain,
};

// Every registered function is made a global through a counting entry of its own: the entry
// counts the call in its function's group and runs the function (a yield it answers is passed
// on as it is). A name registered again with the same function keeps its entry.
constexpr int VNLUA_MAX_ENTRIES = 320;

struct SVNLuaEntry
{
    // Only the pointer is kept, so the name must stay in place as long as the process may register
    // or compare names.
    const char* m_szName = nullptr;
    OrvexLuaFunction m_pFunction = nullptr;
    CVNLuaInterface::EScriptGroup m_eGroup = CVNLuaInterface::SCRIPT_GROUP_OTHER;
};

// Filled from the front and never released: slots 0 up to the count are in use, and a slot's index
// is fixed for good because a compiled wrapper refers to it.
SVNLuaEntry g_aVNLuaEntries[VNLUA_MAX_ENTRIES];
int g_iVNLuaEntryCount = 0;
CVNLuaInterface::SCallCounts g_VNLuaCallCounts;
// Which call runs (counted calls only) and the last one found with a bad argument.
uint64_t g_uVNLuaCallSerial = 1;
// Starts one behind the call serial, so the two differ until a bad argument is noted or the counts
// are reset.
uint64_t g_uVNLuaBadCallSerial = 0;

template <int I>
int VNLuaCounted(lua_State* pState)
{
    const SVNLuaEntry& entry = g_aVNLuaEntries[I];
    ++g_VNLuaCallCounts.m_iCalls;
    // Must step before the function runs, because NoteBadArgument, called from inside it, compares
    // against this serial to tell one call from the next.
    ++g_uVNLuaCallSerial;
    ++g_VNLuaCallCounts.m_aiGroups[entry.m_eGroup];
    return entry.m_pFunction(pState);
}

template <int... I>
constexpr std::array<OrvexLuaFunction, sizeof...(I)> VNLuaMakeEntries(std::integer_sequence<int, I...>)
{
    return {{&VNLuaCounted<I>...}};
}

// Element i is the wrapper that reads g_aVNLuaEntries[i]; both arrays have the same size and must
// keep the same indexing.
const std::array<OrvexLuaFunction, VNLUA_MAX_ENTRIES> g_apVNLuaCounted =
    VNLuaMakeEntries(std::make_integer_sequence<int, VNLUA_MAX_ENTRIES>());

// The counting entry for the function under the name: the one it had, else a new one; the
// function itself when every entry is taken.
OrvexLuaFunction VNLuaEntryFor(const char* szName, OrvexLuaFunction pFunction)
{
    // Name and function must both match. One function under two names takes two slots, since a
    // slot carries a single name and group.
    for (int i = 0; i < g_iVNLuaEntryCount; ++i)
        if (g_aVNLuaEntries[i].m_pFunction == pFunction && std::strcmp(g_aVNLuaEntries[i].m_szName, szName) == 0)
            return g_apVNLuaCounted[static_cast<size_t>(i)];
    // With all 320 slots taken the script still reaches the function, but its calls appear in no
    // total and do not step the serial.
    if (g_iVNLuaEntryCount >= VNLUA_MAX_ENTRIES)
        return pFunction;
    SVNLuaEntry& entry = g_aVNLuaEntries[g_iVNLuaEntryCount];
    entry.m_szName = szName;
    entry.m_pFunction = pFunction;
    // Worked out once at registration, so a call costs an array increment and no string
    // comparison.
    entry.m_eGroup = CVNLuaInterface::GetScriptGroup(szName);
    // Answers the wrapper of the slot just filled and then moves the count: with a count of 5 it
    // hands out wrapper 5 and leaves 6.
    return g_apVNLuaCounted[static_cast<size_t>(g_iVNLuaEntryCount++)];
}
} // namespace

CVNLuaInterface::CVNLuaInterface()
{
    COrvexEngine* pEngine = GetOrvexEngine();
    // Without an engine or a script manager nothing is registered, yet the object is complete and
    // its lists can be used.
    if (ILuaScriptManagerInterface* pScripts = pEngine ? pEngine->GetLuaScriptManager() : nullptr)
    {
        const SRegistration registration = RegisterFunctions(pScripts);
        OrvexRunLog("script interface: %d functions registered (%d registrations)",
                    static_cast<int>(registration.m_iNames), static_cast<int>(registration.m_iRegistrations));
    }
}

CVNLuaInterface::~CVNLuaInterface() = default;

// Touches no listener list, so it can run without an instance. The three repeated debug functions
// raise the registrations by 3 but add no name and no function to the sets.
CVNLuaInterface::SRegistration CVNLuaInterface::RegisterFunctions(ILuaScriptManagerInterface* pScripts)
{
    SRegistration registration;
    if (!pScripts)
        return registration;
    std::set<std::string> names;
    std::set<OrvexLuaFunction> functions;
    for (LuaGroupSource source : g_aLuaRegistration)
    {
        const SLuaFunctionGroup group = source();
        for (int32_t i = 0; i < group.m_iCount; ++i)
        {
            const SLuaScriptFunction& function = group.m_pFunctions[i];
            pScripts->RegisterFunction(function.m_szName, VNLuaEntryFor(function.m_szName, function.m_pFunction));
            names.insert(function.m_szName);
            // Counts the function itself and not its wrapper; wrappers differ by name, so they
            // would hide that two names share one function.
            functions.insert(function.m_pFunction);
            ++registration.m_iRegistrations;
        }
    }
    registration.m_iNames = static_cast<int32_t>(names.size());
    registration.m_iFunctions = static_cast<int32_t>(functions.size());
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
    // The player is checked before the pointer, as it indexes the array; a bad index gives one
    // report and the listener is not looked at.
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
    // Hands back the argument as it came, also a null that was just reported and not added.
    return pListener;
}

int CVNLuaInterface::RemoveQuickPlayListener(IQuickPlayLuaListener* pListener)
{
    return m_vQuickPlayListeners.Remove(pListener);
}

// Drops the pointers and nothing else: the registered functions and call totals stay, and scripts
// calling afterwards find empty lists.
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
    // A player such as 5 gets the spare list at index PLAYERS, so the caller can walk the result
    // without testing it.
    return iPlayer >= 0 && iPlayer < PLAYERS ? m_avTrophyListeners[iPlayer] : m_avTrophyListeners[PLAYERS];
}

const char* CVNLuaInterface::GetMissionScriptName()
{
    const CGlobalData* pGlobalData = CGlobalData::GetInstance();
    // Missing global data, no terrain and an empty script name all end in the same fallback text,
    // so the answer can be printed without a null test.
    const STerrainInfo* pTerrain = pGlobalData ? pGlobalData->m_session.m_pTerrainInfo : nullptr;
    return pTerrain && pTerrain->m_sMissionScript.GetLength() > 0 ? pTerrain->m_sMissionScript.GetBuffer()
                                                                  : "the mission script";
}

const char* CVNLuaInterface::GetMissionScriptFileName()
{
    const char* szName = GetMissionScriptName();
    // Moves the start past each separator of either kind, so "a/b\\c.lua" gives "c.lua". The
    // result points into the same text; the fallback has no separator and comes back whole.
    for (const char* p = szName; *p; ++p)
        if (*p == '/' || *p == '\\')
            szName = p + 1;
    return szName;
}

void LuaNotImplemented(const char* szFunction, const char* szLine)
{
    ORVEX_REPORT(szFunction, "Not implemented yet - file: %s, line %s\n", __FILE__, szLine);
}

CVNLuaInterface::EScriptGroup CVNLuaInterface::GetScriptGroup(const char* szFunction)
{
    struct SPrefix
    {
        const char* m_szPrefix;
        EScriptGroup m_eGroup;
    };
    // The comparison is case-sensitive, hence both spellings of the game prefix. No prefix begins
    // another, so the order of the rows does not matter.
    static const SPrefix s_aPrefixes[] = {
        {"GAME_", SCRIPT_GROUP_GAME},     {"Game_", SCRIPT_GROUP_GAME},     {"GOAL_", SCRIPT_GROUP_GOAL},
        {"ORDER_", SCRIPT_GROUP_ORDER},   {"SND_", SCRIPT_GROUP_SOUND},     {"HUD_", SCRIPT_GROUP_HUD},
        {"DIALOG_", SCRIPT_GROUP_DIALOG}, {"UNLOCK_", SCRIPT_GROUP_UNLOCK}, {"MEDAL_", SCRIPT_GROUP_MEDAL},
        {"TROPHY_", SCRIPT_GROUP_TROPHY},
    };
    if (szFunction)
        for (const SPrefix& prefix : s_aPrefixes)
            if (std::strncmp(szFunction, prefix.m_szPrefix, std::strlen(prefix.m_szPrefix)) == 0)
                return prefix.m_eGroup;
    return SCRIPT_GROUP_OTHER;
}

void CVNLuaInterface::ResetCallCounts()
{
    g_VNLuaCallCounts = SCallCounts();
    // Marks the current serial as already noted: a bad argument reported before the next counted
    // call does not enter the fresh totals.
    g_uVNLuaBadCallSerial = g_uVNLuaCallSerial;
}

void CVNLuaInterface::NoteBadArgument()
{
    // With the call serial at 42 and the last bad one at 41, the first bad argument stores 42 and
    // adds one; a second in the same call finds them equal and returns.
    if (g_uVNLuaBadCallSerial == g_uVNLuaCallSerial)
        return;
    g_uVNLuaBadCallSerial = g_uVNLuaCallSerial;
    ++g_VNLuaCallCounts.m_iBadArguments;
}

CVNLuaInterface::SCallCounts CVNLuaInterface::GetCallCounts() { return g_VNLuaCallCounts; }

void CVNLuaInterface::LogCallCounts()
{
    // Works on a copy and resets nothing. Calls of SCRIPT_GROUP_OTHER are in the total but not
    // listed, so 10 calls of which 3 are QP_ show groups adding up to 7.
    const SCallCounts counts = GetCallCounts();
    const char* szScript = GetMissionScriptFileName();
    const int32_t* a = counts.m_aiGroups;
    OrvexRunLog("script functions of %s: %d calls (GAME_ %d, GOAL_ %d, ORDER_ %d, SND_ %d, HUD_ %d, DIALOG_ %d, "
                "UNLOCK_ %d, MEDAL_ %d, TROPHY_ %d), %d bad arguments",
                szScript, static_cast<int>(counts.m_iCalls), static_cast<int>(a[SCRIPT_GROUP_GAME]),
                static_cast<int>(a[SCRIPT_GROUP_GOAL]), static_cast<int>(a[SCRIPT_GROUP_ORDER]),
                static_cast<int>(a[SCRIPT_GROUP_SOUND]), static_cast<int>(a[SCRIPT_GROUP_HUD]),
                static_cast<int>(a[SCRIPT_GROUP_DIALOG]), static_cast<int>(a[SCRIPT_GROUP_UNLOCK]),
                static_cast<int>(a[SCRIPT_GROUP_MEDAL]), static_cast<int>(a[SCRIPT_GROUP_TROPHY]),
                static_cast<int>(counts.m_iBadArguments));
}
