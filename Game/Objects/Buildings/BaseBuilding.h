// The base of the mission's buildings. Only what the building's models ask of it is here so
// far (its type); the buildings themselves, their bodies and their set-up come with them.
#pragma once

#include "Game/Objects/InteractiveObject.h"

class CBaseBuilding : public CInteractiveObject
{
public:
    // The building record's index in the game data (the description's type index).
    int GetBuildingType() const { return m_Desc.m_iTypeIndex; }
};
