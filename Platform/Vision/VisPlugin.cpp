/*
 * Keeps two lists of plug-ins: those that can be loaded by name and those now loaded, in loading
 * order. Loading by name finds the registered plug-in and passes it to Init, which
 * InitEnginePlugin reaches directly without registration. The built-in plug-ins are added on first
 * need, so the methods that register or look up by name call EnsureBuiltIns first. The lists hold
 * plain pointers, so a plug-in must outlive its entries in them.
 */
#include "Platform/Vision/VisPlugin.h"

#include "Platform/Vision/VisError.h"
#include "Platform/Vision/VisFilePath.h"

#include <algorithm>

VisPluginManager_cl Vision::Plugins;

namespace
{
// A plug-in the engine ships with. The headless engine needs nothing of them but that they
// load; libraries that stand in for one register their own under the same name.
class VBuiltInPlugin_cl : public IVisPlugin_cl
{
public:
    explicit VBuiltInPlugin_cl(const char* szName) : m_szName(szName) {}
    void OnInitEnginePlugin() override {}
    void OnDeInitEnginePlugin() override {}
    const char* GetPluginName() override { return m_szName; }

private:
    // The pointer is kept, not the text, so the name must live as long as the plug-in; the string
    // literals below do.
    const char* m_szName;
};

VBuiltInPlugin_cl s_VisionEnginePlugin("VisionEnginePlugin");
VBuiltInPlugin_cl s_PhysXPlugin("vPhysX");
VBuiltInPlugin_cl s_SpeedTreePlugin("Speedtree5EnginePlugin");

// False when either name is null, so a null name matches no plug-in.
bool SameName(IVisPlugin_cl* pPlugin, const char* szName)
{
    const char* szPluginName = pPlugin->GetPluginName();
    return szPluginName && szName && VisFilePath::EqualsNoCase(szPluginName, szName);
}
} // namespace

void IVisPlugin_cl::InitEnginePlugin() { Vision::Plugins.Init(this); }

void IVisPlugin_cl::DeInitEnginePlugin() { Vision::Plugins.DeInit(this); }

bool IVisPlugin_cl::IsInitialized() const
{
    const std::vector<IVisPlugin_cl*>& loaded = Vision::Plugins.m_Loaded;
    // Compares the object, not its name: another plug-in of the same name being loaded does not
    // count.
    return std::find(loaded.begin(), loaded.end(), this) != loaded.end();
}

void VisPluginManager_cl::EnsureBuiltIns()
{
    if (m_bBuiltInsRegistered)
        return;
    // The flag makes this a one-time step; a second insertion would put the built-ins back in
    // front of their replacements, and lookups take the first match.
    m_bBuiltInsRegistered = true;
    // Registered before anything else so that a library's own plug-in of the same name replaces it.
    m_Registered.insert(m_Registered.begin(), {&s_VisionEnginePlugin, &s_PhysXPlugin, &s_SpeedTreePlugin});
}

void VisPluginManager_cl::RegisterPlugin(IVisPlugin_cl* pPlugin)
{
    if (!pPlugin || !pPlugin->GetPluginName())
        return;
    EnsureBuiltIns();
    for (IVisPlugin_cl*& pRegistered : m_Registered)
    {
        if (SameName(pRegistered, pPlugin->GetPluginName()))
        {
            // The replacement takes over the slot in the registered list; the loaded list is not
            // touched.
            pRegistered = pPlugin;
            return;
        }
    }
    m_Registered.push_back(pPlugin);
}

bool VisPluginManager_cl::LoadEnginePlugin(const char* szName)
{
    EnsureBuiltIns();
    for (const std::string& sFailing : m_FailingNames)
    {
        if (szName && VisFilePath::EqualsNoCase(sFailing, szName))
        {
            Vision::Error.Warning("VisPluginManager_cl::LoadEnginePlugin: plug-in '%s' could not be loaded", szName);
            return false;
        }
    }
    IVisPlugin_cl* pPlugin = GetRegisteredPlugin(szName);
    if (!pPlugin)
    {
        Vision::Error.Warning("VisPluginManager_cl::LoadEnginePlugin: there is no plug-in '%s'", szName ? szName : "");
        return false;
    }
    Init(pPlugin);
    return true;
}

bool VisPluginManager_cl::IsLoaded(const char* szName) const
{
    for (IVisPlugin_cl* pPlugin : m_Loaded)
        if (SameName(pPlugin, szName))
            return true;
    return false;
}

IVisPlugin_cl* VisPluginManager_cl::GetRegisteredPlugin(const char* szName) const
{
    // The lookup is const for its callers, yet it may be the first use of the manager and so has
    // to fill in the built-ins.
    const_cast<VisPluginManager_cl*>(this)->EnsureBuiltIns();
    for (IVisPlugin_cl* pPlugin : m_Registered)
        if (SameName(pPlugin, szName))
            return pPlugin;
    return nullptr;
}

void VisPluginManager_cl::UnloadAllEnginePlugins()
{
    // The list is read afresh on each round and the entry is removed before its callback, so the
    // loop stays valid when a callback unloads further plug-ins.
    while (!m_Loaded.empty())
    {
        IVisPlugin_cl* pPlugin = m_Loaded.back();
        m_Loaded.pop_back();
        pPlugin->OnDeInitEnginePlugin();
    }
}

int VisPluginManager_cl::GetLoadedPluginCount() const { return static_cast<int>(m_Loaded.size()); }

void VisPluginManager_cl::Init(IVisPlugin_cl* pPlugin)
{
    if (std::find(m_Loaded.begin(), m_Loaded.end(), pPlugin) != m_Loaded.end())
        return;
    // Listed before the callback runs, so a plug-in that initialises itself again from there
    // returns at the check above. If A loads B in its callback, the order is A, B, and unloading
    // takes B first.
    m_Loaded.push_back(pPlugin);
    pPlugin->OnInitEnginePlugin();
}

void VisPluginManager_cl::DeInit(IVisPlugin_cl* pPlugin)
{
    auto it = std::find(m_Loaded.begin(), m_Loaded.end(), pPlugin);
    if (it == m_Loaded.end())
        return;
    // Removed before the callback, so a nested call finds nothing to do and the callback runs once
    // for each initialisation.
    m_Loaded.erase(it);
    pPlugin->OnDeInitEnginePlugin();
}
