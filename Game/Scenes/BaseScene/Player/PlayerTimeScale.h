// The game's time scale as one player's slow motions share it: the death's ramp and ace mode's
// target in view each hold a request of their own, and the game runs at the slowest request
// held, at 1 when none is. Letting one request go never undoes the other's slow motion: the
// game falls back to what the other still asks for. The scale goes through the physics data's
// setter (which leaves a split-screen game at 1). Owned by the player (CPlayer); main thread.
#pragma once

#include <cstdint>

class CPlayerTimeScale
{
public:
    enum ESource : int32_t
    {
        SOURCE_DEATH = 0,
        SOURCE_ACE_MODE = 1,
        SOURCE_COUNT = 2,
    };

    CPlayerTimeScale() = default;
    // A request still held goes with it: the game is back at 1.
    ~CPlayerTimeScale();
    CPlayerTimeScale(const CPlayerTimeScale&) = delete;
    CPlayerTimeScale& operator=(const CPlayerTimeScale&) = delete;

    // The source holds the scale (a new one replaces its last); the game takes the slowest held.
    void Request(ESource eSource, float fScale);
    // The source lets go; nothing when it held nothing.
    void Release(ESource eSource);
    bool IsHeld(ESource eSource) const { return m_abHeld[eSource]; }
    // The slowest scale held, 1 when none is.
    float GetScale() const;

private:
    void Apply() const;

    float m_afScales[SOURCE_COUNT] = {1.0f, 1.0f};
    bool m_abHeld[SOURCE_COUNT] = {false, false};
};
