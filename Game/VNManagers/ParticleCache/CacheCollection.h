// The idle engine particle effects that stopped emitters gave back, kept per logical particle
// type so that the next start of that type takes an effect already built instead of making one
// from its file. The collection holds one reference on every effect it keeps; each frame it ages
// them and disposes of those that are spent (no live particles left) or whose type dies at once.
// The particle cache owns one (unbounded, without a memory manager). Main thread only.
#pragma once

#include "OrvexEngine/Interface/Useful/OrvexHashKey.h"
#include "OrvexEngine/Interface/Useful/OrvexHashTable.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"

class CParticleMemoryManager;
class VisParticleEffect_cl;

// A request or a return: the logical type and the effect (in or out).
struct SCollectionKey
{
    CStringHashtableKey m_typeKey;
    VisParticleEffect_cl* m_pEffect = nullptr;
};

class CCacheCollection
{
public:
    static constexpr int TYPE_BUCKETS = 233;

    // One idle effect and the seconds since it came back.
    struct SEntry
    {
        VisParticleEffect_cl* m_pEffect = nullptr;
        float m_fIdleTime = 0.0f;
    };
    // The idle effects of one logical type.
    struct SCollectionData
    {
        SCollectionData(const CStringHashtableKey& typeKey, int iCapacity, bool bDieImmediately)
            : m_typeKey(typeKey), m_entries(iCapacity > 0 ? iCapacity : 1, 1.5f), m_iCapacity(iCapacity),
              m_bDieImmediately(bDieImmediately)
        {
        }
        CStringHashtableKey m_typeKey; // the key it is filed under
        CVectorSimple<SEntry> m_entries;
        int m_iCapacity;
        bool m_bDieImmediately;
    };

    // pMemoryManager (may be null) gets back the memory of every effect that leaves; an
    // unlimited collection accepts returns beyond a type's capacity.
    CCacheCollection(CParticleMemoryManager* pMemoryManager, bool bUnlimited);
    virtual ~CCacheCollection();
    CCacheCollection(const CCacheCollection&) = delete;
    CCacheCollection& operator=(const CCacheCollection&) = delete;

    // A type with an empty list; false (reported) when the type is there already or the table is
    // full.
    bool AddCollection(const CStringHashtableKey& typeKey, int iCapacity, bool bDieImmediately);
    // Keeps the effect (idle time 0) unless the type's list is full and the collection bounded;
    // false for a type never added.
    bool Return(const SCollectionKey& key);
    // The first spent effect of the type (the caller gets the collection's reference); false when
    // there is none or the type was never added.
    bool Take(SCollectionKey& key);
    // The first effect of the type, which stays; false when there is none or the type was never
    // added.
    bool Peek(SCollectionKey& key) const;
    // Ages every effect; those spent or of a type that dies at once are disposed of.
    void Update(float fDeltaTime);
    // Lets go of every effect and every type, then purges the engine's effects no longer held.
    void Clear();
    // Lets go of every effect, keeping the types.
    void ReleaseEffects();

    int GetTypeCount() const { return m_types.GetCount(); }
    // Idle effects of the type (0 for a type never added) and of all types.
    int GetIdleCount(const CStringHashtableKey& typeKey) const;
    int GetIdleCount() const;

    // Every group dead or without particles; true without groups.
    static bool IsSpent(const VisParticleEffect_cl* pEffect);

private:
    // The memory manager's step and the collection's reference dropped.
    void LetGo(const CStringHashtableKey& typeKey, VisParticleEffect_cl* pEffect);
    void FreeTypes();

    OrvexVectorHashTable<SCollectionData, CStringHashtableKey> m_types{TYPE_BUCKETS};
    bool m_bUnlimited;
    CParticleMemoryManager* m_pMemoryManager;
};
