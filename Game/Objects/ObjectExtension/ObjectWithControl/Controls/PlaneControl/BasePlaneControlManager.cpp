/*
 * Shapes a fade's progress into the incoming control's weight; each curve runs from 0 to 1.
 */
#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/PlaneControl/BasePlaneControlManager.h"

float PlaneBlendLinear(float t)
{
    return t;
}

float PlaneBlendEaseIn(float t)
{
    return t * t;
}

float PlaneBlendEaseInOut(float t)
{
    if (t < 0.5f)
        return 2.0f * t * t;
    // Both halves give 0.5 at t = 0.5, so the weight does not jump.
    return 1.0f - 2.0f * (t - 1.0f) * (t - 1.0f);
}
