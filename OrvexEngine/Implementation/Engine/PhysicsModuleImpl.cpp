/*
 * Passes each physics setting straight to the physics module that exists at the moment of the call
 * and keeps no copy of its own. The module is looked up anew each time, so without one a setter
 * does nothing and a getter falls back to a fixed answer: 60 ticks, 4 steps, or false. A value set
 * before the module exists is therefore lost, not applied later.
 */
#include "OrvexEngine/Implementation/Engine/PhysicsModuleImpl.h"

#include "Platform/Vision/Physics/VisPhysXModule.h"

namespace
{
// The module's own settings when none exists.
constexpr int DEFAULT_TICKS = 60;
constexpr int DEFAULT_MAX_STEPS = 4;
} // namespace

void CPhysicsModuleImpl::SetPhysicsTickCount(int iTicks, int iMaxSteps)
{
    if (vPhysXModule* pModule = vPhysXModule::GetInstance())
        pModule->SetPhysicsTickCount(iTicks, iMaxSteps);
}

int CPhysicsModuleImpl::GetPhysicsTickCount()
{
    const vPhysXModule* pModule = vPhysXModule::GetInstance();
    return pModule ? pModule->GetPhysicsTickCount() : DEFAULT_TICKS;
}

int CPhysicsModuleImpl::GetMaxStepsPerFrame()
{
    const vPhysXModule* pModule = vPhysXModule::GetInstance();
    return pModule ? pModule->GetMaxStepsPerFrame() : DEFAULT_MAX_STEPS;
}

void CPhysicsModuleImpl::SetDebugRendering(bool bEnable)
{
    if (vPhysXModule* pModule = vPhysXModule::GetInstance())
        pModule->SetDebugRendering(bEnable);
}

bool CPhysicsModuleImpl::GetDebugRendering()
{
    const vPhysXModule* pModule = vPhysXModule::GetInstance();
    return pModule && pModule->GetDebugRendering();
}

void CPhysicsModuleImpl::SetPaused(bool bPaused)
{
    if (vPhysXModule* pModule = vPhysXModule::GetInstance())
        pModule->SetPaused(bPaused);
}

bool CPhysicsModuleImpl::IsPaused()
{
    const vPhysXModule* pModule = vPhysXModule::GetInstance();
    return pModule && pModule->IsPaused();
}

vPhysXShapeProxy* CPhysicsModuleImpl::LoadFromFile(const char* szModelFile, const float afScale[3])
{
    vPhysXModule* pModule = vPhysXModule::GetInstance();
    if (!pModule)
        return nullptr;
    VSmartPtr<vPhysXShapeProxy> spProxy = pModule->LoadFromFile(szModelFile, afScale, true);
    if (!spProxy || spProxy->GetShapeData().IsEmpty())
        return nullptr;
    // The smart pointer gives up its reference when this function returns. The extra one keeps the
    // proxy alive and belongs to the caller, who has to release it. A proxy without shape data
    // never gets here: the caller sees null, as for a failed load.
    spProxy->AddRef();
    return spProxy;
}
