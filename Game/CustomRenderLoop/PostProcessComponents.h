// The game's post-processing components of a player's view: antialiasing, motion blur, the
// shadow renderer, camera dust and the scattering fog. The world adds and removes them by type
// as the graphics quality asks; their passes come with the game's visual effects, so for now
// each is a component with no settings of its own that draws nothing.
#pragma once

#include "Platform/Vision/VisPostProcessing.h"

#include <vector>

// A component of the game's with no settings yet.
class CGamePostProcessShell : public VPostProcessingBaseComponent
{
protected:
    const std::vector<VisVariable_cl>& GetVariables() const override
    {
        static const std::vector<VisVariable_cl> s_NoVariables;
        return s_NoVariables;
    }
};

class CAntialiasing : public CGamePostProcessShell
{
};

class CPostProcessMotionBlur : public CGamePostProcessShell
{
};

class CShadowRenderer : public CGamePostProcessShell
{
};

class CPostProcessCameraDust : public CGamePostProcessShell
{
};

class CPostProcessScattering : public CGamePostProcessShell
{
};
