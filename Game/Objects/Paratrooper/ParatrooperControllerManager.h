// Turns the player's input into a paratrooper's four steering values (each in [-1, 1]). With the
// PC controller (type 3) a value moves by 4 per second while one key of its pair is held and
// decays by (1 - 2 dt) per frame while neither is. The keys come from the player's input, which
// sets them every frame (SetKeys); until a player's controls drive it, no key is held.
// Main thread only.
#pragma once

class CParatrooper;

class CParatrooperControllerManager
{
public:
    static constexpr int CONTROLLER_PC = 3;
    static constexpr int STEERING_VALUES = 4;
    static constexpr float KEY_RATE = 4.0f;   // per second while a key is held
    static constexpr float DECAY_RATE = 2.0f; // share per second lost while no key is held

    explicit CParatrooperControllerManager(CParatrooper* pOwner) : m_pOwner(pOwner) {}
    virtual ~CParatrooperControllerManager() = default;

    void SetManualControllerType(int iType) { m_iControllerType = iType; }
    int GetManualControllerType() const { return m_iControllerType; }
    // The keys of value iIndex's pair: the one that lowers it and the one that raises it.
    void SetKeys(int iIndex, bool bLower, bool bRaise);
    // Moves the owner's steering values by the keys held (PC controller only).
    void Update(float fDt);

private:
    CParatrooper* m_pOwner; // not owned
    int m_iControllerType = 0;
    bool m_abLower[STEERING_VALUES] = {};
    bool m_abRaise[STEERING_VALUES] = {};
};
