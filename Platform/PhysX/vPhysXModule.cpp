#include "Platform/PhysX/vPhysXModule.h"

vPhysXModule* vPhysXModule::GetInstance()
{
    static vPhysXModule s_Module;
    return &s_Module;
}

void vPhysXModule::SetPhysicsTickCount(int iTicks, int iMaxSteps)
{
    m_iTicks.store(iTicks);
    m_iMaxSteps.store(iMaxSteps);
}
