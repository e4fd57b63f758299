// The implementation behind CCollisionalObject3d: position, orientation, group, mask, user
// data, the collision event, the collisions-manager tree nodes that hold the object, and the
// level walks, which read the volumes through the face (the shape defines them).
#pragma once

#include "OrvexEngine/Interface/Objects/Collisions/CollisionalObject3d.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"

class CCollisions3DTreeNode;

class CCollisionalObject3dImpl : public ICollisionallObject3dInterface, public TImplementation<CCollisionalObject3d, CBaseImpl>
{
public:
    CCollisionalObject3dImpl(CCollisionalObject3d* pFace, CBaseFace::SFaceData* pFaceData);
    // Frees the node list and the event (every handler record under the event's lock).
    ~CCollisionalObject3dImpl() override;

    // The shape operations of the base: report "Not implemented yet" and give null or -1.
    void OnMatrixChange() override;
    CBoundingVolumeSet* GetGlobalBoundingVolumes(int iLod, int iParent, int iIndex) override;
    CBoundingVolumeSet* GetLocalBoundingVolumes(int iLod, int iParent, int iIndex) override;
    int GetNodesCount(int iLod, int iParent) override;
    int GetFirstNodeGlobalIdx(int iLod, int iParent) override;
    int GetLodCount() override;

    void OnAttachToCollisional(CCollisional* /*pCollisional*/) override {}
    void OnDetachFromCollisional(CCollisional* /*pCollisional*/) override {}
    void SetPosition(const OrvexVector3f& vPosition) override;
    const OrvexVector3f& GetPosition() const override { return m_vPosition; }
    void SetOrientation(const OrvexMatrix3x3& mOrientation) override;
    const OrvexMatrix3x3& GetOrientation() const override { return m_mOrientation; }
    bool IsInCollision(const CBoundigVolume* pVolume) override;
    bool IsInCollision(ICollisionallObject3dInterface* pOther) override;
    TCollisionEvent& GetCollisionEvent() override { return m_CollisionEvent; }
    void SetGroup(int iGroup) override { m_iGroup = iGroup; }
    int GetGroup() const override { return m_iGroup; }
    void SetMask(int iMask) override { m_iMask = iMask; }
    int GetMask() const override { return m_iMask; }
    void* GetUserData() const override { return m_pUserData; }
    void SetUserData(void* pUserData) override { m_pUserData = pUserData; }
    void SetTransform(const OrvexVector3f& vPosition, const OrvexMatrix3x3& mOrientation) override;

    // Group, mask and user data to 0.
    void ResetProperties();

    // The collisions manager records each tree node that takes the object in.
    void AddTreeNode(CCollisions3DTreeNode* pNode);
    int GetTreeNodesCount() const { return m_vTreeNodes.GetCount(); }
    // Takes the object (every occurrence) out of both object lists of each recorded node, then
    // forgets the nodes.
    void RemoveFromTreeNodes();

private:
    // The level walks, with the object's volume getters given as an interface (the face).
    static bool WalkAgainstVolume(ICollisionallObject3dInterface& object, const CBoundigVolume* pVolume);
    static bool WalkAgainstObject(ICollisionallObject3dInterface& a, ICollisionallObject3dInterface& b);

    OrvexMatrix3x3 m_mOrientation;                    // identity at construction
    OrvexVector3f m_vPosition;                        // (0, 0, 0, 1) at construction
    int32_t m_iGroup = 0;
    int32_t m_iMask = 0;
    TCollisionEvent m_CollisionEvent;                 // handler list of first capacity 5, growth 1.5
    CVectorSimple<CCollisions3DTreeNode*> m_vTreeNodes;  // the manager's nodes holding the object; not owned
    void* m_pUserData = nullptr;                      // the owning game object
};
