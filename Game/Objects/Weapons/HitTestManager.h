// The mission's hit tests of bullets along their rays. The tests come with the bullets; until
// then it keeps the frame time the mission gives it. Destroyed by its non-virtual destructor.
#pragma once

class IObjectAccess;

class CHitTestManager
{
public:
    explicit CHitTestManager(IObjectAccess* pObjects) : m_pObjects(pObjects) {}

    // s, the frame's time
    void SetFrameTime(float fDt) { m_fFrameTime = fDt; }
    float GetFrameTime() const { return m_fFrameTime; }
    IObjectAccess* GetObjectAccess() const { return m_pObjects; }

private:
    IObjectAccess* m_pObjects;
    float m_fFrameTime = 0.0f;
};
