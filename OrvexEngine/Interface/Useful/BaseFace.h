// The face and implementation pattern that every engine-layer object kind follows.
//
// An object kind is three pieces: an interface (IxxxInterface) listing the operations, a face
// (Cxxx) that game code holds, derives from and calls, and an implementation (CxxxImpl) that
// lives inside the face and does the work. Only implementations touch the 3D engine; faces and
// interfaces are platform-neutral. The same interface is a base of the face and of the
// implementation, so the face's operation n forwards to the implementation's operation n.
//
// The face owns its implementation: the implementation is built inside the face's own storage
// (TFace), so creating a face allocates once, and it never outlives the face.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

// Base of every face. Its one field is the face data record.
class CBaseFace
{
public:
    struct SFaceData
    {
        uint32_t m_uReserved = 0;                   // no face operation reads or writes it
        const char* m_szInterfaceSource = nullptr;  // names the face's interface source, for diagnostics
    };

    explicit CBaseFace(const char* szInterfaceSource = nullptr) { m_FaceData.m_szInterfaceSource = szInterfaceSource; }
    CBaseFace(const CBaseFace&) = delete;
    CBaseFace& operator=(const CBaseFace&) = delete;

    virtual ~CBaseFace() = default;
    // The address of the face data; the base pointer of stand-alone implementations.
    virtual SFaceData* GetFaceData() { return &m_FaceData; }

    const char* GetInterfaceSource() const { return m_FaceData.m_szInterfaceSource; }

private:
    SFaceData m_FaceData;
};

// Storage size of an implementation held by a face. Each face header specialises it next to
// the forward declaration of its implementation, so the face header need not see the
// implementation (nor the 3D engine behind it); the implementation's source checks that the
// implementation fits.
template <class TImpl>
struct TFaceStorage;

// The face's member that holds the implementation by value, inside the face's storage.
// The face builds it in its constructor (ConstructImplementation) once the face data exists and
// destroys it in its destructor (DestroyImplementation), in the order the face prescribes.
template <class TImpl>
class TFace
{
public:
    TFace() = default;
    TFace(const TFace&) = delete;
    TFace& operator=(const TFace&) = delete;

protected:
    ~TFace() = default;

    // Builds the implementation in place. Call only where TImpl is complete.
    template <class... TArgs>
    TImpl* ConstructImplementation(TArgs&&... args)
    {
        static_assert(sizeof(TImpl) <= TFaceStorage<TImpl>::kSize, "the implementation does not fit its face storage");
        static_assert(alignof(TImpl) <= alignof(std::max_align_t), "over-aligned implementation");
        m_pImplementation = new (m_Storage) TImpl(std::forward<TArgs>(args)...);
        return m_pImplementation;
    }

    // Builds an implementation derived from TImpl in place (a face derived for it picks it);
    // TImpl's destructor must be virtual. Call only where TDerived is complete.
    template <class TDerived, class... TArgs>
    TDerived* ConstructImplementationAs(TArgs&&... args)
    {
        static_assert(std::is_base_of<TImpl, TDerived>::value, "not an implementation of this face");
        static_assert(std::has_virtual_destructor<TImpl>::value, "the implementation is destroyed as its base");
        static_assert(sizeof(TDerived) <= TFaceStorage<TImpl>::kSize, "the implementation does not fit its face storage");
        static_assert(alignof(TDerived) <= alignof(std::max_align_t), "over-aligned implementation");
        TDerived* pDerived = new (m_Storage) TDerived(std::forward<TArgs>(args)...);
        m_pImplementation = pDerived;
        return pDerived;
    }

    // Destroys the implementation. Call only where TImpl is complete.
    void DestroyImplementation()
    {
        if (!m_pImplementation)
            return;
        TImpl* pImplementation = m_pImplementation;
        m_pImplementation = nullptr;
        pImplementation->~TImpl();
    }

    TImpl* GetImplementation() const { return m_pImplementation; }

private:
    alignas(std::max_align_t) unsigned char m_Storage[TFaceStorage<TImpl>::kSize];
    TImpl* m_pImplementation = nullptr;  // into m_Storage while the implementation lives
};

// Empty root type of stand-alone implementations: their base pointer is the address of their
// face's face data.
class CBaseImpl
{
};

// Base of every implementation: the face it serves and its base, which is either the face
// data (TBase = CBaseImpl) or the implementation of the face's base class embedded in the same
// face (for example the entity implementation for a camera implementation).
template <class TFaceClass, class TBase>
class TImplementation
{
public:
    TImplementation(TFaceClass* pFace, TBase* pBase) : m_pFace(pFace), m_pBase(pBase) {}
    TImplementation(const TImplementation&) = delete;
    TImplementation& operator=(const TImplementation&) = delete;

    virtual TFaceClass* GetFace() { return m_pFace; }
    virtual const TFaceClass* GetFace() const { return m_pFace; }
    virtual TBase* GetBase() { return m_pBase; }
    virtual const TBase* GetBase() const { return m_pBase; }

protected:
    ~TImplementation() = default;

private:
    TFaceClass* m_pFace;  // owner face
    TBase* m_pBase;       // face data (as CBaseImpl) or the base implementation in the same face
};

// The base pointer a stand-alone implementation is built with.
inline CBaseImpl* FaceDataAsBase(CBaseFace::SFaceData* pFaceData)
{
    return reinterpret_cast<CBaseImpl*>(pFaceData);
}
