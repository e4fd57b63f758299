// What mission scripts ask of the running mission: the game listener of the script interface.
// Its operations come with the mission's script listener; until then a listener answers
// nothing.
#pragma once

class IGameLuaListener
{
public:
    virtual ~IGameLuaListener() = default;
};
