#include "OrvexEngine/Interface/Managers/InterfaceManager/OrvexInterfaceManager.h"

COrvexInterfaceManager::COrvexInterfaceManager(int32_t iWidth, int32_t iHeight)
    : m_iReferenceWidth(iWidth), m_iReferenceHeight(iHeight)
{
}

COrvexInterfaceManager::~COrvexInterfaceManager() = default;

void COrvexInterfaceManager::Update() {}
