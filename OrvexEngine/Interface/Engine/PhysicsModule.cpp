/*
 * Passes each static call unchanged to CPhysicsModuleImpl and keeps no state of its own, so
 * callers depend only on the interface header.
 */
#include "OrvexEngine/Interface/Engine/PhysicsModule.h"

#include "OrvexEngine/Implementation/Engine/PhysicsModuleImpl.h"

void CPhysicsModule::SetPhysicsTickCount(int iTicks, int iMaxSteps)
{
    CPhysicsModuleImpl::SetPhysicsTickCount(iTicks, iMaxSteps);
}

int CPhysicsModule::GetPhysicsTickCount() { return CPhysicsModuleImpl::GetPhysicsTickCount(); }

int CPhysicsModule::GetMaxStepsPerFrame() { return CPhysicsModuleImpl::GetMaxStepsPerFrame(); }

void CPhysicsModule::SetDebugRendering(bool bEnable) { CPhysicsModuleImpl::SetDebugRendering(bEnable); }

bool CPhysicsModule::GetDebugRendering() { return CPhysicsModuleImpl::GetDebugRendering(); }

void CPhysicsModule::SetPaused(bool bPaused) { CPhysicsModuleImpl::SetPaused(bPaused); }

bool CPhysicsModule::IsPaused() { return CPhysicsModuleImpl::IsPaused(); }

// The array parameter is really a pointer: the compiler does not check the 3, so the caller must
// supply three floats.
vPhysXShapeProxy* CPhysicsModule::LoadFromFile(const char* szModelFile, const float afScale[3])
{
    return CPhysicsModuleImpl::LoadFromFile(szModelFile, afScale);
}
