#include "Platform/Vision/VisCallback.h"

#include <algorithm>

void VisCallback_cl::InsertSorted(const SEntry& entry)
{
    // After every entry with a key not above the new one: equal keys keep registration order.
    auto it = std::upper_bound(m_Entries.begin(), m_Entries.end(), entry,
                               [](const SEntry& a, const SEntry& b) { return a.m_iSortingKey < b.m_iSortingKey; });
    m_Entries.insert(it, entry);
}

void VisCallback_cl::RegisterCallback(IVisCallbackHandler_cl* pHandler)
{
    if (!pHandler)
        return;
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    if (!m_Registered.insert(pHandler).second)
        return;
    const SEntry entry{pHandler, pHandler->GetCallbackSortingKey(this)};
    if (m_iFiring > 0)
        m_Added.push_back(entry);
    else
        InsertSorted(entry);
}

void VisCallback_cl::DeregisterCallback(IVisCallbackHandler_cl* pHandler)
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    if (!pHandler || m_Registered.erase(pHandler) == 0)
        return;
    const auto isHandler = [pHandler](const SEntry& entry) { return entry.m_pHandler == pHandler; };
    const auto itAdded = std::find_if(m_Added.begin(), m_Added.end(), isHandler);
    if (itAdded != m_Added.end())
    {
        m_Added.erase(itAdded);
        return;
    }
    const auto it = std::find_if(m_Entries.begin(), m_Entries.end(), isHandler);
    if (it == m_Entries.end())
        return;
    if (m_iFiring > 0)
    {
        // The firing loop walks the list by index: leave the place empty until it ends.
        it->m_pHandler = nullptr;
        m_bHasEmptyPlaces = true;
    }
    else
    {
        m_Entries.erase(it);
    }
}

bool VisCallback_cl::IsRegistered(IVisCallbackHandler_cl* pHandler) const
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    return pHandler && m_Registered.count(pHandler) != 0;
}

int VisCallback_cl::GetCallbackCount() const
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    return static_cast<int>(m_Registered.size());
}

void VisCallback_cl::Settle()
{
    if (m_bHasEmptyPlaces)
    {
        m_Entries.erase(std::remove_if(m_Entries.begin(), m_Entries.end(),
                                       [](const SEntry& entry) { return entry.m_pHandler == nullptr; }),
                        m_Entries.end());
        m_bHasEmptyPlaces = false;
    }
    for (const SEntry& entry : m_Added)
        InsertSorted(entry);
    m_Added.clear();
}

void VisCallback_cl::RemoveAllHandlers()
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    if (m_iFiring > 0)
    {
        for (SEntry& entry : m_Entries)
            entry.m_pHandler = nullptr;
        m_bHasEmptyPlaces = true;
    }
    else
    {
        m_Entries.clear();
    }
    m_Added.clear();
    m_Registered.clear();
}

void VisCallback_cl::TriggerCallbacks(IVisCallbackDataObject_cl* pData)
{
    if (m_ePhase != VIS_PHASE_NONE)
        VisRecordFramePhase(m_ePhase);
    IVisCallbackDataObject_cl plainData(this);
    IVisCallbackDataObject_cl* pSent = pData ? pData : &plainData;

    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    // The handlers of this trigger are those registered when it started: the list neither
    // grows nor shrinks while any trigger fires, and a handler deregistered by an earlier one
    // leaves an empty place that is skipped.
    struct SFiring
    {
        explicit SFiring(VisCallback_cl& callback) : m_Callback(callback) { ++m_Callback.m_iFiring; }
        // Also when a handler throws.
        ~SFiring()
        {
            if (--m_Callback.m_iFiring == 0)
                m_Callback.Settle();
        }
        VisCallback_cl& m_Callback;
    } firing(*this);
    const size_t uCount = m_Entries.size();
    for (size_t i = 0; i < uCount; ++i)
    {
        if (IVisCallbackHandler_cl* pHandler = m_Entries[i].m_pHandler)
            pHandler->OnHandleCallback(pSent);
    }
}
