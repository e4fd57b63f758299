// The rumble of one player's controller: envelopes added by the game (strength, length, a third
// value), unless rumble is off in the player's settings. Driving the controller comes with the
// input devices; until then the manager keeps the envelopes it was given. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CRumbleManager
{
public:
    struct SRumble
    {
        float m_fFirst;
        float m_fSecond;
        float m_fThird;
    };
    // The most envelopes kept; older ones give way.
    static constexpr size_t MAX_RUMBLES = 32;

    void SetDisabled(bool bDisabled) { m_bDisabled = bDisabled; }
    bool IsDisabled() const { return m_bDisabled; }
    void AddRumble(float fFirst, float fSecond, float fThird)
    {
        if (m_bDisabled)
            return;
        if (m_vRumbles.size() >= MAX_RUMBLES)
            m_vRumbles.erase(m_vRumbles.begin());
        m_vRumbles.push_back({fFirst, fSecond, fThird});
    }
    const std::vector<SRumble>& GetRumbles() const { return m_vRumbles; }
    void Clear() { m_vRumbles.clear(); }

private:
    bool m_bDisabled = false;
    std::vector<SRumble> m_vRumbles;
};
