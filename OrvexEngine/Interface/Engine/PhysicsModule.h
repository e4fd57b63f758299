// The settings the game gives the physics plug-in: physics steps per second of game time with
// the most steps one frame may run to catch up, and whether it draws its debug shapes. Without
// a physics module (tools, tests) the settings are dropped and the getters answer the module's
// defaults (60 steps, 4 per frame, no debug shapes).
// LoadFromFile cooks (or finds already cooked, as a pre-cache keeps them) the convex shape of a
// model file at a scale; any thread.
#pragma once

class vPhysXShapeProxy;

class CPhysicsModule
{
public:
    static void SetPhysicsTickCount(int iTicks, int iMaxSteps);
    static int GetPhysicsTickCount();
    static int GetMaxStepsPerFrame();

    static void SetDebugRendering(bool bEnable);
    static bool GetDebugRendering();

    // The module's pause flag: set while the game's time is frozen under its menus; frames do
    // not step the physics while it is set. Not paused without a module.
    static void SetPaused(bool bPaused);
    static bool IsPaused();

    // The shape proxy of the model's convex shape at that scale (x, y, z), with one counted
    // reference for the caller; null (reported by the module) when there is no module or the
    // model gives no shape.
    static vPhysXShapeProxy* LoadFromFile(const char* szModelFile, const float afScale[3]);
};
