// The mission scene's view of its objects: the registry of enabled objects by kind, through
// which scripts, the AI and the HUD find them. Game objects reach it through the mission's
// global access (GlobalAccess.h). The mission scene implements it; the lookups by name, the
// players and the typed collections follow these first operations.
#pragma once

class CInteractiveObject;

class IObjectAccess
{
public:
    // Appends the object to the registry's list of its kind.
    virtual void LinkObject(CInteractiveObject* pObject) = 0;
    // Takes the object out of its kind's list.
    virtual void UnlinkObject(CInteractiveObject* pObject) = 0;
    virtual ~IObjectAccess() = default;
};
