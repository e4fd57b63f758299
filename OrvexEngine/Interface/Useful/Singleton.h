// Base of the process-wide objects created on first use. The getter returns the stored
// instance or constructs one and stores it; when that allocation fails it stores nothing and
// the next call tries again. No lock: the first call comes from the main thread.
//
// A class derives from TSingleton over itself; a class with a private constructor names
// TSingleton<CItself> a friend.
#pragma once

#include <new>

template <class T>
class TSingleton
{
public:
    // Deleting the instance (directly or through DestroyInstance) forgets it, so the next
    // GetInstance makes a new one instead of handing out the deleted one.
    virtual ~TSingleton()
    {
        if (s_pStoredBase == this)
        {
            s_pInstance = nullptr;
            s_pStoredBase = nullptr;
        }
    }

    TSingleton(const TSingleton&) = delete;
    TSingleton& operator=(const TSingleton&) = delete;

    // The instance, constructed on the first call; null when it could not be allocated.
    static T* GetInstance()
    {
        if (!s_pInstance)
        {
            T* pInstance = new (std::nothrow) T();
            s_pInstance = pInstance;
            s_pStoredBase = pInstance;
        }
        return s_pInstance;
    }

    // Whether the instance exists, without creating it.
    static bool IsCreated() { return s_pInstance != nullptr; }

    // Deletes the instance, if any; the next GetInstance makes a new one.
    static void DestroyInstance() { delete s_pInstance; }

protected:
    TSingleton() = default;

private:
    static inline T* s_pInstance = nullptr;
    static inline TSingleton* s_pStoredBase = nullptr;  // the instance as its base, for the destructor
};
