// The game's post-processing components of a player's view: antialiasing, motion blur, the
// shadow renderer, camera dust and the scattering fog. The world adds and removes them by type
// as the graphics quality asks, and copies the scattering's and the motion blur's settings onto
// a split-screen player's view by name; their passes come with the game's visual effects, so
// for now each draws nothing, and the antialiasing, shadow renderer and camera dust have no
// settings of their own.
#pragma once

#include "Platform/Vision/VisPostProcessing.h"

#include <cstddef>
#include <vector>

class VisBaseEntity_cl;

// A component of the game's whose settings are the given variables.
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
public:
    // Makes the blur's shaders for a split-screen view or the whole window; counted.
    void CreateShaders(bool bSplitScreen)
    {
        m_bSplitScreenShaders = bSplitScreen;
        ++m_iShaderCreations;
    }
    bool HasSplitScreenShaders() const { return m_bSplitScreenShaders; }
    int GetShaderCreationCount() const { return m_iShaderCreations; }

    // The falling bombs and torpedoes of this frame that the blur smears along their motion:
    // each joins while it is seen and falling, and the world empties the list every frame.
    // An entity already in the list, or one past the room, is not added again (false).
    static constexpr size_t MAX_BLURRED_OBJECTS = 256;
    bool AddBlurredObject(VisBaseEntity_cl* pEntity)
    {
        if (!pEntity || m_BlurredObjects.size() >= MAX_BLURRED_OBJECTS)
            return false;
        for (const VisBaseEntity_cl* pKept : m_BlurredObjects)
            if (pKept == pEntity)
                return false;
        m_BlurredObjects.push_back(pEntity);
        return true;
    }
    const std::vector<VisBaseEntity_cl*>& GetBlurredObjects() const { return m_BlurredObjects; }
    void ClearBlurredObjects() { m_BlurredObjects.clear(); }

protected:
    const std::vector<VisVariable_cl>& GetVariables() const override
    {
        static const std::vector<VisVariable_cl> s_Variables = {
            {"m_fAddDirBlurParam", "0"}, {"m_fMultTranslationBlurParam", "1"}, {"m_fMultRotationBlurParam", "1"}};
        return s_Variables;
    }

private:
    bool m_bSplitScreenShaders = false;
    int m_iShaderCreations = 0;
    std::vector<VisBaseEntity_cl*> m_BlurredObjects; // not owned; this frame's only
};

class CShadowRenderer : public CGamePostProcessShell
{
};

class CPostProcessCameraDust : public CGamePostProcessShell
{
};

// The scattering: height and distance fog, the sun's glow, the blurred light shafts ("Bluu")
// and a tint.
class CPostProcessScattering : public CGamePostProcessShell
{
protected:
    const std::vector<VisVariable_cl>& GetVariables() const override
    {
        static const std::vector<VisVariable_cl> s_Variables = {
            {"m_fFogNearHeight", "0"},       {"m_fFogDistanceHeight", "0"}, {"m_fFogDistanceCurveShape", "1"},
            {"m_fFogRangeNear", "0"},        {"m_fFogRangeFar", "10000"},   {"m_fFogRangeCurve", "1"},
            {"m_fFogDistance", "10000"},     {"m_fFogDensityDistance", "0"}, {"m_fFogDensityHeight", "0"},
            {"m_fFogCameraInfluence", "0"},  {"m_vFogHorizonColor", "1,1,1,1"}, {"m_vFogNearColor", "1,1,1,1"},
            {"m_fFogColorCurveShape", "1"},  {"m_fFogGlowSize", "0"},       {"m_vSunInnerColor", "1,1,1,1"},
            {"m_vSunOuterColor", "1,1,1,1"}, {"m_fSunColorCurveShape", "1"}, {"m_fSunGlowSize", "0"},
            {"m_bBluuActive", "FALSE"},      {"m_vBluuColorSun", "1,1,1,1"}, {"m_vBluuColorBack", "0,0,0,1"},
            {"m_iBluuStepMode", "0"},        {"m_fBluuBlurPasses", "1"},    {"m_fBluuFarFadeOffPow", "1"},
            {"m_fBluuNearFadeOffPow", "1"},  {"m_vTintColor", "1,1,1,1"},   {"m_fTintPow", "1"},
            {"m_fTintBias", "0"},            {"m_fDebugShowFogDensity", "FALSE"}};
        return s_Variables;
    }
};
