// Where the sun stands on a view's screen and which light carries its corona: the sun glare
// of the players' post-process requests and the camera dust's flares both follow them. Main
// thread only.
#pragma once

class VisRenderContext_cl;

// How far along the sun's direction its point is projected.
constexpr float SUN_SCREEN_DISTANCE = 1.5e9f;

// The first sun glare's point SUN_SCREEN_DISTANCE along its direction, projected onto the
// context's screen (pixels). False without a sun glare or when the point does not project.
bool ProjectSunToScreen(const VisRenderContext_cl& context, float& fX, float& fY);
// The index of the first light with a corona (the sun's); -1 without one.
int FindSunCoronaLight();
