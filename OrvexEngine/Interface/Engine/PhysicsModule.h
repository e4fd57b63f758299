// The settings the game gives the physics plug-in: physics steps per second of game time with
// the most steps one frame may run to catch up, and whether it draws its debug shapes. Without
// a physics module (tools, tests) the settings are dropped and the getters answer the module's
// defaults (60 steps, 4 per frame, no debug shapes).
#pragma once

class CPhysicsModule
{
public:
    static void SetPhysicsTickCount(int iTicks, int iMaxSteps);
    static int GetPhysicsTickCount();
    static int GetMaxStepsPerFrame();

    static void SetDebugRendering(bool bEnable);
    static bool GetDebugRendering();
};
