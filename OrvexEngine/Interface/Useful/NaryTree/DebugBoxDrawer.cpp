/*
 * Holds one program-wide function pointer, null at start, and forwards boxes to it.
 */
#include "OrvexEngine/Interface/Useful/NaryTree/DebugBoxDrawer.h"

namespace
{
OrvexDebugBoxDrawer s_pDrawer = nullptr;
}

OrvexDebugBoxDrawer OrvexSetDebugBoxDrawer(OrvexDebugBoxDrawer pDrawer)
{
    // Returned so that a caller can reinstall it later.
    const OrvexDebugBoxDrawer pPrevious = s_pDrawer;
    s_pDrawer = pDrawer;
    return pPrevious;
}

void OrvexDrawDebugBox(const OrvexAabb3d& box, const OrvexColorRGBA& colour, float fLineWidth)
{
    if (s_pDrawer)
        s_pDrawer(box, colour, fLineWidth);
}
