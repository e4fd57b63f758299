// The game's post-processing components of a player's view: antialiasing, motion blur, the
// shadow renderer, camera dust and the scattering fog. Each is a class of the 3D engine's type
// system (a scene file can place it on a renderer node by its class name) and, but the
// antialiasing, has its editable variables in a variable list on its type record, made when the
// game's engine plug-in registers the classes (Game/VNEnginePlugin/EffectRegistration.h). The
// world adds and removes them by type as the graphics quality asks, and copies the
// scattering's and the motion blur's settings onto a split-screen player's view by name; their
// passes come with the game's visual effects, so for now each draws nothing.
#pragma once

#include "Platform/Vision/VisPostProcessing.h"

#include <cstddef>
#include <vector>

class VisBaseEntity_cl;

// The antialiasing of the main view at the highest quality: one full-screen pass. No variables.
class CAntialiasing : public VPostProcessingBaseComponent
{
public:
    const VType* GetTypeId() const override { return GetClassTypeId(); }
    static const VType* GetClassTypeId();
};

class CPostProcessMotionBlur : public VPostProcessingBaseComponent
{
public:
    const VType* GetTypeId() const override { return GetClassTypeId(); }
    static const VType* GetClassTypeId();
    // Adds the base component's variables and the blur's to the list.
    static void BuildVarList(VARIABLE_LIST* pList);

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

private:
    bool m_bSplitScreenShaders = false;
    int m_iShaderCreations = 0;
    std::vector<VisBaseEntity_cl*> m_BlurredObjects; // not owned; this frame's only
};

// The shadow map of the scene's "PlaneShadow" light laid over the view, tinted.
class CShadowRenderer : public VPostProcessingBaseComponent
{
public:
    const VType* GetTypeId() const override { return GetClassTypeId(); }
    static const VType* GetClassTypeId();
    static void BuildVarList(VARIABLE_LIST* pList);
};

// Dust on the lens lit around the sun, and two rotating sun flares.
class CPostProcessCameraDust : public VPostProcessingBaseComponent
{
public:
    const VType* GetTypeId() const override { return GetClassTypeId(); }
    static const VType* GetClassTypeId();
    static void BuildVarList(VARIABLE_LIST* pList);
};

// The scattering: height and distance fog, the sun's glow, the blurred light shafts ("Bluu")
// and a tint.
class CPostProcessScattering : public VPostProcessingBaseComponent
{
public:
    const VType* GetTypeId() const override { return GetClassTypeId(); }
    static const VType* GetClassTypeId();
    static void BuildVarList(VARIABLE_LIST* pList);

    // The two passes the game's render loop draws; whether each was drawn (not yet: the
    // shaders come with the scattering itself).
    bool DrawScatteringPass() { return false; }
    bool DrawGlowPass() { return false; }
};
