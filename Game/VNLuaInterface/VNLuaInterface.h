// The game's script interface: the functions mission scripts call and the listeners those
// functions reach. Its listener lists are joined, while they run, by the profile manager
// (unlocks), the mission (game), the medal manager (medals), each player's trophy manager
// (trophies) and the mission's master AI (orders); the GAME_ and ORDER_ functions walk them.
//
// A process-wide singleton created on first use. The lists are changed and read on the main
// thread.
#pragma once

#include "OrvexEngine/Interface/Useful/Singleton.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"

#include <cstdint>

class IGameLuaListener;
class ILuaScriptManagerInterface;
class IMedalLuaListener;
class IOrderLuaListener;
class IQuickPlayLuaListener;
class ITrophyLuaListener;
class IUnlocksLuaListener;

class CVNLuaInterface : public TSingleton<CVNLuaInterface>
{
public:
    static constexpr int32_t PLAYERS = 2;

    CVNLuaInterface();
    ~CVNLuaInterface() override;

    // Appends the listener (a listener already in the list is kept once); null is reported.
    void AddUnlocksListener(IUnlocksLuaListener* pListener);
    // Removes the listener; the last one takes its place. Nothing when it is not in the list.
    void RemoveUnlocksListener(IUnlocksLuaListener* pListener);
    // Makes the mission's GAME_ functions globals of the scripts the manager loads: queries are
    // answered by the first game listener, commands go to every one. A function called with
    // arguments of the wrong kinds gets empty texts and zeros; none raises a script error.
    // The ORDER_ functions too (RegisterOrderFunctions).
    static void RegisterGameFunctions(ILuaScriptManagerInterface* pScripts);
    // Makes the ORDER_ functions globals of the scripts the manager loads: each reads its
    // arguments (texts, finite numbers, flags; anything else gives "", 0 or false) and calls the
    // operation on every order listener in list order; none raises a script error.
    static void RegisterOrderFunctions(ILuaScriptManagerInterface* pScripts);

    // Makes the QP_ functions of the quick-play rules globals of the scripts the manager loads
    // (RegisterGameFunctions calls it): each asks every quick-play listener, the queries push
    // the largest answer (-1 without a listener). None raises a script error.
    static void RegisterQuickPlayFunctions(ILuaScriptManagerInterface* pScripts);
    // Makes the progression functions globals of the scripts the manager loads
    // (RegisterGameFunctions calls it): the UNLOCK_ functions reach every unlocks listener with
    // a scene number from the scene's file name, the MEDAL_ functions every medal listener and
    // the TROPHY_ functions the trophy listeners of the player named, each by name or by id.
    // A wrong argument count or kind is reported and the function goes on with an empty name
    // or id -1; a scene or plane the game does not know, or a player other than 0 and 1, is a
    // bad-input line of the mission script. None raises a script error.
    static void RegisterProgressFunctions(ILuaScriptManagerInterface* pScripts);
    // The script the running mission loaded (its terrain's), for bad-input lines about what a
    // script asked; "the mission script" outside a mission.
    static const char* GetMissionScriptName();

    // The game listeners: the running mission first (it answers the queries), then the others.
    void AddGameListener(IGameLuaListener* pListener);
    void RemoveGameListener(IGameLuaListener* pListener);
    // The running quick-play scene (only one is ever registered). Removal moves the last entry
    // into the gap.
    void AddQuickPlayListener(IQuickPlayLuaListener* pListener);
    void RemoveQuickPlayListener(IQuickPlayLuaListener* pListener);
    void AddMedalListener(IMedalLuaListener* pListener);
    void RemoveMedalListener(IMedalLuaListener* pListener);
    // The order listeners (the mission's master AI), called in the order they were added.
    void AddOrderListener(IOrderLuaListener* pListener);
    void RemoveOrderListener(IOrderLuaListener* pListener);
    // Player 0 or 1; any other index is reported and changes nothing.
    void AddTrophyListener(ITrophyLuaListener* pListener, int32_t iPlayer);
    void RemoveTrophyListener(ITrophyLuaListener* pListener, int32_t iPlayer);

    // The lists, in the order the script functions walk them.
    const CVectorSimple<IUnlocksLuaListener*>& GetUnlocksListeners() const { return m_vUnlocksListeners; }
    const CVectorSimple<IGameLuaListener*>& GetGameListeners() const { return m_vGameListeners; }
    const CVectorSimple<IMedalLuaListener*>& GetMedalListeners() const { return m_vMedalListeners; }
    const CVectorSimple<IOrderLuaListener*>& GetOrderListeners() const { return m_vOrderListeners; }
    const CVectorSimple<IQuickPlayLuaListener*>& GetQuickPlayListeners() const { return m_vQuickPlayListeners; }
    // An empty list for a player that does not exist.
    const CVectorSimple<ITrophyLuaListener*>& GetTrophyListeners(int32_t iPlayer) const;

private:
    CVectorSimple<IUnlocksLuaListener*> m_vUnlocksListeners{5, 1.5f};     // not owned
    CVectorSimple<IGameLuaListener*> m_vGameListeners{5, 1.5f};           // not owned
    CVectorSimple<IMedalLuaListener*> m_vMedalListeners{5, 1.5f};         // not owned
    CVectorSimple<IOrderLuaListener*> m_vOrderListeners{5, 1.5f};         // not owned
    CVectorSimple<IQuickPlayLuaListener*> m_vQuickPlayListeners{5, 1.5f}; // not owned
    CVectorSimple<ITrophyLuaListener*> m_avTrophyListeners[PLAYERS + 1] = {{5, 1.5f}, {5, 1.5f}, {0, 1.5f}}; // not owned; the last stays empty
};
