// The scene's groups: every group of the loaded scene, in creation order, the root group
// ("root") first. Scene objects register with their group path (innermost name first); the
// tree creates the groups on first mention, each under the one named after it, and a name
// that exists anywhere in the tree is that group, whatever path names it. The tree owns its
// groups; Clear deletes them when the scene goes. Main thread only.
#pragma once

#include "OrvexEngine/Interface/Useful/OrvexString.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"

class CInteractiveObject;
class IInteractiveObjectsGroup;

class CVNIntObjectGroupTree
{
public:
    // The name of the group every object belongs to.
    static constexpr const char* ROOT_NAME = "root";

    CVNIntObjectGroupTree() = default;
    CVNIntObjectGroupTree(const CVNIntObjectGroupTree&) = delete;
    CVNIntObjectGroupTree& operator=(const CVNIntObjectGroupTree&) = delete;
    // Deletes every group.
    virtual ~CVNIntObjectGroupTree();

    int GetGroupCount() const { return m_Groups.GetCount(); }
    IInteractiveObjectsGroup* GetGroup(int iIndex) const { return m_Groups[iIndex]; }
    // The first group of that name, or null.
    IInteractiveObjectsGroup* FindGroup(const char* szName) const;
    // The group of that name (made under pParent when there is none); the object becomes one
    // of its objects, and when direct a member whose innermost group it is.
    IInteractiveObjectsGroup* GetOrCreateGroup(CInteractiveObject* pObject, const char* szName,
                                               IInteractiveObjectsGroup* pParent, bool bDirect);
    // Registers the object along its group path (innermost name first; the root when empty):
    // an object of the root and of every group of the path, a member of the innermost.
    // Returns the innermost group.
    IInteractiveObjectsGroup* AddObject(CInteractiveObject* pObject, const CVectorSimple<OrvexString*>& vPath);
    // Does nothing: groups keep their objects until Clear.
    void RemoveObject(CInteractiveObject* pObject);
    // Deletes every group (in list order); the tree is empty.
    void Clear();

private:
    CVectorSimple<IInteractiveObjectsGroup*> m_Groups{31, 1.5f}; // owned
};
