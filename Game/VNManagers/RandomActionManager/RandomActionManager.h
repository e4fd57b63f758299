// The mission's random timed actions that scripts start (ground vehicles shooting). The
// actions come with the mission scripting; until then there are none. Destroyed by its
// non-virtual destructor.
#pragma once

class IObjectAccess;

class CRandomActionManager
{
public:
    explicit CRandomActionManager(IObjectAccess* pObjects) : m_pObjects(pObjects) {}
    void Update(float /*fDt*/) {}
    void Clear() {}
    IObjectAccess* GetObjectAccess() const { return m_pObjects; }

private:
    IObjectAccess* m_pObjects;
};
