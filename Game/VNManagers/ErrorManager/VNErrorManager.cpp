#include "Game/VNManagers/ErrorManager/VNErrorManager.h"

#include "Platform/Vision/VisError.h"

#include <algorithm>

CVNErrorManager::CVNErrorManager()
{
    m_Filters.reserve(5);
    Vision::Error.AddCallback(&CVNErrorManager::EngineErrorRelay, this);
}

CVNErrorManager::~CVNErrorManager() { Vision::Error.RemoveCallback(&CVNErrorManager::EngineErrorRelay, this); }

void CVNErrorManager::AddFilter(IBaseFilter* pFilter)
{
    if (!pFilter)
        return;
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    m_Filters.push_back(pFilter);
}

void CVNErrorManager::RemoveFilter(IBaseFilter* pFilter)
{
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    m_Filters.erase(std::remove(m_Filters.begin(), m_Filters.end(), pFilter), m_Filters.end());
}

int CVNErrorManager::GetFilterCount() const
{
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    return static_cast<int>(m_Filters.size());
}

IBaseFilter* CVNErrorManager::GetFilter(int iIndex) const
{
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    return m_Filters[static_cast<size_t>(iIndex)];
}

int CVNErrorManager::EngineErrorRelay(const char* szMessage, VisMessageType_e eType, void* pUserData)
{
    if (!pUserData)
        return 1;
    const CVNErrorManager* pManager = static_cast<const CVNErrorManager*>(pUserData);
    int iKind = 2;
    switch (static_cast<int>(eType))
    {
    case 0:
        iKind = 0;
        break;
    case 1:
        iKind = 1;
        break;
    default: // 2, and any type the engine may add: an error
        iKind = 2;
        break;
    }
    const char* szText = szMessage ? szMessage : "";
    // The filters of the list as the message came, each called while it is still in the list: a
    // filter may remove itself or another one from inside its call (a filter removed before its
    // turn is not called), and one added meanwhile sees the next message.
    std::lock_guard<std::recursive_mutex> lock(pManager->m_Lock);
    const std::vector<IBaseFilter*> vFilters = pManager->m_Filters;
    for (IBaseFilter* pFilter : vFilters)
    {
        const std::vector<IBaseFilter*>& vNow = pManager->m_Filters;
        if (std::find(vNow.begin(), vNow.end(), pFilter) != vNow.end())
            pFilter->OnMessage(szText, iKind);
    }
    return 1;
}
