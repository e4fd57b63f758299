// What the script functions "MEDAL_Achieve" and "MEDAL_IsAchieved" reach: every medal listener
// of the script interface (the mission's medal manager).
#pragma once

#include <cstdint>

class IMedalLuaListener
{
public:
    virtual ~IMedalLuaListener() = default;
    virtual void AchieveByName(const char* szName) = 0;
    virtual void AchieveById(int32_t iId) = 0;
    virtual bool IsAchievedByName(const char* szName) = 0;
    virtual bool IsAchievedById(int32_t iId) = 0;
};
