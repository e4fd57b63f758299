// Lets a mission script wait a number of seconds of mission time. The mission's managers create
// one per mission, hand it the script waits and update it every frame the mission is not
// frozen, so a wait counts mission time only. One wait at a time: a new wait replaces the
// pending one. While it waits, the script instance is held in a wait without end; when the
// countdown runs out the manager ends that wait, so the script goes on, and forgets the record.
// The manager holds a reference to the instance: a script thread that ends while its wait is
// pending (it could not yield after all) leaves an ended instance, and the wait is dropped.
// Main thread only.
#pragma once

struct lua_State;
class VScriptInstance;

class CLuaScriptPauseManager
{
public:
    // The script instance's own wait while the manager counts: longer than any mission.
    static constexpr float HOLD_SECONDS = 3.4028235e38f;

    CLuaScriptPauseManager() = default;
    // Lets the held instance go.
    virtual ~CLuaScriptPauseManager();
    CLuaScriptPauseManager(const CLuaScriptPauseManager&) = delete;
    CLuaScriptPauseManager& operator=(const CLuaScriptPauseManager&) = delete;

    // Keeps the script's state (not owned), a reference to its instance and fSeconds (s), and
    // holds the instance.
    void Pause(lua_State* pState, VScriptInstance* pInstance, float fSeconds);
    // Counts the pending wait down by fDt (s); at 0 or below the instance's wait ends, the run
    // log says "script <mission script>: a wait of N s ended" and the record is cleared. A wait
    // whose instance has ended is cleared first, the run log saying "script <mission script>: a
    // wait of N s dropped: its script has ended". Nothing without a pending wait.
    void Update(float fDt);

    lua_State* GetScriptState() const { return m_pState; }
    VScriptInstance* GetScriptInstance() const { return m_pInstance; }
    float GetRemaining() const { return m_fRemaining; }

private:
    // The record cleared.
    void Clear();

    lua_State* m_pState = nullptr;          // not owned
    VScriptInstance* m_pInstance = nullptr; // a reference held; none when no wait is pending
    float m_fRemaining = 0.0f;              // s
    float m_fSeconds = 0.0f;                // s, the pending wait as it was asked for
};
