// The cursor of one pointer: a 2D entity that the interface manager moves to its pointer's
// position every frame. CSimpleCursor (InterfaceManager/Simple/SimpleCursor.h) shows a
// picture.
#pragma once

#include "OrvexEngine/Interface/Objects/2D/Entity2D.h"

class CCursor : public CEntity2D
{
};
