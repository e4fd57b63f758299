// The physics engine's small value types, flags and descriptions, shaped as the game calls
// them (vectors, rays, hits, boxes, group masks, filter operations, actor, body, shape and
// contact flags), with z up. The simulation under them is Bullet (NxScene.h); nothing here
// includes it. Bullet is used in its single-precision build (btScalar is float): the game's
// world spans 16 km, where a float keeps millimetres, and every value it hands over is a float.
#pragma once

#include <cstdint>
#include <vector>

typedef uint16_t NxCollisionGroup; // 0 .. 31
typedef uint32_t NxU32;
typedef float NxReal;

struct NxVec3
{
    float x = 0.0f, y = 0.0f, z = 0.0f;
    NxVec3() = default;
    NxVec3(float fX, float fY, float fZ) : x(fX), y(fY), z(fZ) {}
};

// Rows of a rotation; identity at construction.
struct NxMat33
{
    float m[3][3] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
};

// A pose: the rotation M, then the position t.
struct NxMat34
{
    NxMat33 M;
    NxVec3 t;
    NxMat34() = default;
    NxMat34(const NxMat33& mRotation, const NxVec3& vPosition) : M(mRotation), t(vPosition) {}
};

struct NxRay
{
    NxVec3 orig;
    NxVec3 dir; // unit length (the casts normalise it; a zero direction finds nothing)
};

class NxShape;

struct NxRaycastHit
{
    NxShape* shape = nullptr;
    NxVec3 worldImpact;
    NxVec3 worldNormal;
    float distance = 0.0f;
    NxU32 flags = 0; // the NX_RAYCAST_... values that were asked for and are filled in
};

// What a ray cast is asked to fill in.
enum NxRaycastBit : NxU32
{
    NX_RAYCAST_SHAPE = 1 << 0,
    NX_RAYCAST_IMPACT = 1 << 1,
    NX_RAYCAST_NORMAL = 1 << 2,
    NX_RAYCAST_DISTANCE = 1 << 4,
};

// An oriented box: centre, half extents and rotation.
struct NxBox
{
    NxVec3 center;
    NxVec3 extents;
    NxMat33 rot;
};

struct NxBounds3
{
    NxVec3 min;
    NxVec3 max;
};

// 128 bits a shape carries for the scene's group-mask filter.
struct NxGroupsMask
{
    NxU32 bits0 = 0, bits1 = 0, bits2 = 0, bits3 = 0;
};

enum NxFilterOp
{
    NX_FILTEROP_AND,
    NX_FILTEROP_OR,
    NX_FILTEROP_XOR,
    NX_FILTEROP_NAND,
    NX_FILTEROP_NOR,
    NX_FILTEROP_NXOR,
};

// Which shapes a scene query looks at.
enum NxShapesType
{
    NX_STATIC_SHAPES = 1,  // shapes of actors without a body
    NX_DYNAMIC_SHAPES = 2, // shapes of actors with a body (kinematic ones included)
    NX_ALL_SHAPES = 3,
};

enum NxActorFlag : NxU32
{
    NX_AF_DISABLE_COLLISION = 1 << 0, // the actor's shapes pair with nothing
};

enum NxBodyFlag : NxU32
{
    NX_BF_DISABLE_GRAVITY = 1 << 0,
    NX_BF_FROZEN_POS_X = 1 << 1,
    NX_BF_FROZEN_POS_Y = 1 << 2,
    NX_BF_FROZEN_POS_Z = 1 << 3,
    NX_BF_FROZEN_ROT_X = 1 << 4,
    NX_BF_FROZEN_ROT_Y = 1 << 5,
    NX_BF_FROZEN_ROT_Z = 1 << 6,
    // Every motion frozen: the body stays where the program puts it. It is still a dynamic
    // actor: it pairs with static and dynamic actors and is reported touching them.
    NX_BF_FROZEN = 0x7E,
    // Moved only by the program; pairs with no static actor and no other kinematic one.
    NX_BF_KINEMATIC = 1 << 7,
};

enum NxShapeFlag : NxU32
{
    NX_SF_VISUALIZATION = 1 << 3,
};

// Contact report flags of an actor pair; an actor that asks for none takes part in no report.
enum NxContactPairFlag : NxU32
{
    NX_NOTIFY_ON_START_TOUCH = 1 << 1,
    NX_NOTIFY_ON_END_TOUCH = 1 << 2,
    NX_NOTIFY_ON_TOUCH = 1 << 3,
    NX_NOTIFY_ALL = 0x7FE,
};

class NxActor;

// Two actors whose shapes touched during a step. An actor released by a report handler of
// the same step is marked deleted in the pairs delivered after it.
struct NxContactPair
{
    NxActor* actors[2] = {nullptr, nullptr};
    bool isDeletedActor[2] = {false, false};
};

// The scene's contact report: called after each simulate, once for every pair that touched in
// any of its steps and in which either actor asks for reports, on the thread that steps the
// scene.
class NxUserContactReport
{
public:
    virtual ~NxUserContactReport() = default;
    virtual void onContactNotify(NxContactPair& pair, NxU32 events) = 0;
};

enum NxShapeType
{
    NX_SHAPE_BOX,
    NX_SHAPE_SPHERE,
    NX_SHAPE_CONVEX,
    NX_SHAPE_MESH,
    NX_SHAPE_HEIGHTFIELD,
};

// The one shape of an actor. Points and triangles are copied by the scene.
struct NxShapeDesc
{
    NxShapeType type = NX_SHAPE_BOX;
    NxVec3 localPosition;
    NxVec3 dimensions;           // box: half extents
    float radius = 0.0f;         // sphere
    std::vector<float> points;   // convex and mesh: x, y, z per point
    std::vector<NxU32> triangles; // mesh: three point indices per triangle
    // Height field: samples per side along x (columns) and y (rows), spacing, heights row by
    // row starting at the actor's position (its lowest corner).
    int columns = 0;
    int rows = 0;
    float sampleSpacing = 1.0f;
    std::vector<float> heights;
    NxCollisionGroup group = 0;
};

// s, the time a body stays awake after it is made, woken without a time or moved by the program.
constexpr float NX_DEFAULT_WAKE_COUNTER = 0.4f;

// An actor: one shape, placed at position and rotation; with a body (mass > 0 or kinematic)
// it moves, without one it is static.
struct NxActorDesc
{
    NxShapeDesc shape;
    bool hasBody = false;
    float mass = 1.0f;
    NxU32 bodyFlags = 0;
    float wakeUpCounter = NX_DEFAULT_WAKE_COUNTER; // s, how long a new body stays awake at least
    NxVec3 globalPosition;
    NxMat33 globalOrientation;
    void* userData = nullptr;
};

struct NxSceneDesc
{
    NxVec3 gravity{0.0f, 0.0f, -9.81f};
    int maxStepsPerFrame = 4;
    float fixedStep = 1.0f / 60.0f; // s
};
