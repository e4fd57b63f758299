/*
 * Keeps stopped particle effects in lists filed by logical type, so that a later start can take
 * one over. Return adds an effect to its type's list, Take hands out one whose particles are gone,
 * and Update disposes of what is spent or may not linger. Lists exist just for types filed through
 * AddCollection, which therefore has to come first. An effect that is disposed of or cleared out
 * passes through LetGo, which tells the memory manager before the collection's reference is
 * dropped.
 */
#include "Game/VNManagers/ParticleCache/CacheCollection.h"

#include "Game/VNManagers/ParticleCache/ParticleMemoryManager.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "Platform/Vision/Scene/VisParticleEffect.h"

CCacheCollection::CCacheCollection(CParticleMemoryManager* pMemoryManager, bool bUnlimited)
    : m_bUnlimited(bUnlimited), m_pMemoryManager(pMemoryManager)
{
}

CCacheCollection::~CCacheCollection() { FreeTypes(); }

// Frees the lists without releasing the effects in them, which is why Clear calls ReleaseEffects
// first.
void CCacheCollection::FreeTypes()
{
    for (int i = 0; i < m_types.GetCount(); ++i)
        delete m_types.GetAt(i);
    m_types.Clear();
}

bool CCacheCollection::AddCollection(const CStringHashtableKey& typeKey, int iCapacity, bool bDieImmediately)
{
    if (m_types.Find(typeKey))
        return false;
    if (m_types.IsFull())
    {
        ORVEX_REPORT("CCacheCollection::AddCollection", "No room for the type %s: %d types already",
                     typeKey.GetText(), m_types.GetCount());
        return false;
    }
    SCollectionData* pData = new SCollectionData(typeKey, iCapacity, bDieImmediately);
    if (!m_types.Insert(pData, typeKey))
    {
        // The table did not take the list over, so it is still owned here.
        delete pData;
        return false;
    }
    return true;
}

bool CCacheCollection::IsSpent(const VisParticleEffect_cl* pEffect)
{
    // One group that is alive and still has particles is enough to make the effect unspent.
    for (int i = 0; i < pEffect->GetParticleGroupCount(); ++i)
    {
        const VisParticleGroup_cl* pGroup = pEffect->GetParticleGroup(i);
        if (!pGroup->IsDead() && pGroup->GetNumOfParticles() > 0)
            return false;
    }
    return true;
}

bool CCacheCollection::Return(const SCollectionKey& key)
{
    SCollectionData* pData = m_types.Find(key.m_typeKey);
    if (!pData || !key.m_pEffect)
    {
        ORVEX_REPORT("CCacheCollection::Return", "The type %s has no idle list", key.m_typeKey.GetText());
        return false;
    }
    // A bounded list with capacity 5 and 5 entries refuses the sixth; the caller then keeps its
    // reference and has to dispose of the effect itself.
    if (!m_bUnlimited && pData->m_entries.GetCount() >= pData->m_iCapacity)
        return false;
    pData->m_entries.PushBack(SEntry{key.m_pEffect, 0.0f});
    return true;
}

bool CCacheCollection::Take(SCollectionKey& key)
{
    SCollectionData* pData = m_types.Find(key.m_typeKey);
    if (!pData)
    {
        ORVEX_REPORT("CCacheCollection::Take", "The type %s has no idle list", key.m_typeKey.GetText());
        return false;
    }
    // Effects with live particles are passed over, so a type can have idle effects and still give
    // none. The key's effect is written on success only.
    for (int i = 0; i < pData->m_entries.GetCount(); ++i)
        if (IsSpent(pData->m_entries[i].m_pEffect))
        {
            key.m_pEffect = pData->m_entries[i].m_pEffect;
            pData->m_entries.RemoveAt(i);
            return true;
        }
    return false;
}

bool CCacheCollection::Peek(SCollectionKey& key) const
{
    const SCollectionData* pData = m_types.Find(key.m_typeKey);
    if (!pData)
    {
        ORVEX_REPORT("CCacheCollection::Peek", "The type %s has no idle list", key.m_typeKey.GetText());
        return false;
    }
    if (pData->m_entries.IsEmpty())
        return false;
    key.m_pEffect = pData->m_entries[0].m_pEffect;
    return true;
}

void CCacheCollection::LetGo(const CStringHashtableKey& typeKey, VisParticleEffect_cl* pEffect)
{
    // The memory manager comes first because the effect may be gone after Release.
    if (m_pMemoryManager)
        m_pMemoryManager->ReleaseForType(typeKey, pEffect);
    pEffect->Release();
}

void CCacheCollection::Update(float fDeltaTime)
{
    for (int t = 0; t < m_types.GetCount(); ++t)
    {
        SCollectionData* pData = m_types.GetAt(t);
        for (int i = 0; i < pData->m_entries.GetCount();)
        {
            SEntry& entry = pData->m_entries[i];
            entry.m_fIdleTime += fDeltaTime;
            // A type that dies at once loses its effect at the first update after the return, live
            // particles or not; the others wait until the effect is spent.
            if (!pData->m_bDieImmediately && !IsSpent(entry.m_pEffect))
            {
                ++i;
                continue;
            }
            VisParticleEffect_cl* pEffect = entry.m_pEffect;
            // The engine's list still holds the effect while it is disposed of.
            LetGo(pData->m_typeKey, pEffect);
            pEffect->Dispose();
            // RemoveAt moves the last entry into the gap, so i stays put and that entry is looked
            // at next.
            pData->m_entries.RemoveAt(i);
        }
    }
}

void CCacheCollection::ReleaseEffects()
{
    for (int t = 0; t < m_types.GetCount(); ++t)
    {
        SCollectionData* pData = m_types.GetAt(t);
        for (int i = 0; i < pData->m_entries.GetCount(); ++i)
            LetGo(pData->m_typeKey, pData->m_entries[i].m_pEffect);
        pData->m_entries.Clear();
    }
}

void CCacheCollection::Clear()
{
    // The order matters: the effects are reached through the types' lists, and the purge finds
    // them unreferenced only after both steps.
    ReleaseEffects();
    FreeTypes();
    VisParticleGroupManager_cl::GlobalManager().PurgeEffects(false);
}

int CCacheCollection::GetIdleCount(const CStringHashtableKey& typeKey) const
{
    const SCollectionData* pData = m_types.Find(typeKey);
    return pData ? pData->m_entries.GetCount() : 0;
}

int CCacheCollection::GetIdleCount() const
{
    int iCount = 0;
    for (int t = 0; t < m_types.GetCount(); ++t)
        iCount += m_types.GetAt(t)->m_entries.GetCount();
    return iCount;
}
