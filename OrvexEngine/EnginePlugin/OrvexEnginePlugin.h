// The engine layer's own plug-in of the 3D engine. The engine-layer application initialises
// it at start-up, right after the engine's "VisionEnginePlugin": it then registers the engine
// layer's 3D objects (entities, cameras and the camera manager, which is a camera) with the
// frame, which copies the cameras of the viewports into the renderer nodes and pushes moved
// entities into their engine objects, and it gives the world the emptying of its editor-object
// containers (the editor objects scene files bring; none are kept in this form yet).
// De-initialising takes them away again.
//
// One instance per process. The program's entry hands it to the application
// (RegisterOrvexEnginePlugin) before the application runs: an explicit call, not a static
// initialiser that a linker may drop. Main thread only.
#pragma once

#include "Platform/Vision/VisPlugin.h"

class OrvexEnginePlugin_cl : public IVisPlugin_cl
{
public:
    OrvexEnginePlugin_cl() = default;
    ~OrvexEnginePlugin_cl() override = default;

    void OnInitEnginePlugin() override;
    void OnDeInitEnginePlugin() override;
    // "OrvexEnginePlugin"
    const char* GetPluginName() override { return PLUGIN_NAME; }

    static constexpr const char* PLUGIN_NAME = "OrvexEnginePlugin";

    // Deletes every editor object of the containers and empties them; the world calls it when
    // it unloads a scene. No container is kept yet.
    void ClearEditorContainers() {}
};

// The plug-in of the process.
OrvexEnginePlugin_cl* GetOrvexEnginePlugin();

// Hands the plug-in to the engine-layer application, which initialises it during start-up.
void RegisterOrvexEnginePlugin();
