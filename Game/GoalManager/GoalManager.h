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
    // One pause more (true) or one less (false), never below none: each suspended player
    // holds the goals once.
    void SetPaused(bool bPaused)
    {
        if (bPaused)
            ++m_iPauseCount;
        else if (m_iPauseCount > 0)
            --m_iPauseCount;
    }
    int GetPauseCount() const { return m_iPauseCount; }
    bool IsPaused() const { return m_iPauseCount > 0; }

private:
    IObjectAccess* m_pObjects;
    int m_iPauseCount = 0;
};
