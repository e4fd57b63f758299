/*
 * Projects the first sun glare's direction to screen coordinates and searches the lights for the
 * first one with a corona.
 */
#include "Game/CustomRenderLoop/SunOnScreen.h"

#include "Platform/Vision/Scene/VisLightSource.h"
#include "Platform/Vision/Scene/VisSunGlare.h"
#include "Platform/Vision/VisRenderer.h"

bool ProjectSunToScreen(const VisRenderContext_cl& context, float& fX, float& fY)
{
    const VisSunGlare_cl* pSun = VisSunGlareManager_cl::GetGlare(0);
    if (!pSun)
        return false;
    const float* pfSun = pSun->GetDirection();
    // The point is measured from the world origin; at this distance the camera's own position
    // hardly shifts the result.
    return context.Project2D(
        VisVector_cl(pfSun[0] * SUN_SCREEN_DISTANCE, pfSun[1] * SUN_SCREEN_DISTANCE, pfSun[2] * SUN_SCREEN_DISTANCE), fX,
        fY);
}

int FindSunCoronaLight()
{
    for (int i = 0; i < VisLightSource_cl::GetLightCount(); ++i)
        if (VisLightSource_cl::GetLight(i) && VisLightSource_cl::GetLight(i)->HasCorona())
            return i;
    return -1;
}
