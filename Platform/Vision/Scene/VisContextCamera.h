// The 3D engine's camera object: a positioned object whose world position and rotation a
// render context looks from. Created with new and held by counted references.
#pragma once

#include "Platform/Vision/Scene/VisObject3D.h"

class VisContextCamera_cl : public VisObject3D_cl
{
public:
    VisContextCamera_cl() = default;
};
