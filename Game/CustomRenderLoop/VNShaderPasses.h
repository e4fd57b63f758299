// The two shader-pass classes that feed the mission's lighting to the shaders of buildings and
// of the game's other custom-lit objects. The engine makes them by class name when a shader
// library's pass names one of them (they are registered with its type system when the game's
// engine plug-in starts); the game never makes them itself.
//
// Each pass uploads the lighting of the current scene's configuration record once: at the
// first scene update after it is made, and again at the first scene update after each
// completed scene load; a scene whose custom lighting is off (or no scene with a
// configuration record) leaves the constants as they were. Inside the scene editor the
// constants are uploaded at every scene update. Main thread only.
#pragma once

#include "Platform/Vision/Resources/VisMesh.h"

#include <cstdint>
#include <string>
#include "Platform/Vision/VisCallback.h"
#include "Platform/Vision/VisMath.h"

struct SSceneConfig;

class CVNLightingShaderPass : public VCompiledShaderPass
{
public:
    // Registers for the scene updates and the completed scene loads.
    CVNLightingShaderPass();
    ~CVNLightingShaderPass() override;

    // Whether the constants wait for their first upload.
    bool IsUploadPending() const { return m_bPending; }

    // What the process has made of the passes so far: building passes, custom passes, and
    // uploads of a scene's lighting (by either kind).
    struct SCounts
    {
        int32_t m_iBuildingPasses = 0;
        int32_t m_iCustomPasses = 0;
        int32_t m_iUploads = 0;
    };
    static SCounts GetCounts();
    // "N building and N custom lighting passes made, N uploads of the scene's light": the
    // passes made and the uploads since the counts given.
    static std::string DescribeSince(const SCounts& before);
    // Whether the next scene update uploads the constants.
    bool IsArmed() const;

    // Re-arms the pass when a scene has loaded (unless it never uploaded or runs in the
    // editor).
    class COnSceneUnloadCallbackHandler : public IVisCallbackHandler_cl
    {
    public:
        explicit COnSceneUnloadCallbackHandler(CVNLightingShaderPass* pPass) : m_pPass(pPass) {}
        void OnHandleCallback(IVisCallbackDataObject_cl* pData) override;

    private:
        CVNLightingShaderPass* m_pPass;
    };

protected:
    // Writes the pass's constants from the scene's record.
    virtual void UploadConstants(const SSceneConfig& scene) = 0;
    // Counts a pass made of the kind (the derived constructors).
    static void CountMade(bool bBuilding);

private:
    class CUpdateHandler : public IVisCallbackHandler_cl
    {
    public:
        explicit CUpdateHandler(CVNLightingShaderPass* pPass) : m_pPass(pPass) {}
        void OnHandleCallback(IVisCallbackDataObject_cl* pData) override;

    private:
        CVNLightingShaderPass* m_pPass;
    };

    void OnSceneUpdate();
    void OnSceneLoaded();

    CUpdateHandler m_UpdateHandler{this};
    COnSceneUnloadCallbackHandler m_SceneLoadedHandler{this};
    bool m_bPending = true;
};

// Buildings: the light direction, ambient and light colours of buildings, in both constant
// tables.
class CBuildingVNShaderPass : public CVNLightingShaderPass
{
public:
    CBuildingVNShaderPass() { CountMade(true); }
    const VType* GetTypeId() const override { return GetClassTypeId(); }
    static const VType* GetClassTypeId();

    // The building light's direction: the scene's as stored in the game; in the editor the
    // first sun glare's (else (0, 0.7, -0.7)), normalised (zero stays zero).
    static VisVector_cl GetLightDirection(const SSceneConfig& scene);

protected:
    void UploadConstants(const SSceneConfig& scene) override;
};

// The game's other custom-lit objects: the light direction as stored, the ambient, light and
// back-light colours, and the scene's environment cube map on the pass's "EnvMap" sampler.
class CCustomVNShaderPass : public CVNLightingShaderPass
{
public:
    CCustomVNShaderPass() { CountMade(false); }
    const VType* GetTypeId() const override { return GetClassTypeId(); }
    static const VType* GetClassTypeId();

protected:
    void UploadConstants(const SSceneConfig& scene) override;
};
