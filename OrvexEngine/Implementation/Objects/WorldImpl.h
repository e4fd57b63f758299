// The implementation of CWorld (OrvexEngine/Interface/Objects/World.h) over the 3D engine's
// scene loader. Binding screen 0: the renderer nodes 1 to 16 are searched in order, and the
// contexts of each node in order, for the first context that renders and has the priority
// SCENE_CONTEXT_PRIORITY; without one the engine's main render context is taken.
#pragma once

#include "OrvexEngine/Interface/Objects/World.h"
#include "OrvexEngine/Interface/Useful/OrvexString.h"
#include "Platform/Vision/Scene/VisSceneLoader.h"

class VisRenderContext_cl;

class CWorldImpl : public IWorldInterface, public TImplementation<CWorld, CBaseImpl>
{
public:
    // The render priority of the context a scene draws its 3D view with.
    static constexpr float SCENE_CONTEXT_PRIORITY = 1000000.0f;
    // ms, the wait between two ticks of a load that takes several.
    static constexpr unsigned int LOAD_TICK_SLEEP_MS = 10;

    CWorldImpl(CWorld* pFace, CBaseFace::SFaceData* pFaceData);
    // When a scene is loaded: this implementation's UnloadScene, then the loader's unload step.
    ~CWorldImpl() override;

    void LoadScene(const char* szFileName, int32_t iKeep) override;
    void UnloadScene() override;

    bool IsSceneLoaded() const { return m_bSceneLoaded; }
    // What empties the engine layer's editor-object containers when a scene is unloaded: the
    // engine layer's plug-in gives it at start-up (null: nothing is emptied).
    using EditorContainersClearer = void (*)();
    static void SetEditorContainersClearer(EditorContainersClearer pfnClearer);
    // The context screen 0 should draw with (see above).
    static VisRenderContext_cl* FindSceneRenderContext();
    // Binds screen 0's render context to it; nothing without an engine object or screen 0.
    static void BindMainRenderContext();

private:
    bool m_bSceneLoaded = false;
    VSceneLoader m_Loader;
    OrvexString m_sSceneName; // left empty
};
