// The scene's light sources: a key the scene gives it, a type (3: directional), a direction,
// and whether it carries a spot/directional shadow-map component. The engine keeps every light
// made until the scene is unloaded. Main thread only.
#pragma once

#include <memory>
#include <string>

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

    // The shadow-map component (present or not).
    void SetShadowComponent(bool bPresent) { m_bShadowComponent = bPresent; }
    bool HasShadowComponent() const { return m_bShadowComponent; }

    // A new light owned by the engine.
    static VisLightSource_cl* CreateLight(int iType, const float afDirection[3]);
    static int GetLightCount();
    static VisLightSource_cl* GetLight(int iIndex);
    // The first light with that key, or null.
    static VisLightSource_cl* SearchLight(const char* szKey);
    static void RemoveAllLights();

private:
    int m_iType;
    std::string m_sKey;
    float m_afDirection[3];
    bool m_bShadowComponent = false;
};
