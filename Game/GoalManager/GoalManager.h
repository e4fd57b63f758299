// The mission's goals that scripts set and check each frame. The goals come with the mission
// scripting; until then the manager checks none.
#pragma once

class IObjectAccess;

class CGoalManager
{
public:
    explicit CGoalManager(IObjectAccess* pObjects) : m_pObjects(pObjects) {}
    virtual ~CGoalManager() = default;

    void Update(float /*fDt*/) {}
    IObjectAccess* GetObjectAccess() const { return m_pObjects; }

private:
    IObjectAccess* m_pObjects;
};
