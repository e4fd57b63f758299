// The medals a mission awards: the three of the mission's record. The medals' rules come with
// the player's rewards; until then the manager keeps the scene they were taken for.
#pragma once

#include <cstdint>

class CMedalManager
{
public:
    CMedalManager() = default;
    virtual ~CMedalManager() = default;
    // Takes the medals of the scene's mission record.
    void TakeMissionMedals(int32_t iScene) { m_iScene = iScene; }
    void DeleteMedals() { m_iScene = -1; }
    int32_t GetScene() const { return m_iScene; }

private:
    int32_t m_iScene = -1;
};
