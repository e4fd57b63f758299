// The allocations of the start-up's first scenes and curtains and of a mission's managers.
// Each one may fail (null, never an exception): its caller reports the failure and stops the
// start-up or the mission's start instead of passing a null pointer on. Tests choose a class
// whose allocations fail (by the name its caller gives) and watch the steps of a mission's
// initialisation and de-initialisation in order. Main thread only.
#pragma once

#include <functional>
#include <new>
#include <string>
#include <utility>

namespace SceneAllocation
{
// The class whose allocations fail, by name; empty for none (tests only).
inline std::string& FailingName()
{
    static std::string s_sFailingName;
    return s_sFailingName;
}

// A new T, or null when it cannot be made.
template <class T, class... A>
T* New(const char* szName, A&&... args)
{
    if (!FailingName().empty() && FailingName() == szName)
        return nullptr;
    return new (std::nothrow) T(std::forward<A>(args)...);
}

// Watches the steps of missions (tests only); empty for none.
inline std::function<void(const char*)>& TraceSink()
{
    static std::function<void(const char*)> s_Sink;
    return s_Sink;
}

// One step of a mission's life ("create CMasterAI", "CVorennaSceneBase::Init" ...).
inline void Trace(const char* szStep)
{
    if (TraceSink())
        TraceSink()(szStep);
}
} // namespace SceneAllocation
