// Test access to the overlay layer's shared state. The program never uses it.
#pragma once

#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlayText2D.h"

class COverlayTestAccess
{
public:
    // Lets go of the shared overlay font, so that the next text loads it afresh (do it while no
    // overlay text uses it).
    static void ForgetOverlayFont() { COverlayText2D::ForgetOverlayFont(); }
};
