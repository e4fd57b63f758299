// Resources of the 3D engine: textures, meshes and the other files the engine loads once and
// shares. A resource is reference counted (VRefCounter); its resource manager holds one
// reference to each resource it knows, so a resource stays loaded after its last user lets
// go until the manager purges it (PurgeUnusedResources, which the engine runs when a scene is
// unloaded). Resources are found by name: for a file, the path inside the data roots with
// '\' or '/' and matched without regard to case, so "Models\Plane.model" and
// "models/plane.MODEL" are one resource.
//
// Managers are reached by name through Vision::ResourceSystem ("Textures", "Static/Dynamic
// Meshes", "Fonts"); each is locked, so resources may be looked up from any thread, while loading and
// drawing happen on the main thread.
#pragma once

#include "Platform/Vision/VRefCounter.h"
#include "Platform/Vision/VisCallback.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

class VisResourceManager_cl;

// Resource flag bits. Only VRESOURCEFLAG_FROM_FILE means something to the engine; the other
// bits are kept as they are set, for the program's own bookkeeping.
enum VResourceFlag_e : uint32_t
{
    VRESOURCEFLAG_FROM_FILE = 0x100, // loaded from a file of the data roots
};

class VManagedResource : public VRefCounter
{
public:
    explicit VManagedResource(const char* szName);
    ~VManagedResource() override;

    // The name it was loaded or created under, as given.
    const std::string& GetFilename() const { return m_sName; }
    // The name its manager finds it by (see VisResourceManager_cl::MakeKey).
    const std::string& GetKey() const { return m_sKey; }
    VisResourceManager_cl* GetParentManager() const { return m_pManager; }

    uint32_t GetResourceFlags() const { return m_uFlags.load(); }
    void SetResourceFlag(uint32_t uFlag) { m_uFlags.fetch_or(uFlag); }
    void RemoveResourceFlag(uint32_t uFlag) { m_uFlags.fetch_and(~uFlag); }

    // Marks the resource as used in this frame (the engine's frame counter).
    void UpdateTimeStamp();
    unsigned int GetLastTimeUsed() const { return m_uLastUsedFrame.load(); }
    // Resources are loaded when they are made; a resource whose file failed is never handed
    // out, so there is nothing left to load.
    bool IsLoaded() const { return true; }
    void EnsureLoaded() {}

    // bytes the resource takes in memory (its pixels, its geometry); 0 for a kind that does
    // not say.
    virtual int64_t GetMemoryUsage() const { return 0; }

    // Resources of every kind alive in the process (held by a manager or by a user).
    static int GetLiveResourceCount();

private:
    friend class VisResourceManager_cl;

    std::string m_sName;
    std::string m_sKey;
    VisResourceManager_cl* m_pManager = nullptr;
    std::atomic<uint32_t> m_uFlags{0};
    std::atomic<unsigned int> m_uLastUsedFrame{0};
};

// What a resource manager's callback hands its handlers: the resource and what happened to it
// (ACTION_LOADED: loaded or made, and now the manager's).
class VisResourceDataObject_cl : public IVisCallbackDataObject_cl
{
public:
    static constexpr int ACTION_LOADED = 16;
    VisResourceDataObject_cl(VisCallback_cl* pSender, VManagedResource* pResource, int iAction)
        : IVisCallbackDataObject_cl(pSender), m_pResource(pResource), m_iAction(iAction)
    {
    }
    VManagedResource* m_pResource;
    int m_iAction;
};

class VisResourceManager_cl
{
public:
    explicit VisResourceManager_cl(const char* szName) : m_sName(szName) {}
    VisResourceManager_cl(const VisResourceManager_cl&) = delete;
    VisResourceManager_cl& operator=(const VisResourceManager_cl&) = delete;

    const std::string& GetManagerName() const { return m_sName; }

    // The name a resource is found by: a path inside the data roots normalised to lower-case
    // components joined with '/'; any other name (a created texture's) in lower case. False
    // for a path that leaves the data roots.
    static bool MakeKey(const char* szName, bool bIsPath, std::string& sKey);

    // Takes a counted reference to the resource and makes it findable under its key
    // (replacing nothing: the caller looks up first); then OnResourceChanged fires with the
    // resource and ACTION_LOADED, on the adding thread and outside the manager's lock.
    void AddResource(VManagedResource* pResource, const std::string& sKey);
    // The resource of that key, or null.
    VManagedResource* FindResourceByKey(const std::string& sKey) const;
    // Lets go of the resource: it is no longer found (it lives on while held elsewhere).
    void RemoveResource(VManagedResource* pResource);
    int GetResourceCount() const;
    // bytes, the memory every resource of the manager takes (VManagedResource::GetMemoryUsage).
    int64_t GetMemoryUsage() const;
    // The resource at that index (adding order, changed by purges), or null.
    VManagedResource* GetResourceByIndex(int iIndex) const;
    // Lets go of every resource that nobody but the manager holds; returns how many.
    int PurgeUnusedResources();
    // Lets go of every resource (those held elsewhere live on, outside the manager).
    void RemoveAllResources();

    VisCallback_cl OnResourceChanged;

private:
    std::string m_sName;
    mutable std::recursive_mutex m_Mutex;
    std::vector<VSmartPtr<VManagedResource>> m_Resources;
};

// The engine's resource managers, by name.
class VisResourceSystem_cl
{
public:
    // The manager of that name ("Textures", "Static/Dynamic Meshes", "Fonts"), or null.
    VisResourceManager_cl* GetResourceManagerByName(const char* szName);
    int GetResourceManagerCount() const;
    VisResourceManager_cl* GetResourceManagerByIndex(int iIndex);
    // Purges every manager; returns how many resources went.
    int PurgeAllResources();

private:
    friend class VisionTestAccess;
    // Empties every manager (test access).
    void RemoveAllResources();
};

// The text of the last resource load that failed on this thread ("" when none did): what
// was wrong with the file, for callers that report it in their own terms.
const char* VisGetLastResourceError();
void VisSetLastResourceError(const std::string& sText);

namespace Vision
{
extern VisResourceSystem_cl ResourceSystem;
}
