// The Bullet objects behind a scene and its actors; only the physics stand-in's own sources
// include this header (it pulls in Bullet).
#pragma once

#include "Platform/PhysX/NxTypes.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

static_assert(sizeof(btScalar) == sizeof(float), "the physics stand-in links Debian's single-precision Bullet");

class NxScene;

struct NxSceneBullet
{
    explicit NxSceneBullet(NxScene* pScene);
    ~NxSceneBullet();

    std::unique_ptr<btDefaultCollisionConfiguration> m_pConfiguration;
    std::unique_ptr<btCollisionDispatcher> m_pDispatcher;
    std::unique_ptr<btDbvtBroadphase> m_pBroadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> m_pSolver;
    std::unique_ptr<btDiscreteDynamicsWorld> m_pWorld;
    std::unique_ptr<btOverlapFilterCallback> m_pFilter;
};

struct NxActorBullet
{
    // The geometry; a compound holding it when the shape has a local position.
    std::unique_ptr<btCollisionShape> m_pGeometry;
    std::unique_ptr<btCompoundShape> m_pCompound;
    std::unique_ptr<btTriangleIndexVertexArray> m_pMeshArray;
    std::vector<int> m_MeshIndices;
    std::unique_ptr<btRigidBody> m_pBody;
    btVector3 m_vHeightfieldOffset{0, 0, 0}; // Bullet centres a height field on its box
};

inline btVector3 NxToBt(const NxVec3& v) { return btVector3(v.x, v.y, v.z); }
// The segment a ray cast covers: from the ray's origin along its direction, normalised, for
// fMaxDist metres cut to NxScene::MAX_RAY_LENGTH (fLength). False, nothing to cast, when the ray
// is not made of finite numbers, the reach is not a positive number or the direction is zero.
bool NxRaySegment(const NxRay& ray, float fMaxDist, btVector3& vFrom, btVector3& vTo, float& fLength);
inline NxVec3 NxFromBt(const btVector3& v) { return NxVec3(v.x(), v.y(), v.z()); }
// Whether a ray hit's point and normal are numbers (a degenerate triangle can give neither).
inline bool NxHitFinite(const btVector3& vPoint, const btVector3& vNormal)
{
    return std::isfinite(vPoint.x()) && std::isfinite(vPoint.y()) && std::isfinite(vPoint.z()) &&
           std::isfinite(vNormal.x()) && std::isfinite(vNormal.y()) && std::isfinite(vNormal.z());
}
inline btMatrix3x3 NxToBt(const NxMat33& m)
{
    return btMatrix3x3(m.m[0][0], m.m[0][1], m.m[0][2], m.m[1][0], m.m[1][1], m.m[1][2], m.m[2][0], m.m[2][1],
                       m.m[2][2]);
}
inline NxMat33 NxFromBt(const btMatrix3x3& b)
{
    NxMat33 m;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m.m[r][c] = b[r][c];
    return m;
}
