// A mark that an object carries for as long as it lives, so that whoever keeps a plain pointer
// to the object without owning it (a mission goal watching a plane, say) can tell whether the
// object is still there before touching it. The owner holds a CLifeMark member; a watcher
// keeps a CLifeWatch taken from it, which reports the object gone once the mark is destroyed
// with its owner. Copying an owner gives the copy a mark of its own. Main thread only.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

class CLifeWatch;

class CLifeMark
{
public:
    CLifeMark() : m_spMark(std::make_shared<char>(0)) {}
    // A copied owner is another object: it gets its own mark.
    CLifeMark(const CLifeMark&) : CLifeMark() {}
    CLifeMark& operator=(const CLifeMark&) { return *this; }
    ~CLifeMark() { s_uFreedCount.fetch_add(1, std::memory_order_relaxed); }

    CLifeWatch Watch() const;
    // How many marks have gone so far: a keeper of many watches looks through them only when
    // this has changed since it last looked.
    static uint64_t GetFreedCount() { return s_uFreedCount.load(std::memory_order_relaxed); }

private:
    friend class CLifeWatch;
    std::shared_ptr<char> m_spMark;
    static inline std::atomic<uint64_t> s_uFreedCount{0};
};

class CLifeWatch
{
public:
    // Watches nothing: reports gone.
    CLifeWatch() = default;
    explicit CLifeWatch(const CLifeMark& mark) : m_wpMark(mark.m_spMark) {}
    // The marked object still lives.
    bool IsAlive() const { return !m_wpMark.expired(); }

private:
    std::weak_ptr<char> m_wpMark;
};

inline CLifeWatch CLifeMark::Watch() const { return CLifeWatch(*this); }

// A pointer that is null once its object is freed: the object is watched from the moment the
// pointer is taken. T has GetLifeMark (interactive objects, players).
template <class T>
class TWatchedPointer
{
public:
    explicit TWatchedPointer(T* pObject = nullptr) : m_pObject(pObject)
    {
        if (pObject)
            m_Watch = pObject->GetLifeMark().Watch();
    }
    // The object while it lives; null once it is freed (and null when none was given).
    T* Get() const { return m_pObject && m_Watch.IsAlive() ? m_pObject : nullptr; }
    // There was an object and it has been freed since.
    bool IsGone() const { return m_pObject && !m_Watch.IsAlive(); }
    // None was given.
    bool IsMissing() const { return m_pObject == nullptr; }

private:
    T* m_pObject;
    CLifeWatch m_Watch;
};
