/*
 * Keeps the engine's shared resources in one locked list per manager and finds them by a
 * normalised lower-case key. A caller builds the key, looks it up and adds a resource only when
 * nothing is found; adding takes the manager's counted reference and then tells the callbacks.
 * From then on a reference count above one means that somebody else uses the resource, which is
 * the test purging rests on. Callbacks and the final release of removed resources run outside the
 * manager's mutex.
 */
#include "Platform/Vision/Resources/VisResource.h"

#include "Platform/Vision/VisFilePath.h"
#include "Platform/Vision/VisGame.h"

#include <algorithm>
#include <atomic>
#include <cctype>

VisResourceSystem_cl Vision::ResourceSystem;

namespace
{
std::atomic<int> g_iLiveResources{0};

// One text per thread, so a load that fails on one thread does not overwrite what another is about
// to report.
thread_local std::string t_sLastError;

// The managers the engine has, in the order the resource keeper walks them. Never destroyed:
// resources may be held by objects that outlive the statics.
const char* const MANAGER_NAMES[] = {"Textures", "Static/Dynamic Meshes", "Fonts"};
constexpr int MANAGER_COUNT = static_cast<int>(sizeof(MANAGER_NAMES) / sizeof(MANAGER_NAMES[0]));

// The array is built on the first call, which the language guarantees to happen once even with
// several threads, so it also works during static initialisation.
VisResourceManager_cl** Managers()
{
    static VisResourceManager_cl** s_ppManagers = [] {
        VisResourceManager_cl** ppManagers = new VisResourceManager_cl*[MANAGER_COUNT];
        for (int i = 0; i < MANAGER_COUNT; ++i)
            ppManagers[i] = new VisResourceManager_cl(MANAGER_NAMES[i]);
        return ppManagers;
    }();
    return s_ppManagers;
}

std::string ToLower(std::string sText)
{
    // The step through unsigned char is needed: std::tolower is undefined for negative values, and
    // a byte such as 0xE9 is -23 where char is signed.
    std::transform(sText.begin(), sText.end(), sText.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return sText;
}
} // namespace

VManagedResource::VManagedResource(const char* szName) : m_sName(szName ? szName : "") { ++g_iLiveResources; }

VManagedResource::~VManagedResource() { --g_iLiveResources; }

void VManagedResource::UpdateTimeStamp() { m_uLastUsedFrame = Vision::Game.GetFrameCounter(); }

int VManagedResource::GetLiveResourceCount() { return g_iLiveResources.load(); }

// Only paths are normalised; a created name keeps its separators, so "My\Tex" becomes "my\tex". On
// false sKey is left as it was.
bool VisResourceManager_cl::MakeKey(const char* szName, bool bIsPath, std::string& sKey)
{
    if (!szName)
        return false;
    if (!bIsPath)
    {
        sKey = ToLower(szName);
        return true;
    }
    std::vector<std::string> components;
    if (!VisFilePath::Normalize(szName, components))
        return false;
    sKey = ToLower(VisFilePath::Join(components));
    return true;
}

void VisResourceManager_cl::AddResource(VManagedResource* pResource, const std::string& sKey)
{
    if (!pResource)
        return;
    {
        // The lock ends with this block, before the callbacks, so a handler does not run with the
        // list locked.
        std::lock_guard<std::recursive_mutex> lock(m_Mutex);
        pResource->m_sKey = sKey;
        pResource->m_pManager = this;
        m_Resources.emplace_back(pResource);
    }
    // The data object lives on the stack: a handler may read it during the call but must not keep
    // its address.
    VisResourceDataObject_cl data(&OnResourceChanged, pResource, VisResourceDataObject_cl::ACTION_LOADED);
    OnResourceChanged.TriggerCallbacks(&data);
}

// A linear search in adding order, so the earlier of two resources with equal keys wins. The
// returned pointer carries no reference of its own.
VManagedResource* VisResourceManager_cl::FindResourceByKey(const std::string& sKey) const
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    for (const VSmartPtr<VManagedResource>& spResource : m_Resources)
        if (spResource->m_sKey == sKey)
            return spResource;
    return nullptr;
}

// A resource this manager does not hold is left alone, its manager pointer included.
void VisResourceManager_cl::RemoveResource(VManagedResource* pResource)
{
    VSmartPtr<VManagedResource> spRemoved;
    {
        std::lock_guard<std::recursive_mutex> lock(m_Mutex);
        for (auto it = m_Resources.begin(); it != m_Resources.end(); ++it)
        {
            if (it->GetPtr() != pResource)
                continue;
            spRemoved = *it;
            pResource->m_pManager = nullptr;
            m_Resources.erase(it);
            break;
        }
    }
    // The manager's reference goes outside the lock (a last reference deletes the resource).
}

int64_t VisResourceManager_cl::GetMemoryUsage() const
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    int64_t iBytes = 0;
    for (const VSmartPtr<VManagedResource>& spResource : m_Resources)
        iBytes += spResource->GetMemoryUsage();
    return iBytes;
}

int VisResourceManager_cl::GetResourceCount() const
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    return static_cast<int>(m_Resources.size());
}

VManagedResource* VisResourceManager_cl::GetResourceByIndex(int iIndex) const
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    if (iIndex < 0 || iIndex >= static_cast<int>(m_Resources.size()))
        return nullptr;
    return m_Resources[static_cast<size_t>(iIndex)];
}

int VisResourceManager_cl::PurgeUnusedResources()
{
    // A purged resource may hold others (a mesh its textures), which become unused in turn:
    // go round until a pass frees nothing. The manager's own references are dropped outside
    // the lock, so a resource's destructor can reach other managers.
    int iPurged = 0;
    for (;;)
    {
        std::vector<VSmartPtr<VManagedResource>> unused;
        {
            std::lock_guard<std::recursive_mutex> lock(m_Mutex);
            // A count of 1 is the manager's own reference. The stable partition keeps the adding
            // order of the resources that stay, which GetResourceByIndex exposes.
            auto it = std::stable_partition(m_Resources.begin(), m_Resources.end(),
                                            [](const VSmartPtr<VManagedResource>& sp) { return sp->GetRefCount() > 1; });
            for (auto itUnused = it; itUnused != m_Resources.end(); ++itUnused)
            {
                (*itUnused)->m_pManager = nullptr;
                unused.push_back(*itUnused);
            }
            m_Resources.erase(it, m_Resources.end());
        }
        if (unused.empty())
            return iPurged;
        // Counted before the vector goes out of scope and frees the resources. If A holds B in
        // this manager, the first pass frees A, the second B, the third finds nothing, and 2 is
        // returned.
        iPurged += static_cast<int>(unused.size());
    }
}

void VisResourceManager_cl::RemoveAllResources()
{
    std::vector<VSmartPtr<VManagedResource>> all;
    {
        std::lock_guard<std::recursive_mutex> lock(m_Mutex);
        // Swapping empties the list at once; the references are dropped when the local vector
        // dies, after the lock.
        all.swap(m_Resources);
        for (VSmartPtr<VManagedResource>& spResource : all)
            spResource->m_pManager = nullptr;
    }
}

// The name must match exactly, letter case included, unlike resource keys.
VisResourceManager_cl* VisResourceSystem_cl::GetResourceManagerByName(const char* szName)
{
    if (!szName)
        return nullptr;
    for (int i = 0; i < MANAGER_COUNT; ++i)
        if (Managers()[i]->GetManagerName() == szName)
            return Managers()[i];
    return nullptr;
}

int VisResourceSystem_cl::GetResourceManagerCount() const { return MANAGER_COUNT; }

VisResourceManager_cl* VisResourceSystem_cl::GetResourceManagerByIndex(int iIndex)
{
    if (iIndex < 0 || iIndex >= MANAGER_COUNT)
        return nullptr;
    return Managers()[iIndex];
}

int VisResourceSystem_cl::PurgeAllResources()
{
    // Fonts and meshes first: they hold textures.
    int iPurged = 0;
    // Walking backwards visits index 2 (fonts), 1 (meshes), then 0 (textures), so textures freed
    // by the first two go in the same call.
    for (int i = MANAGER_COUNT - 1; i >= 0; --i)
        iPurged += Managers()[i]->PurgeUnusedResources();
    return iPurged;
}

void VisResourceSystem_cl::RemoveAllResources()
{
    for (int i = MANAGER_COUNT - 1; i >= 0; --i)
        Managers()[i]->RemoveAllResources();
}

// The pointer refers to this thread's string and holds only until the next VisSetLastResourceError
// on the same thread.
const char* VisGetLastResourceError() { return t_sLastError.c_str(); }

void VisSetLastResourceError(const std::string& sText) { t_sLastError = sText; }
