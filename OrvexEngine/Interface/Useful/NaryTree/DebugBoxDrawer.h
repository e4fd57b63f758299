// Where the engine layer's structures draw their debug boxes (tree nodes, stored objects,
// collision volumes). The implementation over the 3D engine installs the drawer; with none
// installed, debug drawing draws nothing. Main thread only.
#pragma once

#include "OrvexEngine/Interface/Math/Aabb3d.h"
#include "OrvexEngine/Interface/Math/ColorRGBA.h"

// Draws the box for the current frame as a wireframe of the given line width.
typedef void (*OrvexDebugBoxDrawer)(const OrvexAabb3d& box, const OrvexColorRGBA& colour, float fLineWidth);

// Installs the drawer (null: draw nothing) and returns the previous one.
OrvexDebugBoxDrawer OrvexSetDebugBoxDrawer(OrvexDebugBoxDrawer pDrawer);

// Hands the box to the installed drawer, if any.
void OrvexDrawDebugBox(const OrvexAabb3d& box, const OrvexColorRGBA& colour, float fLineWidth);
