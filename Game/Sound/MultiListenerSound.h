// A 3D entity class of the mission sound with nothing of its own; nothing in the game makes one.
#pragma once

#include "OrvexEngine/Interface/Objects/Entity3D.h"

class CMultiListenerSound : public CEntity3D
{
public:
    CMultiListenerSound() = default;
    ~CMultiListenerSound() override = default;
};
