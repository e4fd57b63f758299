// The registries in which the editor objects of a loaded scene are found: one per kind of
// object (entities, objects, texts, static objects, paths, named boxes), each the list of the
// editor objects that registered when they were read from the scene, in reading order. Game
// code reads the count and takes Get(i): the object the i-th editor object stands for.
//
// A container does not own its editor objects. An editor object remembers the container it
// joined and leaves it when it is deleted; a container that goes first lets its editor objects
// know. Main thread only.
#pragma once

#include "OrvexEngine/Interface/Useful/VectorSimple.h"

class CNativeOrvex_EditorObject;

class CEditorObjectsContainerBase
{
public:
    // Room for the editor objects of a large scene; the list grows beyond it.
    static constexpr int FIRST_CAPACITY = 242;

    CEditorObjectsContainerBase() = default;
    CEditorObjectsContainerBase(const CEditorObjectsContainerBase&) = delete;
    CEditorObjectsContainerBase& operator=(const CEditorObjectsContainerBase&) = delete;
    // The editor objects still in it no longer belong to a container.
    virtual ~CEditorObjectsContainerBase();

    // Appends the editor object (the list grows to capacity x 1.5 + 1 when full) and makes it
    // remember this container.
    void Add(CNativeOrvex_EditorObject* pEditorObject);
    // Takes the editor object out (the last one takes its place); nothing when absent.
    void Remove(CNativeOrvex_EditorObject* pEditorObject);
    // Deletes every editor object in list order and empties the list.
    void DeleteEditorObjects();
    // Empties the list; the editor objects no longer belong to it and are not deleted.
    void Clear();

    int GetCount() const { return m_vList.GetCount(); }
    // Places the list has before it grows.
    int GetCapacity() const { return m_vList.GetCapacity(); }
    // The i-th editor object, or null outside 0 .. count - 1.
    CNativeOrvex_EditorObject* GetEditorObject(int iIndex) const;

protected:
    // The object the i-th editor object holds (its GetObject), or null outside the list.
    void* GetHeldObject(int iIndex) const;

private:
    CVectorSimple<CNativeOrvex_EditorObject*> m_vList{FIRST_CAPACITY, 1.5f}; // not owned
};

// The container whose editor objects hold a T: Get(i) is the i-th one's object as a T.
template <class T>
class TEditorObjectsContainer : public CEditorObjectsContainerBase
{
public:
    T* Get(int iIndex) const { return static_cast<T*>(GetHeldObject(iIndex)); }
};
