// The physics settings' implementation over the physics plug-in's module (vPhysXModule).
// CPhysicsModule (OrvexEngine/Interface/Engine/PhysicsModule.h) is the face.
#pragma once

class vPhysXShapeProxy;

class CPhysicsModuleImpl
{
public:
    static void SetPhysicsTickCount(int iTicks, int iMaxSteps);
    static int GetPhysicsTickCount();
    static int GetMaxStepsPerFrame();

    static void SetDebugRendering(bool bEnable);
    static bool GetDebugRendering();

    static void SetPaused(bool bPaused);
    static bool IsPaused();

    static vPhysXShapeProxy* LoadFromFile(const char* szModelFile, const float afScale[3]);
};
