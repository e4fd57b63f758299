#include "Platform/Vision/VisCallback.h"

#include <algorithm>

void VisCallback_cl::RegisterCallback(IVisCallbackHandler_cl* pHandler)
{
    if (!pHandler)
        return;
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    for (const SEntry& entry : m_Entries)
        if (entry.m_pHandler == pHandler)
            return;
    const SEntry entry{pHandler, pHandler->GetCallbackSortingKey(this), m_uNextRegistration++};
    // After every entry with a key not above the new one: equal keys keep registration order.
    auto it = std::upper_bound(m_Entries.begin(), m_Entries.end(), entry,
                               [](const SEntry& a, const SEntry& b) { return a.m_iSortingKey < b.m_iSortingKey; });
    m_Entries.insert(it, entry);
}

void VisCallback_cl::DeregisterCallback(IVisCallbackHandler_cl* pHandler)
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    m_Entries.erase(std::remove_if(m_Entries.begin(), m_Entries.end(),
                                   [pHandler](const SEntry& entry) { return entry.m_pHandler == pHandler; }),
                    m_Entries.end());
}

bool VisCallback_cl::IsRegistered(IVisCallbackHandler_cl* pHandler) const
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    for (const SEntry& entry : m_Entries)
        if (entry.m_pHandler == pHandler)
            return true;
    return false;
}

int VisCallback_cl::GetCallbackCount() const
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    return static_cast<int>(m_Entries.size());
}

bool VisCallback_cl::IsStillRegistered(const SEntry& entry) const
{
    for (const SEntry& current : m_Entries)
        if (current.m_uRegistration == entry.m_uRegistration)
            return true;
    return false;
}

void VisCallback_cl::TriggerCallbacks(IVisCallbackDataObject_cl* pData)
{
    if (m_ePhase != VIS_PHASE_NONE)
        VisRecordFramePhase(m_ePhase);
    IVisCallbackDataObject_cl plainData(this);
    IVisCallbackDataObject_cl* pSent = pData ? pData : &plainData;

    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    // The handlers of this trigger are those registered when it started; each is skipped
    // once it has been deregistered by an earlier handler.
    const std::vector<SEntry> snapshot = m_Entries;
    for (const SEntry& entry : snapshot)
    {
        if (IsStillRegistered(entry))
            entry.m_pHandler->OnHandleCallback(pSent);
    }
}
