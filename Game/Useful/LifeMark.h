// A mark that an object carries for as long as it lives, so that whoever keeps a plain pointer
// to the object without owning it (a mission goal watching a plane, say) can tell whether the
// object is still there before touching it. The owner holds a CLifeMark member; a watcher
// keeps a CLifeWatch taken from it, which reports the object gone once the mark is destroyed
// with its owner. Copying an owner gives the copy a mark of its own. Main thread only.
#pragma once

#include <memory>

class CLifeWatch;

class CLifeMark
{
public:
    CLifeMark() : m_spMark(std::make_shared<char>(0)) {}
    // A copied owner is another object: it gets its own mark.
    CLifeMark(const CLifeMark&) : CLifeMark() {}
    CLifeMark& operator=(const CLifeMark&) { return *this; }

    CLifeWatch Watch() const;

private:
    friend class CLifeWatch;
    std::shared_ptr<char> m_spMark;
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
