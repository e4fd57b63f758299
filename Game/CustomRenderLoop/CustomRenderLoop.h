// The game's render loop: how a player's view is drawn (the scene, then the game's
// post-processing effects). Installed as the main render loop by the game's engine plug-in in
// a host without the game application (the scene editor, a viewer).
//
// The game's own passes come with its visual effects; until then the loop draws the scene as
// the engine's loop does.
#pragma once

#include "Platform/Vision/VisRenderLoop.h"

class CCustomRenderLoop : public VisionRenderLoop_cl
{
public:
    CCustomRenderLoop() = default;
};
