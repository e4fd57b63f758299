// Engine callbacks: a VisCallback_cl is a list of handlers that a trigger calls in order of
// their sorting key (equal keys in registration order). A handler may register or deregister
// handlers (itself included) while the list fires: a handler removed during a trigger is not
// called afterwards, one added during a trigger is called from the next trigger on. The list
// is locked (re-entrantly) while it fires, so deregistering from another thread waits for a
// trigger in progress; handlers are called on the triggering thread.
//
// A trigger costs one step per handler: while it fires, a removed handler leaves an empty
// place and an added one waits beside the list; both are settled when the trigger ends.
#pragma once

#include "Platform/Vision/VisFramePhase.h"

#include <cstdint>
#include <mutex>
#include <unordered_set>
#include <vector>

class VisCallback_cl;

// What a trigger hands to each handler; callbacks with more to say derive from it.
class IVisCallbackDataObject_cl
{
public:
    explicit IVisCallbackDataObject_cl(VisCallback_cl* pSender) : m_pSender(pSender) {}
    virtual ~IVisCallbackDataObject_cl() = default;

    VisCallback_cl* m_pSender;
};

class IVisCallbackHandler_cl
{
public:
    virtual ~IVisCallbackHandler_cl() = default;
    // Called for every trigger of a callback the handler is registered with.
    virtual void OnHandleCallback(IVisCallbackDataObject_cl* pData) = 0;
    // Handlers with a lower key run first.
    virtual int GetCallbackSortingKey(VisCallback_cl* /*pCallback*/) { return 0; }
};

class VisCallback_cl
{
public:
    // A callback that is one of the frame phases records that phase each time it fires.
    explicit VisCallback_cl(VisFramePhase_e ePhase = VIS_PHASE_NONE) : m_ePhase(ePhase) {}
    VisCallback_cl(const VisCallback_cl&) = delete;
    VisCallback_cl& operator=(const VisCallback_cl&) = delete;

    // Registering a handler twice keeps one registration.
    void RegisterCallback(IVisCallbackHandler_cl* pHandler);
    void DeregisterCallback(IVisCallbackHandler_cl* pHandler);
    void operator+=(IVisCallbackHandler_cl* pHandler) { RegisterCallback(pHandler); }
    void operator-=(IVisCallbackHandler_cl* pHandler) { DeregisterCallback(pHandler); }
    bool IsRegistered(IVisCallbackHandler_cl* pHandler) const;
    int GetCallbackCount() const;

    // Calls every handler with the data; without data, a plain data object naming this sender.
    void TriggerCallbacks(IVisCallbackDataObject_cl* pData = nullptr);

private:
    friend class VisionTestAccess;

    struct SEntry
    {
        IVisCallbackHandler_cl* m_pHandler; // null: deregistered while a trigger was firing
        int m_iSortingKey;
    };

    void InsertSorted(const SEntry& entry);
    // Once no trigger fires: drops the empty places and files the handlers added meanwhile.
    void Settle();
    // Test access: forgets every handler.
    void RemoveAllHandlers();

    mutable std::recursive_mutex m_Mutex;
    std::vector<SEntry> m_Entries;       // sorted by key, registration order within a key
    std::vector<SEntry> m_Added;         // registered while firing, in registration order
    std::unordered_set<IVisCallbackHandler_cl*> m_Registered; // in m_Entries or m_Added
    int m_iFiring = 0;                   // triggers in progress (a handler may trigger again)
    bool m_bHasEmptyPlaces = false;
    VisFramePhase_e m_ePhase;
};
