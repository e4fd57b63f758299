// Delegates. A publisher owns a holder; subscribers bind or add an (object, member function)
// pair, usually in their constructors, and remove it in their destructors: the holder keeps
// raw object pointers and never owns the subscribers. The publisher fires the holder on its
// own thread.
//
//   CFunctorSingle            one handler, no argument       Bind, Call
//   TFunctorSingleOneArg<A>   one handler, one argument      Bind, Call(A)
//   CFunctorArray             a list of handlers, no argument Add, Remove, Fire
//   TFunctorArrayOneArg<A>    a list, one argument            Add, Remove, Fire(A)
//
// Locking: every holder has its own re-entrant critical section, taken by Bind, Add, Remove,
// Call and Fire; handlers run on the firing thread while it is held, so another thread that
// adds, removes or fires waits until the round ends. Nesting one holder inside another is the
// handlers' doing; the holders never lock two sections themselves.
//
// A list fires its handlers in list order. A handler may add or remove handlers of the list
// that is firing it (or fire it again); the rules for such a round are:
// - every handler that is in the list when Fire starts is called exactly once, unless it is
//   removed before its turn, in which case it is not called; removing a handler never makes
//   another one be skipped or called twice;
// - a handler added during the round is appended and called in the same round, after the
//   ones before it (the count is read again at every step). A handler that removes itself and
//   adds itself again is therefore called a second time, as a new subscription;
// - a place freed during the round stays empty until the outermost round ends; then each
//   empty place, lowest first, takes the last handler, as Remove outside a round does. Removing
//   the first of [a, b, c] outside a round leaves [c, b];
// - a removed handler record is freed only when no round is running, so a handler may remove
//   itself (or rebind a single holder) from inside its own call.
// TFunctorArrayOneArg::Add ignores a pair that is already in the list; CFunctorArray::Add
// appends it again.
//
// Identity: handlers are compared by (object pointer, member pointer); pass Remove the same
// object pointer and member as Add. The pointer to a member of a base class keeps its own
// object adjustment, which takes part in the comparison.
#pragma once

#include "OrvexEngine/Interface/Useful/VectorSimple.h"
#include "Platform/Win32/CriticalSection.h"

#include <new>

namespace OrvexFunctor
{
// Base of every handler record; records are owned and freed by their holder.
class IFunctorRecord
{
public:
    virtual ~IFunctorRecord() = default;
};

class IFunctorBase : public IFunctorRecord
{
public:
    virtual void Call() = 0;
};

// (object, member) with no argument.
template <class T>
class TFunctorBase final : public IFunctorBase
{
public:
    typedef void (T::*TMember)();

    TFunctorBase(T* pObject, TMember pMember) : m_pObject(pObject), m_pMember(pMember) {}
    void Call() override { (m_pObject->*m_pMember)(); }
    bool Is(const T* pObject, TMember pMember) const { return m_pObject == pObject && m_pMember == pMember; }
    T* GetObject() const { return m_pObject; }

private:
    T* m_pObject;
    TMember m_pMember;
};

template <class A>
class IFunctorOneArgBase : public IFunctorRecord
{
public:
    virtual void Call(A arg) = 0;
    // A new record with the same object and member function; null when out of memory.
    virtual IFunctorOneArgBase* Clone() const = 0;
    virtual const void* GetObjectAddress() const = 0;
};

// (object, member) taking one argument of type A.
template <class T, class A>
class TFunctorOneArgBase final : public IFunctorOneArgBase<A>
{
public:
    typedef void (T::*TMember)(A);

    TFunctorOneArgBase(T* pObject, TMember pMember) : m_pObject(pObject), m_pMember(pMember) {}
    void Call(A arg) override { (m_pObject->*m_pMember)(arg); }
    IFunctorOneArgBase<A>* Clone() const override { return new (std::nothrow) TFunctorOneArgBase(m_pObject, m_pMember); }
    const void* GetObjectAddress() const override { return m_pObject; }
    bool Is(const T* pObject, TMember pMember) const { return m_pObject == pObject && m_pMember == pMember; }
    T* GetObject() const { return m_pObject; }

private:
    T* m_pObject;
    TMember m_pMember;
};

// What the two single holders share: the handler, the lock, and deferred freeing of a
// handler replaced while it runs.
class CSingleHolderBase
{
public:
    CSingleHolderBase(const CSingleHolderBase&) = delete;
    CSingleHolderBase& operator=(const CSingleHolderBase&) = delete;

    bool IsBound() const;
    // Frees the handler; the holder is unbound afterwards.
    void Unbind() { SetHandler(nullptr); }

protected:
    CSingleHolderBase();
    ~CSingleHolderBase();

    // Replaces the handler under the lock; the old one is freed now or after the running call.
    void SetHandler(IFunctorRecord* pHandler);
    void ReportRefusedBind(const char* szMethod) const;

    // Marks a call in progress for the life of the scope; the caller holds the lock.
    class CCallScope
    {
    public:
        explicit CCallScope(CSingleHolderBase& holder) : m_Holder(holder) { ++m_Holder.m_iCalling; }
        ~CCallScope() { m_Holder.EndCall(); }

    private:
        CSingleHolderBase& m_Holder;
    };

    IFunctorRecord* m_pHandler = nullptr;  // null = unbound
    mutable CRITICAL_SECTION m_Section;

private:
    void EndCall();

    int m_iCalling = 0;                       // calls running on the locking thread
    CVectorSimple<IFunctorRecord*> m_vRetired;  // handlers replaced while a call ran
};

// What the two list holders share: the handler list, the lock, empty places left by removals
// during a round and their compaction when the outermost round ends.
class CListHolderBase
{
public:
    CListHolderBase(const CListHolderBase&) = delete;
    CListHolderBase& operator=(const CListHolderBase&) = delete;

    // Handlers in the list.
    int GetCount() const;

protected:
    explicit CListHolderBase(int iCapacity);
    ~CListHolderBase();

    // Appends a new record; a null record (out of memory) is reported and not appended.
    // The caller holds the lock.
    void Append(IFunctorRecord* pHandler, const char* szMethod);
    // Takes the record at iIndex out of the list; the caller holds the lock.
    void RemoveHandlerAt(int iIndex);
    void ReportRefusedAdd(const char* szMethod) const;

    // Index of the first record of type TRecord with this object and member, or -1.
    template <class TRecord, class TObject, class TMember>
    int FindHandler(const TObject* pObject, TMember pMember) const
    {
        for (int i = 0; i < m_vHandlers.GetCount(); ++i)
        {
            const TRecord* pRecord = dynamic_cast<const TRecord*>(m_vHandlers[i]);
            if (pRecord && pRecord->Is(pObject, pMember))
                return i;
        }
        return -1;
    }

    // Marks a round in progress for the life of the scope; the caller holds the lock.
    class CFireScope
    {
    public:
        explicit CFireScope(CListHolderBase& holder) : m_Holder(holder) { ++m_Holder.m_iFiring; }
        ~CFireScope() { m_Holder.EndFire(); }

    private:
        CListHolderBase& m_Holder;
    };

    CVectorSimple<IFunctorRecord*> m_vHandlers;  // null marks a place freed during a round
    mutable CRITICAL_SECTION m_Section;

private:
    void EndFire();

    int m_iFiring = 0;                          // rounds running on the locking thread
    int m_iHoles = 0;                           // empty places left by removals during rounds
    CVectorSimple<IFunctorRecord*> m_vRetired;  // records removed during a round
};
} // namespace OrvexFunctor

// One handler without argument. Binding replaces the previous handler; binding a null object
// or member leaves the holder unbound. An unbound holder ignores Call.
class CFunctorSingle : public OrvexFunctor::CSingleHolderBase
{
public:
    typedef OrvexFunctor::IFunctorBase IFunctorBase;
    template <class T>
    using TFunctorBase = OrvexFunctor::TFunctorBase<T>;

    CFunctorSingle() = default;
    virtual ~CFunctorSingle() = default;

    template <class T, class U>
    void Bind(T* pObject, void (U::*pMember)())
    {
        U* pTarget = pObject;
        if (!pTarget || !pMember)
        {
            Unbind();
            return;
        }
        OrvexFunctor::IFunctorRecord* pHandler = new (std::nothrow) TFunctorBase<U>(pTarget, pMember);
        if (!pHandler)
            ReportRefusedBind("CFunctorSingle::Bind");
        SetHandler(pHandler);
    }

    void Call()
    {
        CCriticalSectionLock lock(m_Section);
        CCallScope scope(*this);
        if (m_pHandler)
            static_cast<IFunctorBase*>(m_pHandler)->Call();
    }
};

// One handler taking an argument of type A; the same rules as CFunctorSingle.
template <class A>
class TFunctorSingleOneArg : public OrvexFunctor::CSingleHolderBase
{
public:
    typedef OrvexFunctor::IFunctorOneArgBase<A> IFunctorOneArgBase;
    template <class T>
    using TFunctorOneArgBase = OrvexFunctor::TFunctorOneArgBase<T, A>;

    TFunctorSingleOneArg() = default;
    virtual ~TFunctorSingleOneArg() = default;

    template <class T, class U>
    void Bind(T* pObject, void (U::*pMember)(A))
    {
        U* pTarget = pObject;
        if (!pTarget || !pMember)
        {
            Unbind();
            return;
        }
        OrvexFunctor::IFunctorRecord* pHandler = new (std::nothrow) TFunctorOneArgBase<U>(pTarget, pMember);
        if (!pHandler)
            ReportRefusedBind("TFunctorSingleOneArg::Bind");
        SetHandler(pHandler);
    }

    // Unbinds when the handler is this object and member; another subscriber's binding stays.
    template <class T, class U>
    void UnbindIf(T* pObject, void (U::*pMember)(A))
    {
        const U* pTarget = pObject;
        CCriticalSectionLock lock(m_Section);
        const auto* pRecord = dynamic_cast<const TFunctorOneArgBase<U>*>(m_pHandler);
        if (pRecord && pRecord->Is(pTarget, pMember))
            SetHandler(nullptr);
    }

    void Call(A arg)
    {
        CCriticalSectionLock lock(m_Section);
        CCallScope scope(*this);
        if (m_pHandler)
            static_cast<IFunctorOneArgBase*>(m_pHandler)->Call(arg);
    }
};

// A list of handlers without argument. Add appends even a pair already in the list.
class CFunctorArray : public OrvexFunctor::CListHolderBase
{
public:
    typedef OrvexFunctor::IFunctorBase IFunctorBase;
    template <class T>
    using TFunctorBase = OrvexFunctor::TFunctorBase<T>;

    // iCapacity is the list's first capacity; it grows by 1.5.
    explicit CFunctorArray(int iCapacity = 5) : CListHolderBase(iCapacity) {}
    virtual ~CFunctorArray() = default;

    template <class T, class U>
    void Add(T* pObject, void (U::*pMember)())
    {
        U* pTarget = pObject;
        if (!pTarget || !pMember)
        {
            ReportRefusedAdd("CFunctorArray::Add");
            return;
        }
        CCriticalSectionLock lock(m_Section);
        Append(new (std::nothrow) TFunctorBase<U>(pTarget, pMember), "CFunctorArray::Add");
    }

    // Removes the first handler with this object and member; nothing when there is none.
    template <class T, class U>
    void Remove(T* pObject, void (U::*pMember)())
    {
        const U* pTarget = pObject;
        CCriticalSectionLock lock(m_Section);
        const int iIndex = FindHandler<TFunctorBase<U>>(pTarget, pMember);
        if (iIndex >= 0)
            RemoveHandlerAt(iIndex);
    }

    void Fire()
    {
        CCriticalSectionLock lock(m_Section);
        CFireScope scope(*this);
        for (int i = 0; i < m_vHandlers.GetCount(); ++i)
            if (OrvexFunctor::IFunctorRecord* pHandler = m_vHandlers[i])
                static_cast<IFunctorBase*>(pHandler)->Call();
    }
};

// A list of handlers taking an argument of type A. Add ignores a pair already in the list.
template <class A>
class TFunctorArrayOneArg : public OrvexFunctor::CListHolderBase
{
public:
    typedef OrvexFunctor::IFunctorOneArgBase<A> IFunctorOneArgBase;
    template <class T>
    using TFunctorOneArgBase = OrvexFunctor::TFunctorOneArgBase<T, A>;

    // iCapacity is the list's first capacity; it grows by 1.5.
    explicit TFunctorArrayOneArg(int iCapacity = 5) : CListHolderBase(iCapacity) {}
    virtual ~TFunctorArrayOneArg() = default;

    template <class T, class U>
    void Add(T* pObject, void (U::*pMember)(A))
    {
        U* pTarget = pObject;
        if (!pTarget || !pMember)
        {
            ReportRefusedAdd("TFunctorArrayOneArg::Add");
            return;
        }
        CCriticalSectionLock lock(m_Section);
        if (FindHandler<TFunctorOneArgBase<U>>(pTarget, pMember) >= 0)
            return;
        Append(new (std::nothrow) TFunctorOneArgBase<U>(pTarget, pMember), "TFunctorArrayOneArg::Add");
    }

    // Removes the first handler with this object and member; nothing when there is none.
    template <class T, class U>
    void Remove(T* pObject, void (U::*pMember)(A))
    {
        const U* pTarget = pObject;
        CCriticalSectionLock lock(m_Section);
        const int iIndex = FindHandler<TFunctorOneArgBase<U>>(pTarget, pMember);
        if (iIndex >= 0)
            RemoveHandlerAt(iIndex);
    }

    void Fire(A arg)
    {
        CCriticalSectionLock lock(m_Section);
        CFireScope scope(*this);
        for (int i = 0; i < m_vHandlers.GetCount(); ++i)
            if (OrvexFunctor::IFunctorRecord* pHandler = m_vHandlers[i])
                static_cast<IFunctorOneArgBase*>(pHandler)->Call(arg);
    }
};
