// An order given to an AI pilot while its queue is on and it is busy: it keeps the arguments of
// the order operation and replays it (with the queue argument false, so that the owner check is
// made again) when the pilot is back to patrolling. The targets are plain pointers, not owned.
#pragma once

#include <functional>
#include <utility>

class CAIPlaneController;

class IWaitingPlaneOrder
{
public:
    virtual ~IWaitingPlaneOrder() = default;
    virtual void Apply(CAIPlaneController& pilot) = 0;
};

// A waiting order of any operation: the replay is the operation with its stored arguments.
class CWaitingPlaneOrder : public IWaitingPlaneOrder
{
public:
    // szName: the operation's name, for the run log and tests.
    CWaitingPlaneOrder(const char* szName, std::function<void(CAIPlaneController&)> replay)
        : m_szName(szName), m_Replay(std::move(replay))
    {
    }
    void Apply(CAIPlaneController& pilot) override { m_Replay(pilot); }
    const char* GetName() const { return m_szName; }

private:
    const char* m_szName;
    std::function<void(CAIPlaneController&)> m_Replay;
};
