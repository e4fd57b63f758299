// What every mission goal shares: a condition the goal tests once per frame (Check), the state
// that says it was met, the script function to call back then with the extra names the script
// gave as its text arguments, and the finished flag that has the goal deleted at the end of the
// frame's update. Setting the state sets finished to the same value, so a goal is called back
// once and deleted in the same update; a repeating goal clears its finished flag again.
// Goals watch objects by plain pointers taken when they are made; they own none, and each
// keeps a watch on the object's life (TGoalTarget) so that it never touches an object that
// has been freed: such a goal is deleted without a call-back. Main thread.
#pragma once

#include "Game/Useful/LifeMark.h"

#include <string>
#include <vector>

class IGoal
{
public:
    IGoal() = default;
    IGoal(const IGoal&) = delete;
    IGoal& operator=(const IGoal&) = delete;
    virtual ~IGoal() = default;

    virtual bool GetState() const { return m_bState; }
    // Also sets finished to the same value.
    virtual void SetState(bool bState)
    {
        m_bState = bState;
        m_bFinished = bState;
    }
    virtual bool IsFinished() const { return m_bFinished; }
    virtual void SetFinished(bool bFinished) { m_bFinished = bFinished; }
    // The goal's own test, once per update; fDt in s.
    virtual void Check(float fDt) = 0;
    // A null name stores none.
    virtual void SetCallbackName(const char* szName)
    {
        m_bHasCallback = szName != nullptr;
        m_sCallback = szName ? szName : "";
    }
    // Replaces the extra names with a copy of these, in order; one "s" of the argument format each.
    virtual void SetObjects(const std::vector<std::string>& vNames)
    {
        m_vObjects = vNames;
        m_sFormat.assign(vNames.size(), 's');
    }
    // Null when none is stored.
    virtual const char* GetCallbackName() const { return m_bHasCallback ? m_sCallback.c_str() : nullptr; }
    virtual const std::vector<std::string>& GetObjects() const { return m_vObjects; }
    virtual bool HasObjects() const { return !m_vObjects.empty(); }

    // One "s" per extra name ("" for none).
    const char* GetArgumentFormat() const { return m_sFormat.c_str(); }

    // The goal's class as the run log names it ("CTimerGoal").
    virtual const char* GetClassName() const { return "IGoal"; }
    // What the run log adds to a call-back of this goal ("2 of 3" for a repeating timer); empty
    // for none.
    virtual std::string DescribeCallBack() const { return std::string(); }

private:
    bool m_bState = false;
    std::string m_sCallback;
    bool m_bHasCallback = false;
    std::vector<std::string> m_vObjects;
    std::string m_sFormat;
    bool m_bFinished = false;
};

// A watched object of a goal: the pointer while the object lives, null once it is freed (and
// null when none was found).
template <class T>
using TGoalTarget = TWatchedPointer<T>;
