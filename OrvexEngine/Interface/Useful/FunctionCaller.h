// Calls registered float handlers from the engine's per-frame update on the main thread:
// every (n + 1)-th frame, or each time an interval in seconds has run out, always with the
// time accumulated since the handler's previous call. It also holds the list of handlers that
// the engine's secondary update fires on the secondary thread with its real elapsed time.
//
// The engine object owns the function caller and calls Update once per frame and
// SecondaryUpdate once per secondary tick. Add, Remove and Update run on the main thread and
// take no lock; the secondary list has its own lock.
//
// Removal is deferred: Remove marks the entries and they go at the start of the next Update.
// A marked entry is never called again, even later in the Update that marked it, so a handler
// may remove (or delete) other registered objects, or itself. An entry added by a handler
// during Update is first considered in the next Update.
#pragma once

#include "OrvexEngine/Interface/Useful/Functor.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"

#include <cstdint>
#include <new>

class CFunctionCaller
{
public:
    typedef OrvexFunctor::IFunctorOneArgBase<float> IHandler;
    template <class T>
    using THandler = OrvexFunctor::TFunctorOneArgBase<T, float>;

    CFunctionCaller();
    virtual ~CFunctionCaller();

    CFunctionCaller(const CFunctionCaller&) = delete;
    CFunctionCaller& operator=(const CFunctionCaller&) = delete;

    // Frame mode: the handler is called on every (n + 1)-th Update, the first time on the
    // (n + 1)-th after it was added; n = 0 calls every Update. A negative n selects time mode
    // with a zero interval (called every Update). Ignored when object or member is null.
    template <class T, class U>
    void Add(T* pObject, void (U::*pMember)(float), int iFrameInterval)
    {
        U* pTarget = pObject;
        if (!pTarget || !pMember)
            return;
        AddEntry(new (std::nothrow) THandler<U>(pTarget, pMember), pObject, iFrameInterval, 0.0f, 0.0f, false,
                 "CFunctionCaller::Add");
    }

    // Time mode: the handler is called by the first Update after it was added, then each time
    // fInterval seconds have run out: after a call the time left restarts at the interval and
    // each Update lowers it by its dt while it is above 0; the Update that finds it at 0 or
    // below calls. A one-shot entry is removed after its first call. Ignored when object or
    // member is null.
    template <class T, class U>
    void AddTimed(T* pObject, void (U::*pMember)(float), float fInterval, bool bOneShot = false)
    {
        U* pTarget = pObject;
        if (!pTarget || !pMember)
            return;
        AddEntry(new (std::nothrow) THandler<U>(pTarget, pMember), pObject, kTimeMode, fInterval, 0.0f, bOneShot,
                 "CFunctionCaller::AddTimed");
    }

    // Marks every entry of the object for removal: pass the pointer given to Add.
    void Remove(const void* pObject);

    // Marks the first unmarked entry with this object and member for removal.
    template <class T, class U>
    void Remove(T* pObject, void (U::*pMember)(float))
    {
        const U* pTarget = pObject;
        for (int i = 0; i < m_vEntries.GetCount(); ++i)
        {
            SEntry* pEntry = m_vEntries[i];
            const THandler<U>* pHandler = dynamic_cast<const THandler<U>*>(pEntry->m_pHandler);
            if (!pEntry->m_bMarked && pHandler && pHandler->Is(pTarget, pMember))
            {
                Mark(pEntry);
                return;
            }
        }
    }

    // Per-frame update on the main thread; dt in seconds.
    void Update(float fDt);
    // Secondary tick on the secondary thread: fires the secondary handlers with dt in seconds.
    void SecondaryUpdate(float fDt);

    // The handlers fired by SecondaryUpdate; Add and Remove them here.
    TFunctorArrayOneArg<float>& GetSecondaryFunctors() { return m_SecondaryFunctors; }

    // Registered entries, including those marked for removal at the next Update.
    int GetCount() const { return m_vEntries.GetCount(); }

private:
    // Frame interval that selects time mode.
    static constexpr int32_t kTimeMode = -1;

    struct SEntry
    {
        IHandler* m_pHandler;      // owned
        const void* m_pObject;     // the object as given to Add, for Remove (object)
        int32_t m_iFrameInterval;  // n; negative selects time mode
        int32_t m_iFrameCountdown; // frames to skip before the next call
        float m_fTimeInterval;     // s
        float m_fTimeLeft;         // s, until the next call
        bool m_bOneShot;           // removed after its first call
        float m_fAccumulated;      // s, since the previous call
        bool m_bMarked;            // waiting for removal; never called again
    };

    void AddEntry(IHandler* pHandler, const void* pObject, int iFrameInterval, float fTimeInterval, float fTimeLeft,
                  bool bOneShot, const char* szMethod);
    void Mark(SEntry* pEntry);
    void RemovePending();

    CVectorSimple<SEntry*> m_vEntries;           // in registration order
    CVectorSimple<IHandler*> m_vPendingRemovals;  // handlers of marked entries
    bool m_bRemovalPending = false;
    TFunctorArrayOneArg<float> m_SecondaryFunctors;
};
