// The scene's light sources: a key the scene gives it, a type (3: directional), a direction,
// and the spot/directional shadow-map component it may carry (cascades with a depth bias and a
// range each). The engine keeps every light made until the scene is unloaded. Main thread only.
#pragma once

#include <memory>
#include <string>

// The shadow map of a spot or directional light, split into cascades by distance from the
// camera; each cascade has its depth bias and the distance (world units) it reaches to.
class VTextureObject;

class VShadowMapComponentSpotDirectional
{
public:
    static constexpr int MAX_CASCADES = 4;

    int GetCascadeCount() const { return MAX_CASCADES; }
    // An index outside 0 .. MAX_CASCADES - 1 changes nothing: false.
    bool SetCascadeBias(int iCascade, float fBias);
    float GetCascadeBias(int iCascade) const;
    bool SetCascadeRange(int iCascade, float fRange);
    float GetCascadeRange(int iCascade) const;
    // The depth texture the light's shadow map is drawn into (made on first request, kept by
    // the texture manager).
    VTextureObject* GetShadowTexture() const;

private:
    float m_afBias[MAX_CASCADES] = {0.0f, 0.0f, 0.0f, 0.0f};
    float m_afRange[MAX_CASCADES] = {0.0f, 0.0f, 0.0f, 0.0f};
};

class VisLightSource_cl
{
public:
    static constexpr int LIGHT_TYPE_DIRECTIONAL = 3;

    VisLightSource_cl(int iType, const float afDirection[3]);

    int GetType() const { return m_iType; }
    void SetKey(const char* szKey) { m_sKey = szKey ? szKey : ""; }
    const std::string& GetKey() const { return m_sKey; }
    void SetDirection(const float afDirection[3]);
    const float* GetDirection() const { return m_afDirection; }

    // The shadow-map component: true gives the light one (a new one, cascades at 0, when it had
    // none), false removes it.
    void SetShadowComponent(bool bPresent);
    bool HasShadowComponent() const { return m_pShadowComponent != nullptr; }
    // A corona drawn where the light stands (none at first); how visible it is in a view is
    // the view's (VisRenderContext_cl::GetCoronaVisibility).
    void SetCorona(bool bCorona) { m_bCorona = bCorona; }
    bool HasCorona() const { return m_bCorona; }
    // The light's shadow-map component, or null.
    VShadowMapComponentSpotDirectional* GetShadowMapComponent() const { return m_pShadowComponent.get(); }

    // A new light owned by the engine.
    static VisLightSource_cl* CreateLight(int iType, const float afDirection[3]);
    static int GetLightCount();
    static VisLightSource_cl* GetLight(int iIndex);
    // The first light with that key, or null.
    static VisLightSource_cl* SearchLight(const char* szKey);
    static void RemoveAllLights();

private:
    bool m_bCorona = false;
    int m_iType;
    std::string m_sKey;
    float m_afDirection[3];
    std::unique_ptr<VShadowMapComponentSpotDirectional> m_pShadowComponent;
};
