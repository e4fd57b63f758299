// What mission scripts change of the 3D engine's rendering of a mission: the first renderer
// node's near clip, the motion blur of each player's view, and the depth bias and range of the
// cascades of the "PlaneShadow" light's shadow map. Each answers whether it found what it
// changes; nothing is changed when it did not. Main thread only.
#pragma once

class CPostProcessMotionBlur;

class CScriptRenderSettings
{
public:
    // The renderer nodes a mission's views use.
    static constexpr int RENDERER_NODES = 4;
    // The light whose shadow map the planes cast.
    static constexpr const char* PLANE_SHADOW_LIGHT = "PlaneShadow";

    // What a shadow setting found.
    enum EShadowResult
    {
        SHADOW_SET = 0,
        SHADOW_NO_COMPONENT = 1, // no such light, or its shadow map was taken off for the quality
        SHADOW_NO_CASCADE = 2,   // the index names no cascade of the shadow map
    };

    // The first renderer node's near clip becomes fDistance (m), its far clip kept; false when
    // there is no first node.
    static bool SetNearClip(float fDistance);
    // Renderer node iNode's near and far clip become the two (m); false without that node.
    static bool SetClipPlanes(int iNode, float fNear, float fFar);
    // Renderer node iNode's near and far clip (m); false without that node.
    static bool GetClipPlanes(int iNode, float& fNear, float& fFar);
    // On each of the first RENDERER_NODES nodes that exists, the first motion-blur component
    // fades in or out over the fade time (at once for 0.01 s or less), drawing its object mask
    // when the second flag is set; how many were switched.
    static int SetMotionBlurActive(bool bOn, bool bSecond, float fFadeTime);
    // Whether the first node's first motion-blur component is switched (or fading) on; false
    // without one.
    static bool IsMotionBlurActive();
    // The first motion-blur component of renderer node iNode; null when the node or its blur
    // is missing.
    static CPostProcessMotionBlur* GetMotionBlurOfNode(int iNode);

    // The depth-of-field component of renderer node iNode: its three parameters (focus
    // distance, focus depth, blur radius), set together, and its active switch. Each answers
    // false (and changes nothing) when the node or its component is missing.
    static bool GetDepthOfFieldParams(int iNode, float (&afParams)[3]);
    static bool SetDepthOfFieldParams(int iNode, float fParam1, float fParam2, float fParam3);
    static bool SetDepthOfFieldActive(int iNode, bool bActive);
    static bool IsDepthOfFieldActive(int iNode);

    static EShadowResult SetPlaneShadowBias(int iCascade, float fBias);
    static EShadowResult SetPlaneShadowCascadeRange(int iCascade, float fRange);
    // The cascade's bias and range; false without the light's shadow map or the cascade.
    static bool GetPlaneShadowCascade(int iCascade, float& fBias, float& fRange);
};
