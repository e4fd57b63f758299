// The game's script interface: the functions mission scripts call and the listeners those
// functions reach. For now its listener lists, which the profile manager (unlocks), the medal
// manager (medals) and each player's trophy manager (trophies) join while they run; the script
// functions that walk these lists come with the rest of the script interface.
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
    static void RegisterGameFunctions(ILuaScriptManagerInterface* pScripts);

    // The game listeners: the running mission first (it answers the queries), then the others.
    void AddGameListener(IGameLuaListener* pListener);
    void RemoveGameListener(IGameLuaListener* pListener);
    void AddMedalListener(IMedalLuaListener* pListener);
    void RemoveMedalListener(IMedalLuaListener* pListener);
    // Player 0 or 1; any other index is reported and changes nothing.
    void AddTrophyListener(ITrophyLuaListener* pListener, int32_t iPlayer);
    void RemoveTrophyListener(ITrophyLuaListener* pListener, int32_t iPlayer);

    // The lists, in the order the script functions walk them.
    const CVectorSimple<IUnlocksLuaListener*>& GetUnlocksListeners() const { return m_vUnlocksListeners; }
    const CVectorSimple<IGameLuaListener*>& GetGameListeners() const { return m_vGameListeners; }
    const CVectorSimple<IMedalLuaListener*>& GetMedalListeners() const { return m_vMedalListeners; }
    // An empty list for a player that does not exist.
    const CVectorSimple<ITrophyLuaListener*>& GetTrophyListeners(int32_t iPlayer) const;

private:
    CVectorSimple<IUnlocksLuaListener*> m_vUnlocksListeners{5, 1.5f};     // not owned
    CVectorSimple<IGameLuaListener*> m_vGameListeners{5, 1.5f};           // not owned
    CVectorSimple<IMedalLuaListener*> m_vMedalListeners{5, 1.5f};         // not owned
    CVectorSimple<ITrophyLuaListener*> m_avTrophyListeners[PLAYERS + 1] = {{5, 1.5f}, {5, 1.5f}, {0, 1.5f}}; // not owned; the last stays empty
};
