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
    if (pFilter)
        m_Filters.push_back(pFilter);
}

void CVNErrorManager::RemoveFilter(IBaseFilter* pFilter)
{
    m_Filters.erase(std::remove(m_Filters.begin(), m_Filters.end(), pFilter), m_Filters.end());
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
    for (IBaseFilter* pFilter : pManager->m_Filters)
        pFilter->OnMessage(szText, iKind);
    return 1;
}
