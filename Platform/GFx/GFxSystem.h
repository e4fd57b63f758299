// The Flash-movie player kit's system layer: start and stop with the program's allocator, the
// kit's heap (every kit object and every movie's script memory is drawn from the allocator
// given to System::Init) and the reference counting of kit objects.
//
// Kit objects start with one reference (the creation reference) and delete themselves when the
// last one is released. Blocks remember the allocator they came from, so a block made before
// the kit stopped is still given back to its own allocator. Any thread; the counts are atomic.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace Scaleform
{
typedef size_t UPInt;
typedef int64_t SInt64;
typedef uint32_t UInt32;

// The system allocator the program installs: the kit takes all its system memory from it.
class SysAlloc
{
public:
    virtual ~SysAlloc() = default;
    virtual void* Alloc(UPInt uSize, UPInt uAlign) = 0;
    virtual void Free(void* pBlock, UPInt uSize, UPInt uAlign) = 0;
    virtual void* Realloc(void* pBlock, UPInt uOldSize, UPInt uNewSize, UPInt uAlign) = 0;
};

// The kit's default heap description (the kit's own figures; nothing here reads them).
struct MemoryHeapDesc
{
    unsigned m_uFlags = 0;
    UPInt m_uMinAlign = 16;
    UPInt m_uGranularity = 16 * 1024;
};

class System
{
public:
    // Starts the kit on the allocator (not owned; it must outlive every kit block). Starting a
    // started kit is reported and changes nothing.
    static void Init(SysAlloc* pAlloc, const MemoryHeapDesc& heapDesc = MemoryHeapDesc());
    // Stops the kit; kit objects still alive are reported (they free into their allocator).
    static void Destroy();
    static bool IsInitialized();
};

// The kit's heap: blocks from the allocator of System::Init, or from the C library while the
// kit is stopped.
namespace Memory
{
void* Alloc(UPInt uSize);
void Free(void* pBlock);
// As the C library's realloc: null frees, size 0 frees and gives null; null when out of memory
// (the block is kept).
void* Realloc(void* pBlock, UPInt uNewSize);
} // namespace Memory

// The base of every kit object: counted, allocated on the kit's heap.
class RefCountBase
{
public:
    RefCountBase() = default;
    RefCountBase(const RefCountBase&) = delete;
    RefCountBase& operator=(const RefCountBase&) = delete;
    virtual ~RefCountBase();

    void AddRef() { m_iRefCount.fetch_add(1); }
    // Deletes the object when the last reference goes.
    void Release();
    int GetRefCount() const { return m_iRefCount.load(); }

    static void* operator new(size_t uSize);
    static void operator delete(void* pBlock);

protected:
    RefCountBase(int iInitialCount) : m_iRefCount(iInitialCount) {}

private:
    std::atomic<int> m_iRefCount{1}; // the creation reference
};

// A counted reference to a kit object. Taking a raw pointer adds a reference; Adopt takes over
// the creation reference instead.
template <class T>
class Ptr
{
public:
    Ptr() = default;
    Ptr(T* pObject) { Assign(pObject); }
    Ptr(const Ptr& other) { Assign(other.m_pObject); }
    ~Ptr() { Assign(nullptr); }
    Ptr& operator=(const Ptr& other)
    {
        Assign(other.m_pObject);
        return *this;
    }
    Ptr& operator=(T* pObject)
    {
        Assign(pObject);
        return *this;
    }
    // Holds the object with the reference the caller had (a new object's creation reference).
    void Adopt(T* pObject)
    {
        T* pOld = m_pObject;
        m_pObject = pObject;
        if (pOld)
            pOld->Release();
    }
    T* GetPtr() const { return m_pObject; }
    T* operator->() const { return m_pObject; }
    T& operator*() const { return *m_pObject; }
    operator T*() const { return m_pObject; }
    void Clear() { Assign(nullptr); }

private:
    void Assign(T* pObject)
    {
        if (pObject)
            pObject->AddRef();
        T* pOld = m_pObject;
        m_pObject = pObject;
        if (pOld)
            pOld->Release();
    }

    T* m_pObject = nullptr;
};
} // namespace Scaleform
