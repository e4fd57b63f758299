// The implementation of CPath3D (OrvexEngine/Interface/Objects/Path3D.h): the 3D engine's
// smooth path with a counted reference to each of its nodes, the engine layer's own nodes, the
// evaluation cache and the attach and follow state. Its base is the entity implementation of
// the same face.
#pragma once

#include "OrvexEngine/Implementation/Objects/Entity3DImpl.h"
#include "OrvexEngine/Interface/Objects/Path3D.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"
#include "Platform/Vision/Scene/VisPath.h"

class CPath3DImpl final : public TImplementation<CPath3D, CEntity3DImpl>
{
public:
    // First capacity of the node lists: a full path.
    static constexpr int NODE_LIST_CAPACITY = 256;
    // m: a path skips re-evaluation while t moves by less than this travel, at most
    // MAX_TOLERANCE of t.
    static constexpr float TOLERANCE_DISTANCE = 0.01f;
    static constexpr float MAX_TOLERANCE = 0.01f;
    // The tolerance of a path whose length is not positive.
    static constexpr float UNKNOWN_LENGTH_TOLERANCE = 1.0f;

    CPath3DImpl(CPath3D* pFace, CEntity3DImpl* pEntityImpl);
    ~CPath3DImpl();

    bool AddNode(PathNode3D* pNode);
    int32_t GetNodeCount() const { return m_vNodes.GetCount(); }
    PathNode3D* GetNode(int32_t iIndex) const;

    void SetLength(float fLength);
    float GetLength() const { return m_fLength; }
    float GetTolerance() const { return m_fTolerance; }
    void SetClosed(bool bClosed);
    bool IsClosed() const;
    void SetName(const OrvexString& sName) { m_sName = sName; }
    const OrvexString& GetName() const { return m_sName; }

    const OrvexVector3f& GetPoint(float fT);
    OrvexVector3f* GetPointAndDirection(float fT, OrvexVector3f* pPoint, OrvexVector3f* pDirection);
    void AttachToEntity(CEntity3D* pEntity);
    void FollowEntity(CEntity3D* pEntity);

    VisPath_cl* GetEnginePath() const { return m_spEnginePath; }
    // A point in the path's own terms in world terms (as GetPoint gives its points).
    OrvexVector3f LocalToGlobalPoint(const OrvexVector3f& vPoint) const;

private:
    // The point (and the direction, when asked) at t in the path's own terms, from the
    // segment of a two-node path, the engine path, or the one node or the origin of a path
    // with fewer.
    void Evaluate(float fT, OrvexVector3f& vPoint, OrvexVector3f* pDirection) const;
    OrvexVector3f LocalToGlobalDirection(const OrvexVector3f& vDirection) const;

    VSmartPtr<VisPath_cl> m_spEnginePath;
    CVectorSimple<VSmartPtr<VisPathNode_cl>> m_vEngineNodes{NODE_LIST_CAPACITY, 1.5f};
    CVectorSimple<PathNode3D*> m_vNodes{NODE_LIST_CAPACITY, 1.5f}; // not owned
    float m_fLength = 0.0f;                  // m, given by the scene file
    OrvexString m_sName;
    float m_fLastParameter = -1.0f;          // t of the cached point
    float m_fTolerance = 0.0f;               // of t; see SetLength
    OrvexVector3f m_vPoint;                  // last evaluated point, path-local
    OrvexVector3f m_vGlobalPoint;            // last result of GetPoint
    OrvexVector3f m_vDirection;              // last evaluated direction, path-local
    OrvexVector3f m_vSpare;                  // not used by the path's operations
    bool m_bSegmentDirectionKnown = false;   // a two-node path computes its direction once
    bool m_bDirectionStale = true;
    bool m_bTransformMode = false;           // set by the first attach or follow
    OrvexVector3f m_vPivot;                  // the attached entity's world position at attach time
    OrvexMatrix3x3 m_mAttachRotation;        // transpose of its world rotation at attach time
    CEntity3D* m_pFollowedEntity = nullptr;  // not owned
    OrvexVector3f m_vFollowStart;            // its world position when following began
};
