// The in-cloud look of one player's view: cloud particles streaming past while the player's
// plane flies in a cloud, which scripts can switch off. The particles come with the player's
// effects; until then the indicator keeps its switch. Main thread only.
#pragma once

#include <cstdint>

class CCloudParticleIndicator
{
public:
    explicit CCloudParticleIndicator(int32_t iPlayer) : m_iPlayer(iPlayer) {}

    void SetActive(bool bActive) { m_bActive = bActive; }
    bool IsActive() const { return m_bActive; }
    int32_t GetPlayerIndex() const { return m_iPlayer; }

private:
    int32_t m_iPlayer;
    bool m_bActive = true;
};
