/*
 * Keeps two links in step: the list of editor objects and the container pointer each of them
 * holds. Adding, removing and clearing change both sides, so an editor object's destructor, which
 * leaves through that pointer, does not reach a destroyed container. Reads check the index first
 * and give null outside the list.
 */
#include "OrvexEngine/EnginePlugin/EditorObjectsContainer.h"

#include "OrvexEngine/EnginePlugin/NativeOrvex_EditorObject.h"

CEditorObjectsContainerBase::~CEditorObjectsContainerBase()
{
    for (CNativeOrvex_EditorObject* pEditorObject : m_vList)
        pEditorObject->SetContainer(nullptr);
}

void CEditorObjectsContainerBase::Add(CNativeOrvex_EditorObject* pEditorObject)
{
    if (!pEditorObject)
        return;
    // An editor object sits in one container at a time; adding it again to the same one moves it
    // to the end.
    if (pEditorObject->GetContainer())
        pEditorObject->GetContainer()->Remove(pEditorObject);
    m_vList.PushBack(pEditorObject);
    pEditorObject->SetContainer(this);
}

void CEditorObjectsContainerBase::Remove(CNativeOrvex_EditorObject* pEditorObject)
{
    const int iIndex = m_vList.Find(pEditorObject);
    // Find answers the count for an absent object: with three entries, a result of 3 means there
    // is nothing to remove.
    if (iIndex == m_vList.GetCount())
        return;
    m_vList.RemoveAt(iIndex);
    if (pEditorObject->GetContainer() == this)
        pEditorObject->SetContainer(nullptr);
}

void CEditorObjectsContainerBase::DeleteEditorObjects()
{
    // The list is emptied first: each editor object's destructor then finds nothing to leave.
    CVectorSimple<CNativeOrvex_EditorObject*> vDeleted(m_vList);
    m_vList.Clear();
    for (CNativeOrvex_EditorObject* pEditorObject : vDeleted)
    {
        pEditorObject->SetContainer(nullptr);
        delete pEditorObject;
    }
}

void CEditorObjectsContainerBase::Clear()
{
    for (CNativeOrvex_EditorObject* pEditorObject : m_vList)
        pEditorObject->SetContainer(nullptr);
    m_vList.Clear();
}

CNativeOrvex_EditorObject* CEditorObjectsContainerBase::GetEditorObject(int iIndex) const
{
    if (iIndex < 0 || iIndex >= m_vList.GetCount())
        return nullptr;
    return m_vList[iIndex];
}

void* CEditorObjectsContainerBase::GetHeldObject(int iIndex) const
{
    CNativeOrvex_EditorObject* pEditorObject = GetEditorObject(iIndex);
    return pEditorObject ? pEditorObject->GetObject() : nullptr;
}
