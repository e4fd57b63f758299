// The engine layer's own plug-in of the 3D engine. Initialising it registers the engine
// layer's module and the classes of its editor objects (NativeOrvex_*.h) with the engine's
// type system, registers the engine layer's 3D objects (entities, cameras and the camera
// manager) with the frame, and creates the six containers in which the editor objects of a
// loaded scene register by kind; the world empties them (ClearEditorContainers) when it
// unloads a scene. Every editor object alive is also in the plug-in's list of editor objects.
//
// When the engine layer runs in a host without the engine-layer application (the stand-alone
// flag, SOrvexFrameFlags::m_bStandAlone, is still set when the plug-in initialises), the
// plug-in creates the engine object and a viewport camera itself, and destroys them when it is
// de-initialised. The application clears the flag before it initialises its plug-ins.
//
// One instance per process. The program's entry hands it to the application
// (RegisterOrvexEnginePlugin) before the application runs; the classes are registered by
// explicit calls from the initialisation, not by static initialisers that a linker may drop.
// Main thread only.
#pragma once

#include "OrvexEngine/EnginePlugin/EditorObjectsContainer.h"
#include "Platform/Vision/VisPlugin.h"

class CCamera;
class CEntity3D;
class CNativeOrvex_EditorObject;
class CObject3D;
class CPath3D;
class CStaticObject3D;
class CText3D;
class OrvexNamedAabb3d;
class VModule;

class OrvexEnginePlugin_cl : public IVisPlugin_cl
{
public:
    static constexpr const char* PLUGIN_NAME = "OrvexEnginePlugin";
    // Room for the editor objects of a large scene; the list grows beyond it.
    static constexpr int EDITOR_OBJECT_LIST_CAPACITY = 547;

    OrvexEnginePlugin_cl() = default;
    ~OrvexEnginePlugin_cl() override;

    void OnInitEnginePlugin() override;
    void OnDeInitEnginePlugin() override;
    // "OrvexEnginePlugin"
    const char* GetPluginName() override { return PLUGIN_NAME; }

    // The containers, in this order; null while the plug-in is not initialised.
    TEditorObjectsContainer<CEntity3D>* GetEntity3DContainer() const { return m_pEntity3DContainer; }
    TEditorObjectsContainer<CObject3D>* GetObject3DContainer() const { return m_pObject3DContainer; }
    TEditorObjectsContainer<CText3D>* GetText3DContainer() const { return m_pText3DContainer; }
    TEditorObjectsContainer<CStaticObject3D>* GetStaticObject3DContainer() const { return m_pStaticObject3DContainer; }
    TEditorObjectsContainer<CPath3D>* GetPath3DContainer() const { return m_pPath3DContainer; }
    TEditorObjectsContainer<OrvexNamedAabb3d>* GetBoxContainer() const { return m_pBoxContainer; }

    // Deletes every editor object registered in the six containers, container by container in
    // the order above, each in list order, and empties them.
    void ClearEditorContainers();

    // Every editor object alive, in no particular order (a removal moves the last one into
    // the freed place).
    int GetEditorObjectsCount() const { return m_vEditorObjects.GetCount(); }
    CNativeOrvex_EditorObject* GetEditorObject(int iIndex) const;
    // Called by every editor object's constructor and destructor.
    void AddEditorObject(CNativeOrvex_EditorObject* pEditorObject);
    void RemoveEditorObject(CNativeOrvex_EditorObject* pEditorObject);

    // The camera the plug-in created when it started stand-alone, or null.
    CCamera* GetStandAloneCamera() const { return m_pStandAloneCamera; }

    // The module of the engine layer's classes.
    static VModule* GetModule();
    // Registers the classes of the engine layer's editor objects with the engine's type system.
    static void RegisterEditorObjectTypes();

private:
    void CreateContainers();
    void DeleteContainers();
    void StartStandAlone();
    void StopStandAlone();

    TEditorObjectsContainer<CEntity3D>* m_pEntity3DContainer = nullptr;
    TEditorObjectsContainer<CObject3D>* m_pObject3DContainer = nullptr;
    TEditorObjectsContainer<CText3D>* m_pText3DContainer = nullptr;
    TEditorObjectsContainer<CStaticObject3D>* m_pStaticObject3DContainer = nullptr;
    TEditorObjectsContainer<CPath3D>* m_pPath3DContainer = nullptr;
    TEditorObjectsContainer<OrvexNamedAabb3d>* m_pBoxContainer = nullptr;
    CVectorSimple<CNativeOrvex_EditorObject*> m_vEditorObjects{EDITOR_OBJECT_LIST_CAPACITY, 1.5f}; // not owned
    bool m_bStartedStandAlone = false;
    CCamera* m_pStandAloneCamera = nullptr; // owned while started stand-alone
};

// The plug-in of the process.
OrvexEnginePlugin_cl* GetOrvexEnginePlugin();

// Hands the plug-in to the engine-layer application, which initialises it during start-up.
void RegisterOrvexEnginePlugin();
