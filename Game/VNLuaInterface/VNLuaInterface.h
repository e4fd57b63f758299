// The game's script interface: the global functions mission scripts call and the eleven lists
// of listeners those functions reach. Each object that serves a group of script functions (the
// mission scene for GAME_, the master AI for ORDER_, the HUD managers, the goal manager, the
// mission sound manager, the dialogue manager, the players' trophy managers, the medal
// manager, the profile data for UNLOCK_, the quick-play scene for QP_) joins its group's list
// while it serves and leaves it before it goes.
//
// A process-wide singleton made on first use: making it registers every script function with
// the engine's script manager. The mission destroys it at its end, after "OnMissionEnd"; the next
// use makes it again with empty lists. A listener leaving its list goes through GetExisting,
// which never makes the interface. The lists are changed and read on the main thread.
#pragma once

#include "OrvexEngine/Interface/Useful/Singleton.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"

#include <cstdint>

class IDialogLuaListener;
class IGameLuaListener;
class IGoalLuaListener;
class IHUDLuaListener;
class ILuaScriptManagerInterface;
class IMedalLuaListener;
class IOrderLuaListener;
class IQuickPlayLuaListener;
class ISoundLuaListener;
class ITrophyLuaListener;
class IUnlocksLuaListener;

struct SLuaScriptFunction;

class CVNLuaInterface : public TSingleton<CVNLuaInterface>
{
public:
    static constexpr int32_t PLAYERS = 2;

    // What a registration made: the names scripts see and the registrations that made them (a
    // name registered twice is one name).
    struct SRegistration
    {
        int32_t m_iNames = 0;
        int32_t m_iRegistrations = 0;
        int32_t m_iFunctions = 0; // the distinct functions the names run
    };

    // Registers every script function with the engine's script manager, when there is one, and
    // says so in the run log.
    CVNLuaInterface();
    ~CVNLuaInterface() override;

    // The instance when there is one; never makes it.
    static CVNLuaInterface* GetExisting() { return IsCreated() ? GetInstance() : nullptr; }

    // Each Add appends the listener, also one already in the list (it is then called once per
    // entry); null is reported and not added. Each Remove takes out the first entry of the
    // listener, the last entry taking its place, and answers its index; the count when it is not
    // in the list (nothing changes).
    void AddOrderListener(IOrderLuaListener* pListener);
    int RemoveOrderListener(IOrderLuaListener* pListener);
    // The running mission first (the GAME_ queries ask it), then the players' fake flak.
    void AddGameListener(IGameLuaListener* pListener);
    int RemoveGameListener(IGameLuaListener* pListener);
    void AddHUDListener(IHUDLuaListener* pListener);
    int RemoveHUDListener(IHUDLuaListener* pListener);
    void AddGoalListener(IGoalLuaListener* pListener);
    int RemoveGoalListener(IGoalLuaListener* pListener);
    void AddSoundListener(ISoundLuaListener* pListener);
    int RemoveSoundListener(ISoundLuaListener* pListener);
    void AddDialogListener(IDialogLuaListener* pListener);
    int RemoveDialogListener(IDialogLuaListener* pListener);
    // Player 0 or 1; any other index is reported and changes nothing (Remove answers 0).
    void AddTrophyListener(ITrophyLuaListener* pListener, int32_t iPlayer);
    int RemoveTrophyListener(ITrophyLuaListener* pListener, int32_t iPlayer);
    void AddMedalListener(IMedalLuaListener* pListener);
    int RemoveMedalListener(IMedalLuaListener* pListener);
    void AddUnlocksListener(IUnlocksLuaListener* pListener);
    int RemoveUnlocksListener(IUnlocksLuaListener* pListener);
    IQuickPlayLuaListener* AddQuickPlayListener(IQuickPlayLuaListener* pListener);
    int RemoveQuickPlayListener(IQuickPlayLuaListener* pListener);
    // Empties all eleven lists; answers 0.
    int RemoveAllListeners();

    // The lists, in the order the script functions walk them.
    const CVectorSimple<IOrderLuaListener*>& GetOrderListeners() const { return m_vOrderListeners; }
    const CVectorSimple<IGameLuaListener*>& GetGameListeners() const { return m_vGameListeners; }
    const CVectorSimple<IHUDLuaListener*>& GetHUDListeners() const { return m_vHUDListeners; }
    const CVectorSimple<IGoalLuaListener*>& GetGoalListeners() const { return m_vGoalListeners; }
    const CVectorSimple<ISoundLuaListener*>& GetSoundListeners() const { return m_vSoundListeners; }
    const CVectorSimple<IDialogLuaListener*>& GetDialogListeners() const { return m_vDialogListeners; }
    // An empty list for a player that does not exist.
    const CVectorSimple<ITrophyLuaListener*>& GetTrophyListeners(int32_t iPlayer) const;
    const CVectorSimple<IMedalLuaListener*>& GetMedalListeners() const { return m_vMedalListeners; }
    const CVectorSimple<IUnlocksLuaListener*>& GetUnlocksListeners() const { return m_vUnlocksListeners; }
    const CVectorSimple<IQuickPlayLuaListener*>& GetQuickPlayListeners() const { return m_vQuickPlayListeners; }

    // Makes every script function a global of the scripts the manager loads, group by group in
    // one table's order (the debug and file functions are registered a second time at its end);
    // nothing without a manager. No function raises a script error: a missing or mistyped
    // argument is a bad-input line of the mission script, once per function and argument.
    static SRegistration RegisterFunctions(ILuaScriptManagerInterface* pScripts);
    // The same registration (kept for the callers that register before they load a script).
    static void RegisterGameFunctions(ILuaScriptManagerInterface* pScripts) { RegisterFunctions(pScripts); }
    // One group at a time, for tests of a group.
    static void RegisterOrderFunctions(ILuaScriptManagerInterface* pScripts);
    static void RegisterQuickPlayFunctions(ILuaScriptManagerInterface* pScripts);
    static void RegisterProgressFunctions(ILuaScriptManagerInterface* pScripts);

    // The calls mission scripts made through the registered functions since the last reset,
    // by group, and the bad-input reports about their arguments.
    enum EScriptGroup
    {
        SCRIPT_GROUP_GAME,
        SCRIPT_GROUP_GOAL,
        SCRIPT_GROUP_ORDER,
        SCRIPT_GROUP_SOUND,
        SCRIPT_GROUP_HUD,
        SCRIPT_GROUP_DIALOG,
        SCRIPT_GROUP_UNLOCK,
        SCRIPT_GROUP_MEDAL,
        SCRIPT_GROUP_TROPHY,
        SCRIPT_GROUP_OTHER, // QP_, DBG_, FS_
        SCRIPT_GROUP_COUNT
    };
    struct SCallCounts
    {
        int32_t m_iCalls = 0;
        int32_t m_aiGroups[SCRIPT_GROUP_COUNT] = {};
        int32_t m_iBadArguments = 0; // calls with at least one bad argument
    };
    static void ResetCallCounts();
    // A script function found a bad argument: the call it runs in counts once among the calls
    // with bad arguments.
    static void NoteBadArgument();
    static SCallCounts GetCallCounts();
    // "script functions of <script>: N calls (GAME_ N, ...), N bad arguments" in the run log.
    static void LogCallCounts();
    // The group a function's name belongs to.
    static EScriptGroup GetScriptGroup(const char* szFunction);

    // The script the running mission loaded (its terrain's), for bad-input lines about what a
    // script asked; "the mission script" outside a mission.
    static const char* GetMissionScriptName();
    // The same without its folder ("Britain_MS_00.lua"), for the run log.
    static const char* GetMissionScriptFileName();

private:
    CVectorSimple<IOrderLuaListener*> m_vOrderListeners{5, 1.5f};         // not owned
    CVectorSimple<IGameLuaListener*> m_vGameListeners{5, 1.5f};           // not owned
    CVectorSimple<IHUDLuaListener*> m_vHUDListeners{5, 1.5f};             // not owned
    CVectorSimple<IGoalLuaListener*> m_vGoalListeners{5, 1.5f};           // not owned
    CVectorSimple<ISoundLuaListener*> m_vSoundListeners{5, 1.5f};         // not owned
    CVectorSimple<IDialogLuaListener*> m_vDialogListeners{5, 1.5f};       // not owned
    CVectorSimple<ITrophyLuaListener*> m_avTrophyListeners[PLAYERS + 1] = {{5, 1.5f}, {5, 1.5f}, {0, 1.5f}}; // not owned; the last stays empty
    CVectorSimple<IMedalLuaListener*> m_vMedalListeners{5, 1.5f};         // not owned
    CVectorSimple<IUnlocksLuaListener*> m_vUnlocksListeners{5, 1.5f};     // not owned
    CVectorSimple<IQuickPlayLuaListener*> m_vQuickPlayListeners{5, 1.5f}; // not owned
};
