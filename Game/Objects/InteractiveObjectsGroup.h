// Named groups of scene objects (a flight of bombers, a convoy, the player's wingmen), nested
// under one root group named "root". Each group knows its parent, the groups directly inside
// it, its members (the objects whose innermost group it is) and every object registered
// through it or a group inside it, and has an AI controller that flies its planes together.
// Groups never own their objects or their children: the group tree (VNIntObjectGroupTree.h)
// owns every group. An object freed during the mission leaves its groups' member and object
// lists before they are next counted. Main thread only.
#pragma once

#include "Game/Useful/LifeMark.h"
#include "OrvexEngine/Interface/Useful/OrvexString.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"

#include <cstdint>
#include <vector>

class CAIGroupController;
class CInteractiveObject;

class IInteractiveObjectsGroup
{
public:
    virtual ~IInteractiveObjectsGroup() = default;
    virtual const char* GetName() const = 0;
    virtual IInteractiveObjectsGroup* GetParent() const = 0;
    // The index getters do not check the range: callers loop from 0 to the count.
    virtual int GetChildCount() const = 0;
    virtual IInteractiveObjectsGroup* GetChild(int iIndex) const = 0;
    virtual int GetMemberCount() const = 0;
    virtual CInteractiveObject* GetMember(int iIndex) const = 0;
    virtual int GetObjectCount() const = 0;
    virtual CInteractiveObject* GetObject(int iIndex) const = 0;
    virtual CAIGroupController* GetController() const = 0;
    // The controller's update; its result.
    virtual bool Update(float fDeltaTime) = 0;
};

class CInteractiveObjectsGroup : public IInteractiveObjectsGroup
{
public:
    // An unnamed group inside pParent (null for the root) with its own AI controller.
    explicit CInteractiveObjectsGroup(IInteractiveObjectsGroup* pParent);
    // Deletes its controller; its children and objects stay.
    ~CInteractiveObjectsGroup() override;
    CInteractiveObjectsGroup(const CInteractiveObjectsGroup&) = delete;
    CInteractiveObjectsGroup& operator=(const CInteractiveObjectsGroup&) = delete;

    const char* GetName() const override { return m_Name.GetBuffer(); }
    IInteractiveObjectsGroup* GetParent() const override { return m_pParent; }
    int GetChildCount() const override { return m_Children.GetCount(); }
    IInteractiveObjectsGroup* GetChild(int iIndex) const override { return m_Children[iIndex]; }
    int GetMemberCount() const override;
    CInteractiveObject* GetMember(int iIndex) const override { return m_Members[static_cast<size_t>(iIndex)].Get(); }
    int GetObjectCount() const override;
    CInteractiveObject* GetObject(int iIndex) const override { return m_Objects[static_cast<size_t>(iIndex)].Get(); }
    CAIGroupController* GetController() const override { return m_pController; }
    bool Update(float fDeltaTime) override;

    void SetName(const char* szName) { m_Name = szName ? szName : ""; }
    void AddChild(IInteractiveObjectsGroup* pChild) { m_Children.PushBack(pChild); }
    // An object of the group; a direct one is also a member and goes to the AI controller.
    void AddObject(CInteractiveObject* pObject, bool bDirect);
    // A plane spawned into the group during the mission: a member here and an object of every
    // enclosing group up to the root.
    void AddPlane(CInteractiveObject* pPlane);

private:
    // The freed objects leave both lists, the others keeping their order.
    void DropFreed() const;

    OrvexString m_Name;
    IInteractiveObjectsGroup* m_pParent;                          // not owned
    CVectorSimple<IInteractiveObjectsGroup*> m_Children{13, 1.5f}; // not owned
    mutable std::vector<TWatchedPointer<CInteractiveObject>> m_Members; // not owned
    mutable std::vector<TWatchedPointer<CInteractiveObject>> m_Objects; // not owned
    mutable uint64_t m_uFreedSeen = 0; // CLifeMark::GetFreedCount when the lists were last looked through
    CAIGroupController* m_pController; // owned
};
