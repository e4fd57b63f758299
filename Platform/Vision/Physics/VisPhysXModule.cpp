#include "Platform/Vision/Physics/VisPhysXModule.h"

#include <atomic>

namespace
{
std::atomic<int> g_iLiveProxies{0};
vPhysXModule* g_pInstance = nullptr;
} // namespace

vPhysXShapeProxy::vPhysXShapeProxy(const char* szName) : m_sName(szName ? szName : "") { ++g_iLiveProxies; }

vPhysXShapeProxy::~vPhysXShapeProxy() { --g_iLiveProxies; }

int vPhysXShapeProxy::GetLiveProxyCount() { return g_iLiveProxies.load(); }

vPhysXModule::vPhysXModule() { g_pInstance = this; }

vPhysXModule::~vPhysXModule()
{
    if (g_pInstance == this)
        g_pInstance = nullptr;
}

vPhysXModule* vPhysXModule::GetInstance() { return g_pInstance; }

void vPhysXModule::AddShapeProxy(vPhysXShapeProxy* pProxy)
{
    if (!pProxy)
        return;
    for (VSmartPtr<vPhysXShapeProxy>& spProxy : m_Proxies)
        if (spProxy->GetName() == pProxy->GetName())
        {
            spProxy = pProxy;
            return;
        }
    m_Proxies.emplace_back(pProxy);
}

void vPhysXModule::RemoveShapeProxy(const char* szName)
{
    const std::string sName = szName ? szName : "";
    for (auto it = m_Proxies.begin(); it != m_Proxies.end(); ++it)
        if ((*it)->GetName() == sName)
        {
            m_Proxies.erase(it);
            return;
        }
}

vPhysXShapeProxy* vPhysXModule::FindShapeProxy(const char* szName) const
{
    const std::string sName = szName ? szName : "";
    for (const VSmartPtr<vPhysXShapeProxy>& spProxy : m_Proxies)
        if (spProxy->GetName() == sName)
            return spProxy;
    return nullptr;
}

vPhysXShapeProxy* vPhysXModule::GetShapeProxy(int iIndex) const
{
    if (iIndex < 0 || iIndex >= GetShapeProxyCount())
        return nullptr;
    return m_Proxies[static_cast<size_t>(iIndex)];
}

void vPhysXModule::SetPhysicsTickCount(int iTicks, int iMaxSteps)
{
    m_iTicks.store(iTicks);
    m_iMaxSteps.store(iMaxSteps);
}
