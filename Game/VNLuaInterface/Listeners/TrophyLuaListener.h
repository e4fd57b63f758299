// What the script functions "TROPHY_Achieve" and "TROPHY_IsAchieved" reach: the trophy
// listeners of the player the script names (each player's trophy manager).
#pragma once

#include <cstdint>

class ITrophyLuaListener
{
public:
    virtual ~ITrophyLuaListener() = default;
    virtual void AchieveByName(const char* szName) = 0;
    virtual void AchieveById(int32_t iId) = 0;
    virtual bool IsAchievedByName(const char* szName) = 0;
    virtual bool IsAchievedById(int32_t iId) = 0;
};
