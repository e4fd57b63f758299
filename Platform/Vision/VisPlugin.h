// Engine plug-ins, loaded by name. The engine knows the plug-ins it ships with
// ("VisionEnginePlugin", "vPhysX", "Speedtree5EnginePlugin"); other libraries may register
// theirs. Loading initialises a plug-in once; unloading de-initialises the loaded plug-ins
// in reverse order. Names match without regard to case. Main thread only.
#pragma once

#include <string>
#include <vector>

class IVisPlugin_cl
{
public:
    virtual ~IVisPlugin_cl() = default;
    virtual void OnInitEnginePlugin() = 0;
    virtual void OnDeInitEnginePlugin() = 0;
    virtual const char* GetPluginName() = 0;

    // Initialises the plug-in (once) and adds it to the loaded plug-ins, without a lookup
    // by name: for a plug-in that is part of the program itself.
    void InitEnginePlugin();
    // De-initialises it and removes it from the loaded plug-ins (nothing when not loaded).
    void DeInitEnginePlugin();
    // Initialised and not de-initialised since.
    bool IsInitialized() const;
};

class VisPluginManager_cl
{
public:
    // Makes a plug-in loadable by its name, replacing one of the same name; not owned.
    void RegisterPlugin(IVisPlugin_cl* pPlugin);
    // Loads (initialises) the plug-in of that name; true when it is loaded. An unknown name
    // is reported and fails.
    bool LoadEnginePlugin(const char* szName);
    bool IsLoaded(const char* szName) const;
    IVisPlugin_cl* GetRegisteredPlugin(const char* szName) const;
    // De-initialises every loaded plug-in, the last loaded first.
    void UnloadAllEnginePlugins();
    int GetLoadedPluginCount() const;

private:
    friend class IVisPlugin_cl;
    friend class VisionTestAccess;

    void EnsureBuiltIns();
    void Init(IVisPlugin_cl* pPlugin);
    void DeInit(IVisPlugin_cl* pPlugin);

    bool m_bBuiltInsRegistered = false;
    std::vector<IVisPlugin_cl*> m_Registered;
    std::vector<IVisPlugin_cl*> m_Loaded; // in loading order
    std::vector<std::string> m_FailingNames; // test access: loads of these names fail
};

namespace Vision
{
extern VisPluginManager_cl Plugins;
}
