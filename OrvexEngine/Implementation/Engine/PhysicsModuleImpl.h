// The physics settings' implementation over the physics plug-in's module (vPhysXModule).
// CPhysicsModule (OrvexEngine/Interface/Engine/PhysicsModule.h) is the face.
#pragma once

class CPhysicsModuleImpl
{
public:
    static void SetPhysicsTickCount(int iTicks, int iMaxSteps);
    static int GetPhysicsTickCount();
    static int GetMaxStepsPerFrame();

    static void SetDebugRendering(bool bEnable);
    static bool GetDebugRendering();
};
