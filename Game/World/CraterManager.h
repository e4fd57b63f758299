// The craters bombs leave in the ground of the current scene: each bomb that bursts over land
// asks the world's crater manager for one at its predicted impact point. The manager keeps
// the craters' positions; past its room the oldest crater gives way to the newest. Main
// thread only.
#pragma once

#include "OrvexEngine/Interface/Math/Vector3f.h"

#include <vector>

class CCraterManager
{
public:
    // Craters kept at once: enough for a raid's bombs, few enough to stay cheap.
    static constexpr int MAX_CRATERS = 64;

    void AddCrater(const OrvexVector3f& vPosition);

    int GetCraterCount() const { return static_cast<int>(m_Craters.size()); }
    // The crater of that index in the order kept (the oldest first); null out of range.
    const OrvexVector3f* GetCrater(int iIndex) const;
    // Craters asked for since the scene began, those given way included.
    int GetCratersMade() const { return m_iCratersMade; }

private:
    std::vector<OrvexVector3f> m_Craters;
    int m_iOldest = 0;     // the slot the next crater replaces once the room is full
    int m_iCratersMade = 0;
};
