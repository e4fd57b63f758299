/*
 * Provides a list that owns collision objects and a tool that passes building, loading, saving and
 * copying to two helpers. The tool creates both helpers once and deletes them with itself. Either
 * may be null, and its operations then fail with null or false instead of calling through it.
 */
#include "OrvexEngine/Interface/Objects/Collisions/CollisionObjectsTool.h"

#include "OrvexEngine/Interface/Objects/Collisions/HierarchicalCollisionObject3d.h"
#include "OrvexEngine/Interface/Useful/Report.h"

namespace
{
const int kListCapacity = 5;
const float kListGrowth = 1.5f;
} // namespace

CCollisionObjectsList::CCollisionObjectsList() : m_vObjects(kListCapacity, kListGrowth) {}

CCollisionObjectsList::~CCollisionObjectsList() { Clear(); }

void CCollisionObjectsList::AddObject(CHierarchicalCollisionObject3d* pObject)
{
    if (!pObject)
        return;
    // The append is judged by its effect: if the count is the same afterwards, the object was not
    // stored.
    const int iCount = m_vObjects.GetCount();
    m_vObjects.PushBack(pObject);
    if (m_vObjects.GetCount() == iCount)
    {
        ORVEX_REPORT("CCollisionObjectsList::AddObject", "No room for another object; it is deleted");
        // The list took the object over on entry, so a refused one is deleted here or it would
        // leak. The caller must not use the pointer after AddObject unless it finds it in the
        // list.
        delete pObject;
    }
}

CCollisionalObject3d* CCollisionObjectsList::GetObject(int iIndex) const { return GetHierarchicalObject(iIndex); }

CHierarchicalCollisionObject3d* CCollisionObjectsList::GetHierarchicalObject(int iIndex) const
{
    // With three objects, indexes 0 to 2 are answered, while -1 and 3 give null.
    if (iIndex < 0 || iIndex >= m_vObjects.GetCount())
        return nullptr;
    return m_vObjects[iIndex];
}

void CCollisionObjectsList::Clear()
{
    // Each entry is deleted once, so an object must not be added twice. Emptying the vector
    // afterwards drops the dead pointers, which lets the list be reused and makes the destructor's
    // own Clear harmless after an explicit one.
    for (int i = 0; i < m_vObjects.GetCount(); ++i)
        delete m_vObjects[i];
    m_vObjects.Clear();
}

CCollisionObjectsTool::CCollisionObjectsTool()
    : m_pBuilder(CreateCollisionObjectsBuilder()), m_pSerializator(CreateCollisionObjectSerializator())
{
}

CCollisionObjectsTool::~CCollisionObjectsTool()
{
    // Deleting a null helper does nothing, so a failed creation needs no check here.
    delete m_pBuilder;
    delete m_pSerializator;
}

CHierarchicalCollisionObject3d* CCollisionObjectsTool::BuildFromModel(CModel3D* pModel, int iArity, int iLevels)
{
    return m_pBuilder ? m_pBuilder->BuildFromModel(pModel, iArity, iLevels) : nullptr;
}

CHierarchicalCollisionObject3d* CCollisionObjectsTool::LoadObject(const char* szFileName, const OrvexVector3f& vScale)
{
    return m_pSerializator ? m_pSerializator->LoadObject(szFileName, vScale) : nullptr;
}

bool CCollisionObjectsTool::SaveObject(CCollisionalObject3d* pObject, const char* szFileName)
{
    // The null test comes first and short-circuits: without a serializator the result is false and
    // no file is touched.
    return m_pSerializator && m_pSerializator->SaveObject(pObject, szFileName);
}

bool CCollisionObjectsTool::LoadObjects(ICollisionObjectsContainer& container, const char* szFileName)
{
    return m_pSerializator && m_pSerializator->LoadObjects(container, szFileName);
}

bool CCollisionObjectsTool::SaveObjects(const ICollisionObjectsContainer& list, const char* szFileName)
{
    return m_pSerializator && m_pSerializator->SaveObjects(list, szFileName);
}

CHierarchicalCollisionObject3d* CCollisionObjectsTool::CopyObject(CCollisionalObject3d* pSource, bool bCopyVolumes)
{
    return m_pSerializator ? m_pSerializator->CopyObject(pSource, bCopyVolumes) : nullptr;
}
