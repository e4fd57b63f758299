// A 3D path placed in a scene: a list of nodes (PathNode3D) evaluated at a parameter t from 0
// to 1 for a point and a direction. Vehicles, ships, trains and planes follow paths, scripted
// cameras move along them. A path of exactly two nodes is the straight segment between them;
// a longer one is the 3D engine's smooth path through its nodes; a path of one node is that
// node and a path without nodes the origin, both with a zero direction. A path holds at most
// MAX_NODES nodes.
//
// Points come out in world terms once the path is attached to an entity (it then moves and
// turns with it) or follows one (it moves with it without turning); until then they are the
// path's own values. Evaluations are cached: a parameter closer to the last one than the
// tolerance (about a centimetre of travel, from the path's length) gives the last point.
//
// The nodes are not owned (the scene's path editor object owns them), nor is a followed
// entity, which must outlive the following or be let go first (FollowEntity(null)).
// Implemented by CPath3DImpl (OrvexEngine/Implementation/Objects/Path3DImpl.h). Main thread
// only.
#pragma once

#include "OrvexEngine/Interface/Objects/Entity3D.h"
#include "OrvexEngine/Interface/Useful/OrvexString.h"

#include <cstdint>

class CPath3DImpl;
class PathNode3D;

template <>
struct TFaceStorage<CPath3DImpl>
{
    static constexpr size_t kSize = 384;
};

class CPath3D : public CEntity3D, public TFace<CPath3DImpl>
{
public:
    // The most nodes a path takes (the 3D engine's smooth path holds no more).
    static constexpr int32_t MAX_NODES = 256;

    CPath3D();
    ~CPath3D() override;

    // Appends the node and gives it to the engine path; the node before it gets colinear
    // control vertices. A null node or one beyond MAX_NODES is refused (reported): false.
    bool AddNode(PathNode3D* pNode);
    int32_t GetNodeCount() const;
    // The node at iIndex, or null outside 0 .. count - 1.
    PathNode3D* GetNode(int32_t iIndex) const;

    // The length in world units (m); sets the tolerance to min(0.01 / length, 0.01), or 1 for
    // a length that is not positive.
    void SetLength(float fLength);
    float GetLength() const;
    float GetTolerance() const;
    void SetClosed(bool bClosed);
    bool IsClosed() const;
    void SetName(const OrvexString& sName);
    const OrvexString& GetName() const;

    // The point at t, in world terms; valid until the next GetPoint.
    const OrvexVector3f& GetPoint(float fT);
    // The point at t into *pPoint and, when pDirection is given, the direction there (not
    // normalised) into *pDirection; returns pDirection.
    OrvexVector3f* GetPointAndDirection(float fT, OrvexVector3f* pPoint, OrvexVector3f* pDirection);
    // A point given in the path's own terms (a node's position) in world terms.
    OrvexVector3f LocalToGlobalPoint(const OrvexVector3f& vPoint) const;

    // With an entity: the path becomes its child and turns and moves with it from now on.
    // With null: the path leaves its parent where it stands (nothing without a parent).
    void AttachToEntity(CEntity3D* pEntity);
    // With an entity: the path moves (without turning) as the entity moves from now on. With
    // null: the movement so far becomes the path's own (nothing when nothing is followed).
    void FollowEntity(CEntity3D* pEntity);

    CPath3DImpl* GetPath3DImpl() const { return TFace<CPath3DImpl>::GetImplementation(); }
};
